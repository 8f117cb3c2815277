/*
 * Turns a run-time error into lines of text and an exit code. An exception of another kind is
 * first wrapped as a RunTimeError, so both kinds take the same path: the standard streams are
 * examined, the report is written and flushed, and only then is a key waited for.
 */
#include "run_time_error.h"

#include <iostream>

#include "platform.h"

namespace korvanix {

RunTimeError::RunTimeError(std::string_view name, std::string detail)
    : std::runtime_error(std::string(name)), name_(name), detail_(std::move(detail)) {}

std::string file_warning(const RunTimeError& error, std::string_view dos_name) {
  return error.name() + " - " + std::string(dos_name);
}

void write_error_report(std::ostream& out, const RunTimeError& error, KeyWait key_wait,
                        std::string_view hint) {
  out << error.name() << '\n';
  if (!error.detail().empty()) out << error.detail() << '\n';
  if (!hint.empty()) out << hint << '\n';
  if (key_wait == KeyWait::yes) out << "Hit any key to return to system\n";
}

int report_run_time_error(const RunTimeError& error, std::string_view terminal_hint) {
  // Pending normal output goes out first, so the report follows it on a shared screen.
  std::cout.flush();
  const KeyWait key_wait =
      platform::is_terminal(platform::StandardStream::input) ? KeyWait::yes : KeyWait::no;
  // With the error stream redirected, the hint becomes an empty view, which write_error_report
  // leaves out.
  const bool sysop_reads = platform::is_terminal(platform::StandardStream::error);
  write_error_report(std::cerr, error, key_wait, sysop_reads ? terminal_hint : std::string_view());
  std::cerr.flush();
  if (key_wait == KeyWait::yes) platform::wait_for_key();
  return run_time_error_exit_code;
}

int report_unexpected_error(const std::exception& error) {
  return report_run_time_error(RunTimeError(error_name::device_io_error, error.what()));
}

}  // namespace korvanix
