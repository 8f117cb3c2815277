#include "viewer_options.h"

#include <algorithm>
#include <array>
#include <utility>

namespace korvanix {
namespace {

constexpr std::array<std::string_view, 5> view_options = {text_option, html_option, raw_option,
                                                            screen_option, ice_option};

// The pairs of options that cannot stand on one command line.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> conflicting_options = {{
    {text_option, html_option},
    {text_option, raw_option},
    {html_option, raw_option},
    {raw_option, screen_option},
    {raw_option, ice_option},
    {text_option, ice_option},
}};

void apply_option(ViewerCommandLine& result, std::string_view option) {
  if (option == text_option) result.output = ViewerOutput::text;
  if (option == html_option) result.output = ViewerOutput::html;
  if (option == raw_option) result.output = ViewerOutput::raw;
  if (option == screen_option) result.rows = ViewerRows::screen;
  if (option == ice_option) result.blink_shown = BlinkShown::as_bright_background;
}

// The refusal of the first conflicting pair among `given`, empty when there is none.
std::string conflict(const std::vector<std::string_view>& given) {
  const auto has = [&given](std::string_view option) {
    return std::find(given.begin(), given.end(), option) != given.end();
  };
  for (const auto& [first, second] : conflicting_options) {
    if (has(first) && has(second)) {
      return std::string(first) + " and " + std::string(second) + " cannot be combined";
    }
  }
  return "";
}

}  // namespace

ViewerCommandLine parse_viewer_command_line(const std::vector<std::string_view>& arguments) {
  ViewerCommandLine result;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  std::vector<std::string_view> given;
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
    } else if (std::find(view_options.begin(), view_options.end(), argument) !=
               view_options.end()) {
      apply_option(result, argument);
      given.push_back(argument);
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
  } else if (const std::string refusal = conflict(given); !refusal.empty()) {
    result.command = {CommandLineAction::usage_error, refusal};
  } else if (result.files.empty()) {
    result.command = {CommandLineAction::usage_error, "no FILE given"};
  }
  return result;
}

}  // namespace korvanix
