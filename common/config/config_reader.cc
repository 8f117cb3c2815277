#include "config/config_reader.h"

#include <optional>
#include <utility>

namespace korvanix {

namespace {

class ConfigReading {
 public:
  ConfigReading(CommonConfig& config, ConfigRules& rules) : config_(config), rules_(rules) {}

  void take(const ConfigLine& line) {
    switch (sections_.take(line.key)) {
      case ConfigKey::list_mode: config_.list_mode = list_mode_value(line.value); break;
      case ConfigKey::conference_number:
        pending_number_ = rules_.conference_number(line.value);
        break;
      case ConfigKey::conference_name:
        if (pending_number_) store_conference(description_value(line.value));
        break;
      case ConfigKey::pre_file:
        append_position(config_.pre_file_list, config_.pre_file_count, pre_file_capacity,
                        std::string(name_value(line.value)));
        break;
      case ConfigKey::upload_log: rules_.upload_log_line(name_value(line.value)); break;
      default: break;
    }
  }

 private:
  void store_conference(std::string_view description) {
    const double number = *std::exchange(pending_number_, std::nullopt);
    store_conference_name(config_.conference_name_table, number,
                          rules_.conference_description(description));
    ++config_.conference_count;
    rules_.conference_stored(number);
  }

  CommonConfig& config_;
  ConfigRules& rules_;
  ConfigSections sections_;
  // The number of the latest CON_NUM line that no CON_NAM line has used yet.
  std::optional<double> pending_number_;
};

}  // namespace

void read_config(const ConfigLineSource& next_line, CommonConfig& config, ConfigRules& rules) {
  ConfigReading reading(config, rules);
  std::string_view line;
  while (next_line(line)) reading.take(tokenize_config_line(line));
}

}  // namespace korvanix
