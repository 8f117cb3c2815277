#pragma once
// The reading of KORVANIX.CFG both programs share: the list mode, the pre-files and the pairing
// of a CON_NUM line with the CON_NAM line after it go into the tables alike; the program's rules
// say how a conference number and description are read and what an upload-log line adds.

#include <string>
#include <string_view>

#include "config/config_line.h"
#include "config/config_tables.h"

namespace korvanix {

class ConfigRules {
 public:
  virtual ~ConfigRules() = default;

  // The number of a CON_NUM line from its value.
  virtual double conference_number(std::string_view value) const = 0;
  // What is stored of a CON_NAM line's description, given without trailing blanks.
  virtual std::string conference_description(std::string_view description) const = 0;
  // After a conference is stored under `number` and counted.
  virtual void conference_stored(double number) = 0;
  // An upload-log line of the section, its name without trailing blanks.
  virtual void upload_log_line(std::string_view name) = 0;
};

// Reads every line from `next_line` into `config`. A value beyond the tables' bounds is the
// run-time error "Subscript out of range".
void read_config(const ConfigLineSource& next_line, CommonConfig& config, ConfigRules& rules);

}  // namespace korvanix
