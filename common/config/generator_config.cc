#include "config/generator_config.h"

#include <string>

#include "base/run_time_error.h"
#include "config/config_reader.h"
#include "text/ascii.h"
#include "text/numeric_value.h"

namespace korvanix {

namespace {

class GeneratorRules final : public ConfigRules {
 public:
  explicit GeneratorRules(GeneratorConfig& config) : config_(config) {}

  // Columns 11-13 alone.
  double conference_number(std::string_view value) const override {
    return numeric_value(trim_leading_blanks(value.substr(0, 3)));
  }

  std::string conference_description(std::string_view description) const override {
    return std::string(description);
  }

  void conference_stored(double number) override {
    if (config_.conference_list.size() >= generator_conference_list_capacity) {
      throw RunTimeError(error_name::subscript_out_of_range);
    }
    config_.conference_list.push_back(number);
    config_.conference_name_table[0] = std::string(no_conference_name);
  }

  // An empty name takes no position.
  void upload_log_line(std::string_view name) override {
    if (name.empty()) return;
    append_position(config_.upload_log_list, config_.upload_log_count, upload_log_capacity,
                    std::string(name));
  }

 private:
  GeneratorConfig& config_;
};

}  // namespace

GeneratorConfig read_generator_config(std::string_view text) {
  return read_generator_config(config_lines_of(text));
}

GeneratorConfig read_generator_config(const ConfigLineSource& next_line) {
  GeneratorConfig config;
  GeneratorRules rules(config);
  read_config(next_line, config, rules);
  return config;
}

}  // namespace korvanix
