#include "dos_path.h"

#include <gtest/gtest.h>

#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::write_file;

TEST(DosPath, MatchesEachComponentWithoutRegardToCase) {
  TempDirectory directory;
  write_file("Host/Files/UdLog0.txt", "x");
  EXPECT_EQ(resolve_dos_name("HOST\\FILES\\UDLOG0.TXT"), "Host/Files/UdLog0.txt");
  EXPECT_EQ(resolve_dos_name("host/files\\udlog0.TXT"), "Host/Files/UdLog0.txt");
}

TEST(DosPath, PrefersExactSpellingThenSmallestMatch) {
  TempDirectory directory;
  write_file("b.txt", "");
  write_file("B.TXT", "");
  write_file("B.txt", "");
  EXPECT_EQ(resolve_dos_name("B.txt"), "B.txt");
  EXPECT_EQ(resolve_dos_name("b.TXT"), "B.TXT");
}

TEST(DosPath, KeepsUnmatchedComponentsAsGiven) {
  TempDirectory directory;
  write_file("Dir/x", "");
  EXPECT_EQ(resolve_dos_name("DIR\\New.File"), "Dir/New.File");
  EXPECT_EQ(resolve_dos_name("NONE\\Dir\\X"), "NONE/Dir/X");
}

TEST(DosPath, RootAndDrives) {
  TempDirectory directory;
  write_file("Mapped/Bbs/A.ANS", "");
  ScopedEnvironment drive("KORVANIX_DRIVE_C", directory.path().c_str());
  ScopedEnvironment unset("KORVANIX_DRIVE_Q", nullptr);
  EXPECT_EQ(resolve_dos_name("c:\\MAPPED\\BBS\\a.ans"), directory.path() / "Mapped/Bbs/A.ANS");
  EXPECT_EQ(resolve_dos_name("\\"), "/");
  EXPECT_EQ(try_resolve_dos_name("Q:\\X"), std::nullopt);
  EXPECT_EQ(try_resolve_dos_name(std::string_view("A\0B", 3)), std::nullopt);
  try {
    resolve_dos_name("Q:X");
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), error_name::path_not_found);
  }
}

}  // namespace
}  // namespace korvanix
