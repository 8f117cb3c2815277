#include "config/config_line.h"

#include <array>
#include <string>
#include <vector>

#include "config/config_tables.h"
#include "text/ascii.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"

namespace korvanix {

// The file is read with lines cut where its readers cut them.
static_assert(longest_config_line == longest_text_line);

namespace {

constexpr std::size_t key_width = 9;

enum class Match { padded_word, prefix };

struct KeySpelling {
  std::string_view word;  // in upper case
  Match match;
  ConfigKey key;
};

constexpr std::array<KeySpelling, 11> key_spellings{{
    {"MAKE_LOG", Match::padded_word, ConfigKey::list_mode},
    {"BEG_CON", Match::padded_word, ConfigKey::conference_section_begin},
    {"END_CON", Match::padded_word, ConfigKey::conference_section_end},
    {"CON_NUM", Match::prefix, ConfigKey::conference_number},
    {"CON_NAM", Match::prefix, ConfigKey::conference_name},
    {"BEG_PRE", Match::padded_word, ConfigKey::pre_file_section_begin},
    {"END_PRE", Match::padded_word, ConfigKey::pre_file_section_end},
    {"PRE_FILE", Match::prefix, ConfigKey::pre_file},
    {"BEG_LOG", Match::padded_word, ConfigKey::upload_log_section_begin},
    {"END_LOG", Match::padded_word, ConfigKey::upload_log_section_end},
    {"LOG_FILE", Match::prefix, ConfigKey::upload_log},
}};

// `key_text` is the line's first nine characters.
bool spelled(std::string_view key_text, const KeySpelling& spelling) {
  if (spelling.match == Match::padded_word) key_text = trim_trailing_blanks(key_text);
  if (spelling.match == Match::prefix) key_text = key_text.substr(0, spelling.word.size());
  return equal_ignoring_case(key_text, spelling.word);
}

}  // namespace

ConfigLine tokenize_config_line(std::string_view line) {
  line = line.substr(0, longest_config_line);
  if (line.size() <= key_width || line[key_width] != '=' || line[0] == ';') return {};
  const std::string_view key_text = line.substr(0, key_width);
  for (const KeySpelling& spelling : key_spellings) {
    if (spelled(key_text, spelling)) return {spelling.key, line.substr(key_width + 1)};
  }
  return {};
}

int list_mode_value(std::string_view value) {
  return static_cast<int>(numeric_value(value.substr(0, 1)));
}

std::string_view name_value(std::string_view value) { return trim_trailing_blanks(value); }

std::string_view description_value(std::string_view value) {
  return trim_trailing_blanks(value.substr(0, conference_description_width));
}

ConfigKey ConfigSections::take(ConfigKey key) {
  switch (key) {
    case ConfigKey::none:
    case ConfigKey::list_mode: return key;
    case ConfigKey::conference_section_begin: conference_section_ = true; return ConfigKey::none;
    case ConfigKey::conference_section_end: conference_section_ = false; return ConfigKey::none;
    case ConfigKey::pre_file_section_begin: pre_file_section_ = true; return ConfigKey::none;
    case ConfigKey::pre_file_section_end: pre_file_section_ = false; return ConfigKey::none;
    case ConfigKey::upload_log_section_begin: upload_log_section_ = true; return ConfigKey::none;
    case ConfigKey::upload_log_section_end: upload_log_section_ = false; return ConfigKey::none;
    case ConfigKey::conference_number:
    case ConfigKey::conference_name: return conference_section_ ? key : ConfigKey::none;
    case ConfigKey::pre_file: return pre_file_section_ ? key : ConfigKey::none;
    case ConfigKey::upload_log: return upload_log_section_ ? key : ConfigKey::none;
  }
  return ConfigKey::none;
}

ConfigLineSource config_lines_of(std::string_view text) {
  return [lines = split_text_lines(text), next = std::size_t{0}](std::string_view& line) mutable {
    if (next == lines.size()) return false;
    line = lines[next++];
    return true;
  };
}

}  // namespace korvanix
