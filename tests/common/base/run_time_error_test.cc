/*
 * Checks the text of error reports, the exit code, and when the wait for a key happens. The first
 * test writes straight to a string stream through write_error_report. The others go through
 * reported, which catches std::cerr while a report function runs and notes what had been written
 * when the wait began.
 */
#include "base/run_time_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace korvanix {
namespace {

// The lines come in a fixed order: message, detail, hint, key prompt. A part that is missing
// leaves no blank line, as the cases without a detail or with an empty hint show.
TEST(ErrorReport, AsksForAKeyOnlyWhenTheProgramWaitsForOneAfterItsHint) {
  const struct {
    RunTimeError error;
    KeyWait key_wait;
    std::string_view hint;
    std::string_view report;
  } cases[] = {
      {RunTimeError(error_name::file_not_found, "korvanix.cfg"), KeyWait::yes, "",
       "File not found\nkorvanix.cfg\nHit any key to return to system\n"},
      {RunTimeError(error_name::file_not_found, "korvanix.cfg"), KeyWait::no, "",
       "File not found\nkorvanix.cfg\n"},
      {RunTimeError(error_name::file_not_found, "korvanix.cfg"), KeyWait::yes, "Run korvacfg",
       "File not found\nkorvanix.cfg\nRun korvacfg\nHit any key to return to system\n"},
      {RunTimeError(error_name::vantrel_not_set), KeyWait::yes, "",
       "Environment variable vantrel is not set\nHit any key to return to system\n"},
      {RunTimeError(error_name::vantrel_not_set), KeyWait::no, "Set it",
       "Environment variable vantrel is not set\nSet it\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    write_error_report(out, c.error, c.key_wait, c.hint);
    EXPECT_EQ(out.str(), c.report);
  }
}

// What report_run_time_error wrote to standard error, and what it had written when it waited.
struct Reported {
  int exit_code = 0;
  std::string report;
  // Stays nullopt when no wait took place; an empty string would mean a wait before anything was
  // written.
  std::optional<std::string> written_at_the_wait;
};

Reported reported(const std::function<int(const SysopTerminal&)>& report, bool reads_errors,
                  bool waits) {
  std::ostringstream err;
  // The old buffer must go back before err is destroyed, or std::cerr would be left pointing at a
  // dead buffer.
  std::streambuf* const standard_error = std::cerr.rdbuf(err.rdbuf());
  Reported result;
  SysopTerminal terminal{reads_errors, {}};
  // Without waits the function stays empty, which stands for a terminal where no key can be
  // awaited. The captured locals outlive the call, since report runs before this function returns.
  if (waits) terminal.wait_for_key = [&] { result.written_at_the_wait = err.str(); };
  result.exit_code = report(terminal);
  std::cerr.rdbuf(standard_error);
  result.report = err.str();
  return result;
}

TEST(ErrorReport, GivesTheHintToATerminalAndWaitsForAKeyOnceTheReportIsWritten) {
  const RunTimeError error(error_name::disk_full, "KORVANIX.CFG");
  const auto report = [&error](const SysopTerminal& terminal) {
    return report_run_time_error(error, terminal, "Free some space");
  };
  // The two flags work independently: reads_errors adds only the hint, waits adds only the key
  // prompt.
  const struct {
    bool reads_errors;
    bool waits;
    std::string_view report;
  } cases[] = {
      {false, false, "Disk full\nKORVANIX.CFG\n"},
      {true, false, "Disk full\nKORVANIX.CFG\nFree some space\n"},
      {false, true, "Disk full\nKORVANIX.CFG\nHit any key to return to system\n"},
      {true, true, "Disk full\nKORVANIX.CFG\nFree some space\nHit any key to return to system\n"},
  };
  for (const auto& c : cases) {
    const Reported result = reported(report, c.reads_errors, c.waits);
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.report, c.report);
    // Equality with the full report proves that the prompt itself was already written when the
    // wait began.
    EXPECT_EQ(result.written_at_the_wait,
              c.waits ? std::optional<std::string>(c.report) : std::nullopt);
  }
}

// The exception's what() text takes the detail's place under the "Device I/O error" message. No
// hint line appears, though this terminal reads errors.
TEST(ErrorReport, AnyOtherFailureIsADeviceIoErrorNamingWhatWentWrong) {
  const std::runtime_error failure("bad_alloc");
  const Reported result = reported(
      [&failure](const SysopTerminal& terminal) { return report_unexpected_error(failure, terminal); },
      true, true);
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.report, "Device I/O error\nbad_alloc\nHit any key to return to system\n");
  EXPECT_TRUE(result.written_at_the_wait.has_value());
}

}  // namespace
}  // namespace korvanix
