#include "config_file.h"

#include <optional>

#include "ascii.h"
#include "numeric_value.h"
#include "run_time_error.h"
#include "text_file.h"

namespace korvanix {

// The file is read with lines cut where its readers cut them.
static_assert(longest_config_line == longest_text_line);

namespace {

enum class Reader { generator, manager };

struct PendingConference {
  std::optional<double> number;
  std::string description;
};

std::string upper_key(std::string_view line, std::size_t width) {
  return to_upper_ascii(line.substr(0, std::min(width, line.size())));
}

[[noreturn]] void out_of_range() { throw RunTimeError(error_name::subscript_out_of_range); }

void append_position(PositionList& list, int& count, int capacity, std::string value) {
  if (count >= capacity) out_of_range();
  list[static_cast<std::size_t>(count)] = std::move(value);
  ++count;
}

double conference_number_of(std::string_view line, Reader reader) {
  if (reader == Reader::generator) return numeric_value(trim_leading_blanks(columns(line, 11, 3)));
  return numeric_value(trim_trailing_blanks(columns(line, 11)));
}

class ConfigReader {
 public:
  explicit ConfigReader(Reader reader) : reader_(reader) {}

  void take(std::string_view line) {
    line = line.substr(0, longest_config_line);
    if (line.size() < 10 || line[9] != '=' || line[0] == ';') return;
    const std::string k9(trim_trailing_blanks(upper_key(line, 9)));
    const std::string k7 = upper_key(line, 7);
    const std::string k8 = upper_key(line, 8);
    if (k9 == "MAKE_LOG") tables_.list_mode = static_cast<int>(numeric_value(columns(line, 11, 1)));
    if (k9 == "BEG_CON") conference_section_ = true;
    if (k9 == "BEG_PRE") pre_file_section_ = true;
    if (k9 == "BEG_LOG") upload_log_section_ = true;
    if (conference_section_) take_conference_line(line, k7, k9);
    if (pre_file_section_) {
      if (k8 == "PRE_FILE") {
        append_position(tables_.pre_file_list, tables_.pre_file_count, pre_file_capacity,
                        std::string(trim_trailing_blanks(columns(line, 11))));
      }
      if (k9 == "END_PRE") pre_file_section_ = false;
    }
    if (upload_log_section_) {
      if (k8 == "LOG_FILE") take_upload_log(trim_trailing_blanks(columns(line, 11)));
      if (k9 == "END_LOG") upload_log_section_ = false;
    }
  }

  ConfigTables finish(std::string_view host_directory) {
    if (reader_ == Reader::manager && !any_upload_log_line_) {
      tables_.upload_log_list[0] = std::string(host_directory) + "UDLOG0.TXT";
      tables_.upload_log_count = 1;
    }
    return std::move(tables_);
  }

 private:
  void take_conference_line(std::string_view line, std::string_view k7, std::string_view k9) {
    bool complete = false;
    if (k7 == "CON_NAM" && pending_.number) {
      pending_.description = std::string(trim_trailing_blanks(columns(line, 11, 13)));
      complete = true;
    }
    if (k7 == "CON_NUM") pending_.number = conference_number_of(line, reader_);
    if (complete) store_conference();
    if (k9 == "END_CON") conference_section_ = false;
  }

  void store_conference() {
    const auto index = table_index(*pending_.number, 0, highest_conference_number);
    if (!index) out_of_range();
    std::string description = std::move(pending_.description);
    if (reader_ == Reader::manager) description.resize(conference_description_width, ' ');
    tables_.conference_name_table[static_cast<std::size_t>(*index)] = std::move(description);
    ++tables_.conference_count;
    if (reader_ == Reader::generator) {
      if (tables_.conference_list.size() >= generator_conference_list_capacity) out_of_range();
      tables_.conference_list.push_back(*pending_.number);
      tables_.conference_name_table[0] = std::string(no_conference_name);
    }
    pending_ = {};
  }

  void take_upload_log(std::string_view name) {
    any_upload_log_line_ = true;
    if (reader_ == Reader::generator && name.empty()) return;
    append_position(tables_.upload_log_list, tables_.upload_log_count, upload_log_capacity,
                    std::string(name));
  }

  Reader reader_;
  ConfigTables tables_;
  PendingConference pending_;
  bool conference_section_ = false;
  bool pre_file_section_ = false;
  bool upload_log_section_ = false;
  bool any_upload_log_line_ = false;
};

ConfigTables read_config(const ConfigLineSource& next_line, Reader reader,
                         std::string_view host_directory) {
  ConfigReader config_reader(reader);
  std::string_view line;
  while (next_line(line)) config_reader.take(line);
  return config_reader.finish(host_directory);
}

ConfigLineSource lines_of(std::string_view text) {
  return [lines = split_text_lines(text), next = std::size_t{0}](std::string_view& line) mutable {
    if (next == lines.size()) return false;
    line = lines[next++];
    return true;
  };
}

bool is_blank(std::string_view text) { return trim_blanks(text).empty(); }

void append_line(std::string& out, std::string_view line) {
  out += line;
  out += line_end;
}

void append_name_section(std::string& out, const PositionList& list, std::string_view key) {
  for (int position = 0; position < written_list_positions; ++position) {
    const std::string& name = list[static_cast<std::size_t>(position)];
    if (!is_blank(name)) append_line(out, std::string(key) + to_upper_ascii(name));
  }
}

}  // namespace

ConfigTables read_generator_config(std::string_view text) {
  return read_generator_config(lines_of(text));
}

ConfigTables read_generator_config(const ConfigLineSource& next_line) {
  return read_config(next_line, Reader::generator, {});
}

ConfigTables read_manager_config(std::string_view text, std::string_view host_directory) {
  return read_manager_config(lines_of(text), host_directory);
}

ConfigTables read_manager_config(const ConfigLineSource& next_line, std::string_view host_directory) {
  return read_config(next_line, Reader::manager, host_directory);
}

std::string render_config_file(const ConfigTables& tables) {
  std::string out;
  append_line(out, ";This is the Config File for Quintor V.`s Korvanix");
  append_line(out, "");
  append_line(out, "MAKE_LOG =" + number_digits(tables.list_mode));
  append_line(out, "");
  append_line(out, "BEG_CON  =Beginning of the CONFS-Setup");
  for (int number = 1; number <= highest_conference_number; ++number) {
    const std::string& description = tables.conference_name_table[static_cast<std::size_t>(number)];
    if (is_blank(description)) continue;
    append_line(out, "CON_NUM  =" + number_digits(number));
    append_line(out, "CON_NAM  =" + description.substr(0, conference_description_width));
  }
  append_line(out, "END_CON  =Ending of the CONFS-Setup");
  append_line(out, "");
  append_line(out, "BEG_PRE  =Beginning of the PREFiLE-Setup");
  append_name_section(out, tables.pre_file_list, "PRE_FiLE =");
  append_line(out, "END_PRE  =Ending of the PREFiLE-Setup");
  append_line(out, "");
  append_line(out, "BEG_LOG  =Beginning of the LOGFiLE-Setup");
  append_name_section(out, tables.upload_log_list, "LOG_FiLE =");
  append_line(out, "END_LOG  =Ending of the LOGFiLE-Setup");
  append_line(out, "");
  append_line(out, "Do NOT alter this File by HAND !!!!");
  return out;
}

}  // namespace korvanix
