// korvacfg: the configuration manager, an 80x25 menu program that shows and edits KORVANIX.CFG in
// the current directory. No arguments but --help and --version. Every save starts the manager
// afresh.

#include <exception>
#include <iostream>

#include "base/run_time_error.h"
#include "main_screen.h"
#include "platform/platform.h"
#include "screen.h"
#include "terminal.h"

int main(int argc, char** argv) {
  // Answered before the terminal or any file is touched.
  if (const auto exit_code = korvanix::answer_plain_command_line(
          korvanix::manager_usage,
          korvanix::plain_command_line(korvanix::manager_usage, argc, argv))) {
    return *exit_code;
  }
  // The terminal lives inside the try block, so it is restored before any report is written.
  try {
    // Before any file is opened, so that none takes the place of a closed standard stream.
    korvanix::platform::reopen_closed_standard_streams();
    // Over a file size limit (ulimit -f) a save then fails as on a full disk: reported after the
    // terminal is restored, with the temporary file removed and KORVANIX.CFG untouched.
    korvanix::platform::ignore_file_size_limit();
    // Before the terminal is taken, which hands this handler its restoring: an ending signal then
    // removes a stopped save's temporary file and gives the terminal back. (curses, which finds
    // the handler there, leaves these signals alone.)
    korvanix::platform::remove_temporary_files_on_termination();
    korvanix::Screen screen;
    korvanix::Terminal terminal(screen);
    while (korvanix::Manager(screen, terminal).run() == korvanix::Outcome::restart) {
    }
  } catch (const korvanix::TerminalUnusable& error) {
    std::cerr << error.what() << '\n';
    return korvanix::terminal_unusable_exit_code;
  } catch (const korvanix::RunTimeError& error) {
    return korvanix::report_run_time_error(error, korvanix::platform::sysop_terminal());
  } catch (const std::exception& error) {
    return korvanix::report_unexpected_error(error, korvanix::platform::sysop_terminal());
  }
  return 0;
}
