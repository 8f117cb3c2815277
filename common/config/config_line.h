#pragma once
// The lines of KORVANIX.CFG: which key a line has and its value, which lines take effect in
// their sections, and the source of the lines. Pure: no file is read here.

#include <cstddef>
#include <functional>
#include <string_view>

namespace korvanix {

// A key is the start of a line whose tenth character is '=', in any case. The list mode and the
// section lines are their word padded with blanks to nine characters; a conference line is known
// by its first seven characters and a pre-file or upload-log line by its first eight, whatever
// follows them up to the '='.
enum class ConfigKey {
  none,
  list_mode,                 // MAKE_LOG
  conference_section_begin,  // BEG_CON
  conference_section_end,    // END_CON
  conference_number,         // CON_NUM
  conference_name,           // CON_NAM
  pre_file_section_begin,    // BEG_PRE
  pre_file_section_end,      // END_PRE
  pre_file,                  // PRE_FILE
  upload_log_section_begin,  // BEG_LOG
  upload_log_section_end,    // END_LOG
  upload_log,                // LOG_FILE
};

// A line longer than longest_config_line counts as its first longest_config_line bytes.
inline constexpr std::size_t longest_config_line = 65536;

struct ConfigLine {
  ConfigKey key = ConfigKey::none;
  std::string_view value;  // from column 11, after the '=', to the end of the (cut) line
};

// The key and value of one line; a comment line (';' first) or one without its '=' in column 10
// is ConfigKey::none.
ConfigLine tokenize_config_line(std::string_view line);

// The values both readers take alike: the list mode is column 11 alone, a name is its value and a
// conference description the value's first 13 characters, each without trailing blanks.
int list_mode_value(std::string_view value);
std::string_view name_value(std::string_view value);
std::string_view description_value(std::string_view value);

// Which keys take effect: the list mode anywhere, the entries of a section only after its begin
// line and before its end line. Sections are tracked apart, so they may overlap.
class ConfigSections {
 public:
  // `key` when it is the list mode or an entry inside its section after the lines seen so far;
  // otherwise (a section line itself, an entry outside its section) ConfigKey::none.
  ConfigKey take(ConfigKey key);

 private:
  bool conference_section_ = false;
  bool pre_file_section_ = false;
  bool upload_log_section_ = false;
};

// Gives the configuration's next line, without its line end, into `line`; false after the last.
using ConfigLineSource = std::function<bool(std::string_view& line)>;

// The lines of a whole text, cut where the file's line reader cuts them.
ConfigLineSource config_lines_of(std::string_view text);

}  // namespace korvanix
