#include "generator_config.h"

#include <optional>

#include "ascii.h"
#include "numeric_value.h"
#include "run_time_error.h"

namespace korvanix {

namespace {

class GeneratorConfigReader {
 public:
  void take(const ConfigLine& entry) {
    switch (entry.key) {
      case ConfigKey::list_mode:
        config_.list_mode = list_mode_value(entry.value);
        break;
      case ConfigKey::conference_number:
        pending_number_ = numeric_value(trim_leading_blanks(entry.value.substr(0, 3)));
        break;
      case ConfigKey::conference_name:
        if (pending_number_) store_conference(entry.value);
        break;
      case ConfigKey::pre_file:
        append_position(config_.pre_file_list, config_.pre_file_count, pre_file_capacity,
                        std::string(name_value(entry.value)));
        break;
      case ConfigKey::upload_log: take_upload_log(name_value(entry.value)); break;
      default: break;
    }
  }

  GeneratorConfig finish() { return std::move(config_); }

 private:
  void store_conference(std::string_view name_text) {
    const double number = *pending_number_;
    pending_number_.reset();
    store_conference_name(
        config_.conference_name_table, number,
        std::string(description_value(name_text)));
    ++config_.conference_count;
    if (config_.conference_list.size() >= generator_conference_list_capacity) {
      throw RunTimeError(error_name::subscript_out_of_range);
    }
    config_.conference_list.push_back(number);
    config_.conference_name_table[0] = std::string(no_conference_name);
  }

  // An empty name takes no position.
  void take_upload_log(std::string_view name) {
    if (name.empty()) return;
    append_position(config_.upload_log_list, config_.upload_log_count, upload_log_capacity,
                    std::string(name));
  }

  GeneratorConfig config_;
  std::optional<double> pending_number_;
};

}  // namespace

GeneratorConfig read_generator_config(std::string_view text) {
  return read_generator_config(config_lines_of(text));
}

GeneratorConfig read_generator_config(const ConfigLineSource& next_line) {
  GeneratorConfigReader reader;
  for_each_config_entry(next_line, [&reader](const ConfigLine& entry) { reader.take(entry); });
  return reader.finish();
}

}  // namespace korvanix
