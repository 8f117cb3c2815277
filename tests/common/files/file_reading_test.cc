#include "files/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::TempDirectory;
using testing::write_file;

TEST(AppendReadableTextFile, AppendsUpToTheMarkOrGivesTheErrorAndAppendsNothing) {
  TempDirectory directory;
  write_file("Head.Ans",
             "head\r\n\x1A"
             "SAUCE00");
  std::filesystem::create_directory("DIR");
  std::string joined;
  const auto append = [&joined](std::string_view piece) { joined += piece; };
  EXPECT_EQ(append_readable_text_file("HEAD.ANS", append), std::nullopt);
  const auto missing = append_readable_text_file("NOPE.ANS", append);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->name(), error_name::file_not_found);
  EXPECT_EQ(missing->detail(), "NOPE.ANS");
  const auto directory_error = append_readable_text_file("dir", append);
  ASSERT_TRUE(directory_error);
  EXPECT_EQ(directory_error->name(), error_name::path_file_access_error);
  EXPECT_EQ(joined, "head\r\n");
}

}  // namespace
}  // namespace korvanix
