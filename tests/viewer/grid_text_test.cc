#include "grid_text.h"

#include <gtest/gtest.h>

#include "shown_in_memory.h"

namespace korvanix {
namespace {

using testing::viewer_command_line;
using testing::viewer_output;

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
    EXPECT_EQ(viewer_output(viewer_command_line(ViewerOutput::terminal, ViewerRows::drawn,
                                                c.blink_shown),
                            {c.bytes}),
              c.text)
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
    EXPECT_EQ(viewer_output(viewer_command_line(ViewerOutput::text), {c.bytes}), c.text)
        << ::testing::PrintToString(c.bytes);
  }
}

// Art saved by an editor with cursor positioning, save and restore, moves and a line past column
// 80, as every output shows it: each text in its place on ten rows.
TEST(ViewerOutputs, ShowArtDrawnWithCursorMovesAsACallerSeesIt) {
  const std::vector<std::string> art = {
      "\x1B[2J\x1B[1;1H\x1B[44;1;33mTOP LEFT\x1B[0m\x1B[3;20H\x1B[31mAT 3,20\x1B[s"
       "\x1B[10;1HROW10\x1B[u<back\x1B[5;70HWRAPPING PAST EIGHTY COLUMNS\r\n"
       "\x1B[2Aup2\x1B[5Cright5\r\n"};
  const std::string gap(55, ' ');
  EXPECT_EQ(viewer_output(viewer_command_line(ViewerOutput::text), art),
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
  EXPECT_EQ(viewer_output(viewer_command_line(ViewerOutput::terminal), art), terminal);
  EXPECT_EQ(viewer_output(viewer_command_line(ViewerOutput::terminal, ViewerRows::screen), art),
            terminal + std::string(15, '\n'));
  const std::string page = viewer_output(viewer_command_line(ViewerOutput::html), art);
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

}  // namespace
}  // namespace korvanix
