#pragma once
// The configuration file KORVANIX.CFG: its tables, the generator's and the manager's readers, and
// the writer. Readers take text or a source of lines, the writer gives text; only the callers
// touch the disk.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

inline constexpr std::string_view config_file_name = "KORVANIX.CFG";
inline constexpr int highest_conference_number = 200;
inline constexpr int pre_file_capacity = 10;
inline constexpr int upload_log_capacity = 9;
inline constexpr int written_list_positions = 9;
inline constexpr int conference_description_width = 13;
inline constexpr int generator_conference_list_capacity = 200;
inline constexpr std::string_view no_conference_name = "No Conference";

// The texts of a numbered list; position p is at index p - 1.
using PositionList = std::array<std::string, pre_file_capacity>;

struct ConfigTables {
  int list_mode = 0;
  // Indexed by conference number 0-200; an empty entry means there is no such conference.
  std::array<std::string, highest_conference_number + 1> conference_name_table{};
  // The generator's conference numbers in file order (the manager keeps none).
  std::vector<double> conference_list;
  int conference_count = 0;
  PositionList pre_file_list{};
  int pre_file_count = 0;
  PositionList upload_log_list{};
  int upload_log_count = 0;

  bool operator==(const ConfigTables&) const = default;
};

// Gives the configuration's next line, without its line end, into `line`; false after the last.
// A line longer than longest_config_line counts as its first longest_config_line bytes.
using ConfigLineSource = std::function<bool(std::string_view& line)>;
inline constexpr std::size_t longest_config_line = 65536;

// The generator's reading: descriptions with trailing blanks removed, the conference list kept,
// entry 0 named "No Conference" once a conference is stored, CON_NUM from columns 11-13. The
// upload-log section fills the upload-log list with its non-empty names (no default entry).
// Values beyond the tables' bounds are the run-time error "Subscript out of range".
ConfigTables read_generator_config(std::string_view text);
ConfigTables read_generator_config(const ConfigLineSource& next_line);

// The manager's reading: descriptions padded with blanks to 13 characters, CON_NUM from column 11
// to the end of the line, no conference list. Every LOG_FiLE line of the upload-log section takes
// the next position; a file without any gets host_directory + "UDLOG0.TXT" at position 1.
ConfigTables read_manager_config(std::string_view text, std::string_view host_directory);
ConfigTables read_manager_config(const ConfigLineSource& next_line, std::string_view host_directory);

// The whole file as the manager writes it, every line ending in CR LF.
std::string render_config_file(const ConfigTables& tables);

}  // namespace korvanix
