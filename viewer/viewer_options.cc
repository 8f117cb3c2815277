#include "viewer_options.h"

namespace korvanix {

ViewerCommandLine parse_viewer_command_line(const std::vector<std::string_view>& arguments) {
  ViewerCommandLine result;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (const std::string_view argument : arguments) {
    const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      result.files.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == help_option) {
      help = true;
    } else if (argument == version_option) {
      version = true;
    } else if (argument == html_option) {
      result.output = ViewerOutput::html;
    } else {
      result.command = {CommandLineAction::usage_error,
                        "unknown option \"" + std::string(argument) + '"'};
      return result;
    }
  }
  if (help) {
    result.command.action = CommandLineAction::show_help;
  } else if (version) {
    result.command.action = CommandLineAction::show_version;
  } else if (result.files.empty()) {
    result.command = {CommandLineAction::usage_error, "no FILE given"};
  }
  return result;
}

}  // namespace korvanix
