#include "collect.h"

#include <gtest/gtest.h>

#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::TempDirectory;
using testing::read_file;
using testing::write_file;

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.name();
  }
  return "no error";
}

TEST(CollectUploads, WritesOneRecordPerUploadLineInLogOrder) {
  TempDirectory directory;
  write_file("bbs/udlog0.txt",
             "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b\r\n"
             "  96-03-01 10:05 #1 Juno Pike logged off\n"
             "D 96-03-01 10:06 #2 Ann dn A.ZIP conf:5 1b\r"
             "U 96-02-28 23:59 #2 Ann up A.ZIP conf:12 1b\r\n"
             "U 96-03-02 00:00 #2 Ann up B.ZIP conf:1234 1b\r\n"
             "U 96-03-02 00:01 #2 Ann up C.ZIP conf:7\x1A"
             "U 96-03-02 00:02 #2 Ann up D.ZIP conf:7 after the end-of-file mark\r\n");
  write_file("bbs/korvanix.tmp", "an old work file\r\n");
  collect_uploads("BBS\\");
  EXPECT_FALSE(std::filesystem::exists("bbs/korvanix.tmp")) << "the old work file is deleted";
  EXPECT_EQ(read_file("bbs/KORVANIX.TMP"),
            "5  9603011000Juno Pike\xFFTYRIAN.ZIP\r\n"
            "12 9602282359Ann\xFF" "A.ZIP\r\n"
            "7  9603020001Ann\xFF" "C.ZIP\r\n");
}

TEST(CollectUploads, EmptyLogGivesEmptyWorkFile) {
  TempDirectory directory;
  write_file("HOST/UDLOG0.TXT", "");
  collect_uploads("HOST\\");
  EXPECT_EQ(read_file("HOST/KORVANIX.TMP"), "");
}

TEST(CollectUploads, MissingLogIsFileNotFoundAndLeavesAnEmptyWorkFile) {
  TempDirectory directory;
  std::filesystem::create_directory("HOST");
  EXPECT_EQ(error_of([] { collect_uploads("HOST\\"); }), error_name::file_not_found);
  EXPECT_EQ(read_file("HOST/KORVANIX.TMP"), "");
}

TEST(CollectUploads, MissingHostDirectoryIsPathNotFound) {
  TempDirectory directory;
  EXPECT_EQ(error_of([] { collect_uploads("NOWHERE\\"); }), error_name::path_not_found);
  EXPECT_FALSE(std::filesystem::exists("NOWHERE"));
}

}  // namespace
}  // namespace korvanix
