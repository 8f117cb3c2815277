#include "run_time_error.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvanix {
namespace {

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

}  // namespace
}  // namespace korvanix
