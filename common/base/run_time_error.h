#pragma once
// The one error type of both programs: a run-time error ends the run with its name (the text the
// sysop sees, such as "File not found") and an optional detail line naming the file.

#include <exception>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvanix {

namespace error_name {
inline constexpr std::string_view file_not_found = "File not found";
inline constexpr std::string_view path_not_found = "Path not found";
inline constexpr std::string_view permission_denied = "Permission denied";
inline constexpr std::string_view disk_full = "Disk full";
inline constexpr std::string_view path_file_access_error = "Path/File access error";
inline constexpr std::string_view subscript_out_of_range = "Subscript out of range";
inline constexpr std::string_view input_past_end_of_file = "Input past end of file";
inline constexpr std::string_view illegal_function_call = "Illegal function call";
inline constexpr std::string_view device_io_error = "Device I/O error";
inline constexpr std::string_view vantrel_not_set = "Environment variable vantrel is not set";
// Another run (or a korvacfg save) kept the directory locked for longer than a run waits.
inline constexpr std::string_view directory_in_use = "Directory is in use by another run";
}  // namespace error_name

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(std::string_view name, std::string detail = {});
  const std::string& name() const { return name_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string name_;
  std::string detail_;
};

// The warning line of a file that is left out while the run goes on, without its line end: the
// error's name, " - " and the file's DOS name ("Permission denied - C:\NODE2\UDLOG2.TXT").
std::string file_warning(const RunTimeError& error, std::string_view dos_name);

// What a file operation was doing when it failed; the same system error means different things
// for a file that is read and one that is created ("File not found" against "Path not found").
// platform::file_error names the error.
enum class FileAccess { read, create, remove };

// The exit code of a run that ended in a run-time error.
inline constexpr int run_time_error_exit_code = 255;

// Whether the program waits for a key after its report, which then asks for one.
enum class KeyWait : bool { no, yes };

// Writes the error report: the name on its own line, the detail line when there is one, the
// `hint` line when it is not empty, then, when the program waits for a key, "Hit any key to
// return to system". Every line ends with a line feed.
void write_error_report(std::ostream& out, const RunTimeError& error, KeyWait key_wait,
                        std::string_view hint = {});

// Where a sysop may read the report, as the platform layer tells it (platform::sysop_terminal):
// whether standard error is a terminal, and the wait for a key on standard input, empty when that
// is no terminal.
struct SysopTerminal {
  bool reads_standard_error = false;
  std::function<void()> wait_for_key;
};

// Writes the report to standard error, with `terminal_hint` (a word on what to do, for a sysop at
// the keyboard) only when `terminal` reads standard error, so that cron mail stays as it was;
// then, only when `terminal` has a key to wait for, asks for a key and waits for it. Returns the
// exit code 255.
int report_run_time_error(const RunTimeError& error, const SysopTerminal& terminal,
                          std::string_view terminal_hint = {});

// The last resort of each `main`: any other failure is reported as a "Device I/O error" naming
// what went wrong, with the same report and exit code.
int report_unexpected_error(const std::exception& error, const SysopTerminal& terminal);

}  // namespace korvanix
