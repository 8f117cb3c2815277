#include "base/command_line.h"

#include <iostream>

#include "base/version.h"

namespace korvanix {
namespace {

// Writes `text` to standard output; a closed pipe or a full disk is reported, not hidden.
int write_answer(const ProgramUsage& program, std::string_view text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << program.name << ": standard output could not be written\n";
  return program.write_failure_exit_code;
}

}  // namespace

CommandLine parse_plain_command_line(const std::vector<std::string_view>& arguments,
                                     CheckOption check) {
  if (arguments.empty()) return {};
  const bool asks_for_check = check == CheckOption::taken && arguments[0] == check_option;
  const bool asks_for_answer = arguments[0] == help_option || arguments[0] == version_option;
  if (!asks_for_answer && !asks_for_check) {
    return {CommandLineAction::usage_error, unexpected_argument(arguments[0])};
  }
  if (arguments.size() > 1) {
    return {CommandLineAction::usage_error, unexpected_argument(arguments[1])};
  }
  if (asks_for_check) return {CommandLineAction::check, {}};
  if (arguments[0] == help_option) return {CommandLineAction::show_help, {}};
  return {CommandLineAction::show_version, {}};
}

std::string unexpected_argument(std::string_view argument) {
  std::string refusal = "unexpected argument \"";
  refusal += argument;
  refusal += '"';
  return refusal;
}

std::string version_line(std::string_view program_name) {
  std::string line(program_name);
  line += ' ';
  line += version;
  line += '\n';
  return line;
}

int answer_command_line(const ProgramUsage& program, const CommandLine& command_line) {
  switch (command_line.action) {
    case CommandLineAction::show_help:
      return write_answer(program, program.usage);
    case CommandLineAction::show_version:
      return write_answer(program, version_line(program.name));
    default:
      std::cerr << program.name << ": " << command_line.refusal << '\n'
                << program.usage << std::flush;
      return usage_exit_code;
  }
}

CommandLine plain_command_line(const ProgramUsage& program, int argc, const char* const* argv) {
  return parse_plain_command_line(std::vector<std::string_view>(argv + 1, argv + argc),
                                  program.check);
}

std::optional<int> answer_plain_command_line(const ProgramUsage& program,
                                             const CommandLine& command_line) {
  if (command_line.action == CommandLineAction::run ||
      command_line.action == CommandLineAction::check) {
    return std::nullopt;
  }
  return answer_command_line(program, command_line);
}

}  // namespace korvanix
