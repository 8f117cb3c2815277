#pragma once
// The command line of the three programs: what it asks for, decided by a pure function before
// anything is read or written, and the answer to --help, --version or a refused command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

enum class CommandLineAction { run, check, show_help, show_version, usage_error };

// Whether a program takes --check: korvanix does, korvacfg refuses it as any other argument.
enum class CheckOption : bool { refused, taken };

// What a command line asks for; `refusal` says why a usage error was refused ("unexpected
// argument ..."), and is empty otherwise.
struct CommandLine {
  CommandLineAction action = CommandLineAction::run;
  std::string refusal;
  bool operator==(const CommandLine&) const = default;
};

inline constexpr std::string_view help_option = "--help";
inline constexpr std::string_view version_option = "--version";
inline constexpr std::string_view check_option = "--check";

// The command line of a program that takes no arguments (korvanix, korvacfg); `arguments` are
// the words after the program's name. No word is a normal run, the single word "--help" or
// "--version" asks for that answer, and "--check" for a check where `check` is taken; anything
// else is a usage error naming the first word that is not taken.
CommandLine parse_plain_command_line(const std::vector<std::string_view>& arguments,
                                     CheckOption check = CheckOption::refused);

// The refusal of an argument: "unexpected argument "WORD"".
std::string unexpected_argument(std::string_view argument);

// "NAME VERSION" and a line end, for --version.
std::string version_line(std::string_view program_name);

// The exit code of a refused command line.
inline constexpr int usage_exit_code = 2;

// A program's texts for the command line: its name, its usage (ending in a line end), its exit
// code when standard output cannot take the answer to --help or --version, and whether it takes
// --check.
struct ProgramUsage {
  std::string_view name;
  std::string_view usage;
  int write_failure_exit_code;
  CheckOption check = CheckOption::refused;
};

// Answers every action but `run`: the usage or the version line on standard output (exit code 0),
// or, for a usage error, "NAME: REFUSAL" and the usage on standard error (exit code 2).
int answer_command_line(const ProgramUsage& program, const CommandLine& command_line);

// For the mains of korvanix and korvacfg: what argv asks of `program`.
CommandLine plain_command_line(const ProgramUsage& program, int argc, const char* const* argv);

// nullopt when `command_line` asks for a run or a check, otherwise the exit code once the answer
// has been written.
std::optional<int> answer_plain_command_line(const ProgramUsage& program,
                                             const CommandLine& command_line);

}  // namespace korvanix
