// Files of more than 4 GiB are found, listed, opened, read (past 4 GiB too) and replaced like any
// other file, on 32-bit systems too.

#include <gtest/gtest.h>

#include "dos/dos_path.h"
#include "dos/dos_search.h"
#include "files/file_reading.h"
#include "files/line_reader.h"
#include "files/output_file.h"
#include "platform/platform.h"
#include "support/large_file.h"

namespace korvanix {
namespace {

using testing::large_file_size;
using testing::read_file;
using testing::TempDirectory;
using testing::write_large_file;

TEST(LargeFiles, AreFoundListedOpenedReadAndReplaced) {
  TempDirectory directory;
  if (!write_large_file("BIG.ANS", "\x1b[1mHEAD\r\nline 2\r\n\x1A", "SAUCE00")) {
    GTEST_SKIP() << "the file system here holds no file of " << large_file_size << " bytes";
  }

  EXPECT_TRUE(file_exists("big.ans"));
  EXPECT_TRUE(file_exists("B?G.*"));
  EXPECT_TRUE(platform::entry_exists(resolve_dos_name("big.ans")));
  EXPECT_EQ(DirectoryIndex(directory.path()).find("big.ans"), "BIG.ANS");
  const auto error = reading_error("big.ans");
  EXPECT_FALSE(error.has_value()) << error->name();

  TextLineReader reader("big.ans", LongLine::skip);
  std::string line;
  std::vector<std::string> lines;
  while (reader.read_line(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"\x1b[1mHEAD", "line 2"}));

  EXPECT_EQ(read_file_range("big.ans", large_file_size - 7, 7), "SAUCE00");

  std::string joined;
  EXPECT_FALSE(append_readable_text_file("big.ans", [&joined](std::string_view piece) {
                 joined += piece;
               }).has_value());
  EXPECT_EQ(joined, "\x1b[1mHEAD\r\nline 2\r\n");

  auto opened = open_regular_file("big.ans");
  ASSERT_TRUE(std::holds_alternative<platform::ReadableFile>(opened));
  EXPECT_EQ(std::get<platform::ReadableFile>(opened).kind, platform::FileKind::regular);

  OutputFile replaced(resolve_dos_name("big.ans"), "big.ans");
  replaced.write("small");
  replaced.close();
  EXPECT_EQ(read_file("BIG.ANS"), "small");
}

}  // namespace
}  // namespace korvanix
