#include "files/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/run_time_error.h"
#include "files/file_reading.h"
#include "support/error_of.h"
#include "support/temp_directory.h"
#include "text/text_lines.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::TempDirectory;
using testing::ThrownError;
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

std::vector<std::string> lines_read(std::string_view dos_name, LongLine long_line,
                                    std::size_t buffer_size = TextLineReader::default_buffer_size,
                                    ReadingAhead reading_ahead = ReadingAhead::no) {
  auto opened = open_regular_file(dos_name);
  TextLineReader reader(dos_name, std::move(std::get<platform::ReadableFile>(opened).file),
                        long_line, buffer_size, reading_ahead);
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
        for (const std::size_t buffer_size :
             {TextLineReader::default_buffer_size, std::size_t{4093}}) {
          for (const ReadingAhead ahead : {ReadingAhead::no, ReadingAhead::yes}) {
            EXPECT_EQ(lines_read("L.TXT", LongLine::skip, buffer_size, ahead), skipped)
                << buffer_size;
            EXPECT_EQ(lines_read("L.TXT", LongLine::cut, buffer_size, ahead), cut) << buffer_size;
          }
        }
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

// Before each line it gives, and at the end, the reader has counted the long lines it left out,
// so a caller can number every line of the file.
TEST(TextLineReader, CountsTheLongLinesItSkipsBeforeTheLineAfterThem) {
  TempDirectory directory;
  const std::string long_line(longest_text_line + 1, 'x');
  write_file("L.TXT", long_line + "\r\na\r\n" + long_line + "\n" + long_line + "\rb\r\n" + long_line);
  TextLineReader reader("L.TXT", LongLine::skip, 4093);
  std::vector<std::pair<std::string, std::uint64_t>> seen;
  std::string line;
  while (reader.read_line(line)) seen.emplace_back(line, reader.long_lines_skipped());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{{"a", 1}, {"b", 3}}));
  EXPECT_EQ(reader.long_lines_skipped(), 4u);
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
    EXPECT_EQ(error_of([&c] { TextLineReader reader(c.name, LongLine::skip); }),
              ThrownError(c.error, c.name));
  }
}

// A small buffer makes lines run across refills and puts a CR and its LF in two reads, as the
// default 64 KiB buffer does only now and then; the lines must be the same whatever its size,
// each with its place in the file, taken one at a time or all in the reader's own loop and read
// ahead.
TEST(TextLineReader, GivesTheSameLinesAndPlacesWhateverItsBufferSizeAndHowTheyAreTaken) {
  TempDirectory directory;
  std::string content;
  for (int length = 0; length < 40; ++length) {
    content += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
    content += length % 3 == 0 ? "\r\n" : length % 3 == 1 ? "\r" : "\n";
  }
  content += "\r\r\n\n" + std::string(300, 'L') + "\r\nlast";
  const std::string contents[] = {content, content.substr(0, content.size() - 4) + "\x1A" + "x\r\n",
                                  "a\r\x1A", "\r\n\r\n", "a\r\nb"};
  for (const std::string& text : contents) {
    write_file("L.TXT", text);
    const std::vector<std::string> expected = split_text_lines(text);
    for (const std::size_t buffer_size : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                          std::size_t{5}, std::size_t{16}, std::size_t{41},
                                          std::size_t{64}, std::size_t{65},
                                          TextLineReader::default_buffer_size}) {
      SCOPED_TRACE("buffer of " + std::to_string(buffer_size) + " bytes, text of " +
                   std::to_string(text.size()));
      TextLineReader reader("L.TXT", LongLine::skip, buffer_size);
      std::vector<std::string> lines;
      std::string_view line;
      std::uint64_t next_place = 0;
      while (reader.read_line(line)) {
        lines.emplace_back(line);
        EXPECT_GE(reader.line_offset(), next_place);
        EXPECT_EQ(text.compare(reader.line_offset(), line.size(), line), 0);
        next_place = reader.line_offset() + line.size() + 1;
      }
      EXPECT_EQ(lines, expected);

      // Read ahead, as collection reads the upload logs.
      auto opened = open_regular_file("L.TXT");
      TextLineReader looping("L.TXT", std::move(std::get<platform::ReadableFile>(opened).file),
                             LongLine::skip, buffer_size, ReadingAhead::yes);
      auto stop_only = [](const char* begin, const char* end) {
        return find_line_stop(begin, end);
      };
      std::vector<std::string> looped;
      looping.for_each_line(stop_only, [&](std::string_view each) {
        EXPECT_EQ(text.compare(looping.line_offset(), each.size(), each), 0);
        looped.emplace_back(each);
      });
      EXPECT_EQ(looped, expected);
    }
  }
}

}  // namespace
}  // namespace korvanix
