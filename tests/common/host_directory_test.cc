/*
 * Checks how the host directory is read from the vantrel environment variable and brought into one
 * form: upper case, no outer blanks, one closing backslash. An empty or unset value must surface
 * as a RunTimeError.
 */
#include "host_directory.h"

#include <gtest/gtest.h>

#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::write_file;

TEST(NormaliseHostDirectory, UpperCasesTrimsBlanksAndEndsInBackslash) {
  EXPECT_EQ(normalise_host_directory("c:\\bbs "), "C:\\BBS\\");
  EXPECT_EQ(normalise_host_directory("C:\\BBS\\ "), "C:\\BBS\\");
  EXPECT_EQ(normalise_host_directory("  d:\\host\\files   "), "D:\\HOST\\FILES\\");
  // A tab is not a blank here: the leading one stays, while the space after x goes.
  EXPECT_EQ(normalise_host_directory("\tx "), "\tX\\");
  // Byte 0x84 is a letter in code page 437 and still stays as it is. The literal is split because
  // \x would otherwise take the following bb as more hex digits.
  EXPECT_EQ(normalise_host_directory("/srv/\x84" "bbs"), "/SRV/\x84" "BBS\\");
}

TEST(NormaliseHostDirectory, EmptyValueIsVantrelNotSet) {
  for (const char* line : {"", " ", "   "}) {
    try {
      normalise_host_directory(line);
      ADD_FAILURE() << '"' << line << '"';
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.name(), error_name::vantrel_not_set);
    }
  }
}

TEST(FindHostDirectory, ReadsVantrelWithoutRegardToCaseAndRemovesHelperFile) {
  TempDirectory directory;
  write_file("vntpath.bat", "left over\r\n");
  ScopedEnvironment exact("vantrel", nullptr);
  ScopedEnvironment other_case("VANTREL", "/srv/bbs");
  EXPECT_EQ(find_host_directory(), "/SRV/BBS\\");
  // The left-over helper was written in lower case, so an empty directory shows that it went
  // whatever its spelling.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 0);
}

TEST(FindHostDirectory, UnsetVantrelIsAnErrorAndLeavesNoHelperFile) {
  TempDirectory directory;
  ScopedEnvironment lower("vantrel", nullptr);
  ScopedEnvironment upper("VANTREL", nullptr);
  try {
    find_host_directory();
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), error_name::vantrel_not_set);
  }
  EXPECT_FALSE(std::filesystem::exists("VNTPATH.BAT"));
}

}  // namespace
}  // namespace korvanix
