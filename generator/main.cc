// korvanix: makes the chart files of the ten latest uploads. No arguments; everything comes from
// KORVANIX.CFG in the current directory and the host directory that `vantrel` names.

#include <exception>

#include "run.h"
#include "run_time_error.h"

int main() {
  try {
    korvanix::run_generator();
  } catch (const korvanix::RunTimeError& error) {
    return korvanix::report_run_time_error(error);
  } catch (const std::exception& error) {
    return korvanix::report_run_time_error(
        korvanix::RunTimeError(korvanix::error_name::device_io_error, error.what()));
  }
  return 0;
}
