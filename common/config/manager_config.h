#pragma once
// What korvacfg shows and writes of KORVANIX.CFG: its reading of the file and the writer. The
// reader takes text or a source of lines and the writer gives text; only the callers touch the
// disk.

#include <string>
#include <string_view>

#include "config/config_line.h"
#include "config/config_tables.h"

namespace korvanix {

inline constexpr int written_list_positions = 9;

// The tables as the manager shows and writes them; a type of its own, so that descriptions padded
// for editing never reach the generator's charts.
struct ManagerConfig : CommonConfig {
  bool operator==(const ManagerConfig&) const = default;
};

// Descriptions padded with blanks to 13 characters, CON_NUM from column 11 to the end of the
// line. Every LOG_FiLE line of the upload-log section takes the next position; a file without
// any gets host_directory + "UDLOG0.TXT" at position 1. Values beyond the tables' bounds are the
// run-time error "Subscript out of range".
ManagerConfig read_manager_config(std::string_view text, std::string_view host_directory);
ManagerConfig read_manager_config(const ConfigLineSource& next_line, std::string_view host_directory);

// The whole file as the manager writes it, every line ending in CR LF.
std::string render_config_file(const ManagerConfig& config);

}  // namespace korvanix
