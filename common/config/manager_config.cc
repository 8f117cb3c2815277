#include "config/manager_config.h"

#include "config/config_reader.h"
#include "text/ascii.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"

namespace korvanix {

namespace {

class ManagerRules final : public ConfigRules {
 public:
  explicit ManagerRules(ManagerConfig& config) : config_(config) {}

  // Every line takes a position, an empty name too.
  void upload_log_line(std::string_view name) override {
    any_upload_log_line_ = true;
    append_position(config_.upload_log_list, config_.upload_log_count, upload_log_capacity,
                    std::string(name));
  }

  // A file without any upload-log line shows the host's own log at position 1.
  void finish(std::string_view host_directory) {
    if (any_upload_log_line_) return;
    config_.upload_log_list[0] = std::string(host_directory) + "UDLOG0.TXT";
    config_.upload_log_count = 1;
  }

  // From column 11 to the end of the line.
  double conference_number(std::string_view value) const override {
    return numeric_value(trim_trailing_blanks(value));
  }

  // The description is shown and edited at its full width.
  std::string conference_description(std::string_view description) const override {
    std::string padded(description);
    padded.resize(conference_description_width, ' ');
    return padded;
  }

  void conference_stored(double) override {}

 private:
  ManagerConfig& config_;
  bool any_upload_log_line_ = false;
};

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

ManagerConfig read_manager_config(std::string_view text, std::string_view host_directory) {
  return read_manager_config(config_lines_of(text), host_directory);
}

ManagerConfig read_manager_config(const ConfigLineSource& next_line, std::string_view host_directory) {
  ManagerConfig config;
  ManagerRules rules(config);
  read_config(next_line, config, rules);
  rules.finish(host_directory);
  return config;
}

std::string render_config_file(const ManagerConfig& config) {
  std::string out;
  append_line(out, ";This is the Config File for Quintor V.`s Korvanix");
  append_line(out, "");
  append_line(out, "MAKE_LOG =" + number_digits(config.list_mode));
  append_line(out, "");
  append_line(out, "BEG_CON  =Beginning of the CONFS-Setup");
  for (int number = 1; number <= highest_conference_number; ++number) {
    const std::string& description = config.conference_name_table[static_cast<std::size_t>(number)];
    if (is_blank(description)) continue;
    append_line(out, "CON_NUM  =" + number_digits(number));
    append_line(out, "CON_NAM  =" + description.substr(0, conference_description_width));
  }
  append_line(out, "END_CON  =Ending of the CONFS-Setup");
  append_line(out, "");
  append_line(out, "BEG_PRE  =Beginning of the PREFiLE-Setup");
  append_name_section(out, config.pre_file_list, "PRE_FiLE =");
  append_line(out, "END_PRE  =Ending of the PREFiLE-Setup");
  append_line(out, "");
  append_line(out, "BEG_LOG  =Beginning of the LOGFiLE-Setup");
  append_name_section(out, config.upload_log_list, "LOG_FiLE =");
  append_line(out, "END_LOG  =Ending of the LOGFiLE-Setup");
  append_line(out, "");
  append_line(out, "Do NOT alter this File by HAND !!!!");
  return out;
}

}  // namespace korvanix
