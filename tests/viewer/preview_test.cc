#include "preview.h"

#include <gtest/gtest.h>

#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::read_file;
using testing::TempDirectory;
using testing::write_file;

const std::filesystem::path fixtures = KORVANIX_VIEWER_FIXTURES;

TEST(PreviewAnsi, ShowsBytesAsGlyphsPassesSequencesAndEndsLines) {
  const struct {
    std::string_view bytes;
    std::string_view preview;
  } cases[] = {
      {"", ""},
      {"plain\r\n", "plain\n"},
      {"\x01\x10\x11\x1E\x1F\x7F\r\n", "☺►◄▲▼⌂\n"},
      {"\xC9\xCD\xBB\r\n\xBA \xBA\r\n\xC8\xCD\xBC\r\n", "╔═╗\n║ ║\n╚═╝\n"},
      {std::string_view("a\0b\r\n", 5), "a b\n"},
      {"\x07\x08\x09\x0C", "•◘○♀\n"},
      {"\x1B[0;0;33m\xCD\x1B[0m\r\n", "\x1B[0;0;33m═\x1B[0m\n"},
      {"\x1B[2J\x1B[1;1H\x1B[?25l", "\x1B[2J\x1B[1;1H\x1B[?25l"},
      {"\x1B[31", "←[31\n"},
      {"\x1B" "c", "←c\n"},
      {"\x1B[3\x01m", "←[3☺m\n"},
      {"\x1B", "←\n"},
      {"lf\ncr\rcrlf\r\n\r\n", "lf\ncr\ncrlf\n\n"},
      {"\r\r\n", "\n\n"},
      {"last line", "last line\n"},
      {"art\r\n\x1B[0m", "art\n\x1B[0m"},
      {"chart\r\n\x1ASAUCE00\xC9", "chart\n"},
      {"\x1A\x1B[31mhidden", ""},
      {"cut\x1A", "cut\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preview_ansi(c.bytes), c.preview) << '"' << c.bytes << '"';
  }
}

TEST(PreviewFiles, ShowsFilesInTurnAndResetsTheColoursAtTheEnd) {
  TempDirectory directory;
  write_file("HEADER.ANS", "\x1B[1;31mHELLO\x1B[0m\r\n\x1ASAUCE00");
  write_file("KORVANIX.000", "\xC9\xCD\xBB");
  EXPECT_EQ(preview_files({"header.ans", "KORVANIX.000"}),
            "\x1B[1;31mHELLO\x1B[0m\n╔═╗\n\x1B[0m");
  EXPECT_EQ(preview_files({"KORVANIX.000"}), "╔═╗\n");
}

TEST(PreviewFiles, NamesTheFileThatCannotBeReadAndShowsNothing) {
  TempDirectory directory;
  write_file("KORVANIX.000", "chart\r\n");
  try {
    preview_files({"KORVANIX.000", "KORVANIX.007"});
    FAIL() << "a missing file was not reported";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), "File not found");
    EXPECT_EQ(error.detail(), "KORVANIX.007");
  }
  std::filesystem::create_directory("BOARD");
  EXPECT_THROW(preview_files({"BOARD"}), RunTimeError);
}

// The demo board's main chart as korvanix made it (pre-file with a clear-screen sequence, logo,
// an over-long name and file name widening their rows, the end mark) and its preview, checked
// by eye on a terminal.
TEST(PreviewFiles, ShowsTheDemoChartAsCheckedOnATerminal) {
  EXPECT_EQ(preview_files({(fixtures / "KORVANIX.000").string()}),
            read_file(fixtures / "KORVANIX.000.utf8"));
}

}  // namespace
}  // namespace korvanix
