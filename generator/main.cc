// korvanix: makes the chart files of the ten latest uploads. No arguments but --check, --help and
// --version; everything comes from KORVANIX.CFG in the current directory and the host directory
// that `vantrel` names.

#include <exception>
#include <iostream>

#include "base/run_time_error.h"
#include "check.h"
#include "check_report.h"
#include "platform/platform.h"
#include "run.h"

int main(int argc, char** argv) {
  // Answered before anything is read or written: a mistyped cron line makes no charts.
  const korvanix::CommandLine command_line =
      korvanix::plain_command_line(korvanix::generator_usage, argc, argv);
  if (const auto exit_code =
          korvanix::answer_plain_command_line(korvanix::generator_usage, command_line)) {
    return *exit_code;
  }
  const bool check = command_line.action == korvanix::CommandLineAction::check;
  try {
    // Before any file is opened, so that none takes the place of a closed standard stream.
    korvanix::platform::reopen_closed_standard_streams();
    // The check writes no file and needs none of what follows; a reader of its report that has
    // gone ends it, as it ends any filter of text.
    if (check) return korvanix::run_check(std::cout);
    // Over a file size limit (ulimit -f) a write then fails as a full disk does and is reported,
    // and the temporary file is removed, instead of the signal ending the run without a word.
    korvanix::platform::ignore_file_size_limit();
    // A reader of standard output that has gone never stops the charts.
    korvanix::platform::ignore_broken_pipe();
    korvanix::platform::remove_temporary_files_on_termination();
    korvanix::run_generator();
  } catch (const korvanix::RunTimeError& error) {
    if (check) std::cout << korvanix::render_failed_result(error);
    return korvanix::report_run_time_error(error, korvanix::platform::sysop_terminal(),
                                            korvanix::terminal_hint_of(error));
  } catch (const std::exception& error) {
    return korvanix::report_unexpected_error(error, korvanix::platform::sysop_terminal());
  }
  return 0;
}
