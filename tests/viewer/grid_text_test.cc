#include "grid_text.h"

#include <gtest/gtest.h>

#include "ansi_screen.h"
#include "html_page.h"
#include "preview.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

const std::filesystem::path fixtures = KORVANIX_VIEWER_FIXTURES;

ScreenRows grid_of(const std::string& bytes) { return show_on_caller_screen({bytes}).grid(); }

TEST(TerminalText, WritesEachRowWithItsColoursAndEndsItInTheTerminalsOwn) {
  using enum BlinkShown;
  const struct {
    std::string bytes;
    BlinkShown blink_shown;
    std::string text;
  } cases[] = {
      {"", as_blink, ""},
      {"plain\r\n\r\n", as_blink, "plain\n\n"},
      {"ab   \r\n", as_blink, "ab\n"},
      {"\xC9\xCD\xBB\x01\x1B[31", as_blink, "╔═╗☺←[31\n"},
      {"\x1B[1;33;44m Hi \x1B[0m", as_blink, "\x1B[0;93;44m Hi \x1B[0m\n"},
      {"\x1B[31mred\x1B[0m grey", as_blink, "\x1B[0;31mred \x1B[0mgrey\n"},
      {"\x1B[32mgreen\r\n", as_blink, "\x1B[0;32mgreen\x1B[0m\n"},
      {"a\x1B[44m  \x1B[0m", as_blink, "a\x1B[0;44m  \x1B[0m\n"},
      {"\x1B[1;30mX\x1B[0;7mY", as_blink, "\x1B[0;90mX\x1B[0;30;47mY\x1B[0m\n"},
      {"\x1B[5;1;35mX", as_blink, "\x1B[0;95;5mX\x1B[0m\n"},
      {"\x1B[5;1;35mX", as_bright_background, "\x1B[0;95;100mX\x1B[0m\n"},
      {std::string(80, '=') + "\r\n", as_blink, std::string(80, '=') + "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal_text(grid_of(c.bytes), c.blink_shown), c.text)
        << ::testing::PrintToString(c.bytes);
  }
}

TEST(PlainText, WritesTheGlyphsWithoutColoursOrTrailingBlanks) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\x1B[44m  ab  \x1B[0m\r\n\r\nc\t", "  ab\n\nc\n"},
      {std::string("a\0b\xFF" "c\0\xFF ", 8), "a b\u00A0c\n"},
      {"\x01\x1B\x7F\r\n", "☺←⌂\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plain_text(grid_of(c.bytes)), c.text) << ::testing::PrintToString(c.bytes);
  }
}

// Art saved by an editor with cursor positioning, save and restore, moves and a line past column
// 80, as every output shows it: each text in its place on ten rows.
TEST(ViewerOutputs, ShowArtDrawnWithCursorMovesAsACallerSeesIt) {
  const CallerScreen screen = show_on_caller_screen(
      {"\x1B[2J\x1B[1;1H\x1B[44;1;33mTOP LEFT\x1B[0m\x1B[3;20H\x1B[31mAT 3,20\x1B[s"
       "\x1B[10;1HROW10\x1B[u<back\x1B[5;70HWRAPPING PAST EIGHTY COLUMNS\r\n"
       "\x1B[2Aup2\x1B[5Cright5\r\n"});
  const std::string gap(55, ' ');
  EXPECT_EQ(plain_text(screen.grid()),
            "TOP LEFT\n"
            "\n"
            "                   AT 3,20<back\n"
            "\n"
            "up2     right5" + gap + "WRAPPING PA\n"
            "ST EIGHTY COLUMNS\n"
            "\n\n\n"
            "ROW10\n");
  const std::string terminal =
      "\x1B[0;93;44mTOP LEFT\x1B[0m\n"
      "\n"
      "                   \x1B[0;31mAT 3,20<back\x1B[0m\n"
      "\n"
      "\x1B[0;31mup2     right5" + gap + "WRAPPING PA\x1B[0m\n"
      "\x1B[0;31mST EIGHTY COLUMNS\x1B[0m\n"
      "\n\n\n"
      "\x1B[0;31mROW10\x1B[0m\n";
  EXPECT_EQ(terminal_text(screen.grid(), BlinkShown::as_blink), terminal);
  EXPECT_EQ(terminal_text(screen.rows(), BlinkShown::as_blink), terminal + std::string(15, '\n'));
  const std::string page = render_html("ART", screen.grid(), BlinkShown::as_blink);
  EXPECT_NE(page.find("<pre>\n"
                      "<span class=\"f11 b4\">TOP LEFT</span>\n"
                      "\n"
                      "                   <span class=\"f1\">AT 3,20&lt;back</span>\n"
                      "\n"
                      "<span class=\"f1\">up2     right5" + gap + "WRAPPING PA</span>\n"
                      "<span class=\"f1\">ST EIGHTY COLUMNS</span>\n"
                      "\n\n\n"
                      "<span class=\"f1\">ROW10</span>\n"
                      "</pre>\n"),
            std::string::npos)
      << page;
}

// The demo board's main chart as korvanix made it (a pre-file that clears the screen, the logo,
// the table, the end mark) as plain text, checked by eye; its first line went off the caller's
// screen, and the text still holds it.
TEST(ViewerOutputs, ShowTheDemoChartAsPlainText) {
  const std::vector<std::string> chart = read_viewed_files({(fixtures / "KORVANIX.000").string()});
  EXPECT_EQ(plain_text(show_on_caller_screen(chart).grid()),
            testing::read_file(fixtures / "KORVANIX.000.txt"));
}

}  // namespace
}  // namespace korvanix
