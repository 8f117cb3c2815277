#pragma once
// What korvanix takes from KORVANIX.CFG, and its reading of the file. The reader takes text or a
// source of lines; only the caller touches the disk.

#include <string_view>
#include <vector>

#include "config/config_line.h"
#include "config/config_tables.h"

namespace korvanix {

inline constexpr int generator_conference_list_capacity = 200;
inline constexpr std::string_view no_conference_name = "No Conference";

struct GeneratorConfig : CommonConfig {
  // The conference numbers in file order, as the chart heading lists them.
  std::vector<double> conference_list;

  bool operator==(const GeneratorConfig&) const = default;
};

// Descriptions with trailing blanks removed, the conference list kept, entry 0 named
// "No Conference" once a conference is stored, CON_NUM from columns 11-13. The upload-log section
// fills the upload-log list with its non-empty names (no default entry). Values beyond the
// tables' bounds are the run-time error "Subscript out of range".
GeneratorConfig read_generator_config(std::string_view text);
GeneratorConfig read_generator_config(const ConfigLineSource& next_line);

}  // namespace korvanix
