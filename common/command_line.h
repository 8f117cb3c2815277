#pragma once
// The command line of the three programs: what it asks for, decided by a pure function before
// anything is read or written, and the answer to --help, --version or a refused command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

enum class CommandLineAction { run, show_help, show_version, usage_error };

// What a command line asks for; `refusal` says why a usage error was refused ("unexpected
// argument ..."), and is empty otherwise.
struct CommandLine {
  CommandLineAction action = CommandLineAction::run;
  std::string refusal;
  bool operator==(const CommandLine&) const = default;
};

inline constexpr std::string_view help_option = "--help";
inline constexpr std::string_view version_option = "--version";

// The command line of a program that takes no arguments (korvanix, korvacfg); `arguments` are
// the words after the program's name. No word is a normal run, the single word "--help" or
// "--version" asks for that answer, anything else is a usage error naming the first word that is
// not taken.
CommandLine parse_plain_command_line(const std::vector<std::string_view>& arguments);

// The refusal of an argument: "unexpected argument "WORD"".
std::string unexpected_argument(std::string_view argument);

// "NAME VERSION" and a line end, for --version.
std::string version_line(std::string_view program_name);

// The exit code of a refused command line.
inline constexpr int usage_exit_code = 2;

// A program's texts for the command line: its name, its usage (ending in a line end) and its exit
// code when standard output cannot take the answer to --help or --version.
struct ProgramUsage {
  std::string_view name;
  std::string_view usage;
  int write_failure_exit_code;
};

// Answers every action but `run`: the usage or the version line on standard output (exit code 0),
// or, for a usage error, "NAME: REFUSAL" and the usage on standard error (exit code 2).
int answer_command_line(const ProgramUsage& program, const CommandLine& command_line);

// For the mains of korvanix and korvacfg: nullopt when argv asks for a normal run, otherwise the
// exit code once the answer has been written.
std::optional<int> answer_plain_command_line(const ProgramUsage& program, int argc,
                                             const char* const* argv);

}  // namespace korvanix
