#include "text_file.h"

#include <gtest/gtest.h>

#include "dos_path.h"
#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::TempDirectory;
using testing::read_file;
using testing::write_file;

std::vector<std::string> lines_read_by_reader(std::string_view dos_name) {
  TextLineReader reader(dos_name, LongLine::skip);
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

TEST(TextLines, AcceptEveryLineEndAndStopAtEndOfFileMark) {
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\nb\x1A" "c\r\n", {"a", "b"}},
      {"\x1A" "a", {}},
      {"", {}},
      {std::string("n\0l\r\n", 5), {std::string("n\0l", 3)}},
  };
  TempDirectory directory;
  for (const auto& c : cases) {
    EXPECT_EQ(split_text_lines(c.content), c.lines);
    write_file("T.TXT", c.content);
    EXPECT_EQ(lines_read_by_reader("t.txt"), c.lines);
  }
}

TEST(TextLineReader, ReadsLinesAcrossItsBufferAndLineEndsAcrossIt) {
  TempDirectory directory;
  const std::string long_line(longest_text_line, 'x');
  std::string content = "a\r\n" + long_line + "\r\n";
  content += std::string(65536 - content.size() % 65536 - 1, 'y') + "\r\nz";
  write_file("LONG.TXT", content);
  const auto lines = lines_read_by_reader("LONG.TXT");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], long_line);
  EXPECT_EQ(lines[2].size(), content.size() - long_line.size() - 8);
  EXPECT_EQ(lines[3], "z");
}

std::vector<std::string> lines_read(std::string_view dos_name, LongLine long_line) {
  TextLineReader reader(dos_name, long_line);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.read_line(line)) lines.emplace_back(line);
  return lines;
}

TEST(TextLineReader, SkipsOrCutsALineOfMoreThanTheLongestLengthWhateverItHolds) {
  TempDirectory directory;
  for (const std::size_t length : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                                   std::size_t{3 * 65536 + 7}}) {
    for (const char filler : {'x', '\0'}) {
      for (const std::string_view end : {"\r\n", "\r", "\n", "\x1A", ""}) {
        SCOPED_TRACE(std::to_string(length) + (filler ? " x" : " NUL") + " end " +
                     std::to_string(end.empty() ? -1 : end.back()));
        std::string line(length, filler);
        line[length / 2] = '\xFF';
        const bool last = end.empty() || end == "\x1A";
        write_file("L.TXT", "a\r\n" + line + std::string(end) + (last ? "" : "z"));
        std::vector<std::string> skipped = {"a"};
        if (length <= longest_text_line) skipped.push_back(line);
        std::vector<std::string> cut = {"a", line.substr(0, longest_text_line)};
        if (!last) {
          skipped.push_back("z");
          cut.push_back("z");
        }
        EXPECT_EQ(lines_read("L.TXT", LongLine::skip), skipped);
        EXPECT_EQ(lines_read("L.TXT", LongLine::cut), cut);
      }
    }
  }
}

TEST(TextLineReader, SkipsOneLongLineAfterAnotherAndKeepsTheLineEndOfEach) {
  TempDirectory directory;
  const std::string long_line(longest_text_line + 1, 'x');
  write_file("L.TXT", long_line + "\r" + long_line + "\r\n" + long_line + "\n\nb\r\n");
  EXPECT_EQ(lines_read("L.TXT", LongLine::skip), (std::vector<std::string>{"", "b"}));
}

TEST(TextLineReader, KeepsOtherControlCharactersInTheLine) {
  TempDirectory directory;
  const std::string tabs = "a\tb\x19\x1B\x1C\x01\tc\t\t\t\t\t\t\t\t\x19\x19\x19\x19\x19\x19\x19" "d";
  write_file("CTRL.TXT", tabs + "\r\n" + tabs + "\r" + tabs + "\n\t\x1A" + "after the mark");
  EXPECT_EQ(lines_read_by_reader("CTRL.TXT"), (std::vector<std::string>{tabs, tabs, tabs, "\t"}));
}

TEST(TextLineReader, ReportsAMissingFileAndADirectoryByName) {
  TempDirectory directory;
  std::filesystem::create_directory("SUB");
  testing::ScopedEnvironment unmapped("KORVANIX_DRIVE_Q", nullptr);
  const struct {
    const char* name;
    std::string_view error;
  } cases[] = {{"NOPE.TXT", error_name::file_not_found},
               {"SUB", error_name::path_file_access_error},
               {"NODIR\\X.TXT", error_name::file_not_found},
               {"Q:\\X.TXT", error_name::file_not_found}};
  for (const auto& c : cases) {
    try {
      TextLineReader reader(c.name, LongLine::skip);
      ADD_FAILURE() << c.name;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.name(), c.error);
      EXPECT_EQ(error.detail(), c.name);
    }
  }
}

TEST(ReplaceFileAtomically, KeepsExistingSpellingAndLeavesNoTemporaryFile) {
  TempDirectory directory;
  write_file("korvanix.cfg", "old");
  replace_file_atomically("KORVANIX.CFG", "new\r\n");
  EXPECT_EQ(read_file("korvanix.cfg"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(ReplaceFileAtomically, FailureInMissingDirectoryIsPathNotFound) {
  TempDirectory directory;
  try {
    replace_file_atomically("NODIR\\X.CFG", "x");
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), error_name::path_not_found);
  }
}

TEST(OutputFile, CreatingInMissingDirectoryIsPathNotFound) {
  TempDirectory directory;
  EXPECT_THROW(
      {
        try {
          OutputFile file(resolve_dos_name("NODIR\\X"), "NODIR\\X");
        } catch (const RunTimeError& error) {
          EXPECT_EQ(error.name(), error_name::path_not_found);
          throw;
        }
      },
      RunTimeError);
}

TEST(OutputFile, BytesBuiltInPlaceAndWrittenMixInOrderPastTheBuffer) {
  TempDirectory directory;
  const std::string long_piece(100 * 1024, 'L');
  std::string expected;
  {
    OutputFile file(resolve_dos_name("OUT.TXT"), "OUT.TXT", 16);
    for (const std::string_view piece : {std::string_view("abc"), std::string_view(long_piece),
                                         std::string_view("0123456789abcdefXYZ")}) {
      char* room = file.extend(piece.size());
      piece.copy(room, piece.size());
      file.write("|");
      expected += std::string(piece) + "|";
    }
    file.close();
  }
  EXPECT_EQ(read_file("OUT.TXT"), expected);
}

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
