#include "base/run_time_error.h"

#include <iostream>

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

int report_run_time_error(const RunTimeError& error, const SysopTerminal& terminal,
                          std::string_view terminal_hint) {
  std::cout.flush();
  const KeyWait key_wait = terminal.wait_for_key ? KeyWait::yes : KeyWait::no;
  write_error_report(std::cerr, error, key_wait,
                     terminal.reads_standard_error ? terminal_hint : std::string_view());
  std::cerr.flush();
  if (key_wait == KeyWait::yes) terminal.wait_for_key();
  return run_time_error_exit_code;
}

int report_unexpected_error(const std::exception& error, const SysopTerminal& terminal) {
  return report_run_time_error(RunTimeError(error_name::device_io_error, error.what()), terminal);
}

}  // namespace korvanix
