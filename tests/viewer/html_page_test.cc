#include "html_page.h"

#include <gtest/gtest.h>

#include "shown_in_memory.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

const std::filesystem::path fixtures = KORVANIX_VIEWER_FIXTURES;

std::string page_of(const std::vector<std::string>& contents, BlinkShown blink_shown) {
  return testing::viewer_output(
      testing::viewer_command_line(ViewerOutput::html, ViewerRows::drawn, blink_shown), contents);
}

// What the page's <pre> holds, without the line end after "<pre>" that HTML readers drop.
std::string pre_text(const std::string& page) {
  const std::size_t start = page.find("<pre>\n");
  const std::size_t end = page.rfind("</pre>");
  if (start == std::string::npos || end == std::string::npos) return "no <pre> in: " + page;
  return page.substr(start + 6, end - start - 6);
}

TEST(HtmlPage, ShowsEachRunOfEqualColoursInASpanThatClosesAtTheRowsEnd) {
  using enum BlinkShown;
  const struct {
    std::vector<std::string> contents;
    BlinkShown blink_shown;
    std::string pre;
  } cases[] = {
      {{""}, as_blink, ""},
      {{"plain\r\n"}, as_blink, "plain\n"},
      {{"\r\nafter an empty line\r\n"}, as_blink, "\nafter an empty line\n"},
      {{"\xC9\xCD\xBB\x01\x10\x7F"}, as_blink, "╔═╗☺►⌂\n"},
      {{std::string("a\0b", 3)}, as_blink, "a b\n"},
      {{"<b>&amp;\"'</b>"}, as_blink, "&lt;b&gt;&amp;amp;\"'&lt;/b&gt;\n"},
      {{"\x1B[0;0;33m\xCD\xCD\x1B[1;32mtime\x1B[0m."}, as_blink,
       "<span class=\"f3\">══</span><span class=\"f10\">time</span>.\n"},
      {{"\x1B[1;33;44m Hi \x1B[0m\r\n"}, as_blink, "<span class=\"f11 b4\"> Hi </span>\n"},
      {{"\x1B[44mblue\r\nstill\x1B[0m\r\n"}, as_blink,
       "<span class=\"b4\">blue</span>\n<span class=\"b4\">still</span>\n"},
      {{"\x1B[31m\x1B[0mgrey\x1B[31m"}, as_blink, "grey\n"},
      {{"\x1B[32mA\x1B[32mB"}, as_blink, "<span class=\"f2\">AB</span>\n"},
      // A blank's foreground cannot be seen, so it joins the run before it.
      {{"\x1B[31mA \x1B[32m B"}, as_blink, "<span class=\"f1\">A  </span><span class=\"f2\">B</span>\n"},
      {{"ab   \x1B[44m  \x1B[0m   "}, as_blink, "ab   <span class=\"b4\">  </span>\n"},
      {{"\x1B[2J\x1B[1;1H\x1B[?25lclear"}, as_blink, "clear\n"},
      {{"a\x1B[3Cb\x1B[Cc\x1B[0Cd"}, as_blink, "a   b c d\n"},
      {{"\x1B[44mx\x1B[2Cy"}, as_blink,
       "<span class=\"b4\">x</span>  <span class=\"b4\">y</span>\n"},
      {{std::string(78, '-') + "\x1B[999Cend"}, as_blink, std::string(78, '-') + " e\nnd\n"},
      {{"\x1B[31", "\x1B"}, as_blink, "←[31←\n"},
      {{"chart\r\n\x1ASAUCE00\x1B[31m<"}, as_blink, "chart\n"},
      {{"\x1B[35mHEAD\r\n", "CHART\x1B[0m\r\n"}, as_blink,
       "<span class=\"f5\">HEAD</span>\n<span class=\"f5\">CHART</span>\n"},
      {{"one", "two"}, as_blink, "onetwo\n"},
      // Blink blinks, or, in iCE colours, brightens the background.
      {{"\x1B[5;31mA\x1B[44mB"}, as_blink,
       "<span class=\"f1 blink\">A</span><span class=\"f1 b4 blink\">B</span>\n"},
      {{"\x1B[5;31mA\x1B[44mB\x1B[5m  "}, as_bright_background,
       "<span class=\"f1 b8\">A</span><span class=\"f1 b12\">B  </span>\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pre_text(page_of(c.contents, c.blink_shown)), c.pre)
        << ::testing::PrintToString(c.contents);
  }
}

// The whole page of a small chart, looked at in a browser: the head, the style sheet with every
// class and the blink that stops for reduced motion, the title escaped, the chart in its colours
// on black.
TEST(HtmlPage, IsOneSelfContainedPage) {
  const std::vector<std::string> chart = {"\x1B[0;0;33m\xC9\xCD\xBB\x1B[0m\r\n"
                                          "\x1B[1;36mJuno \x1B[5mPike\x1B[0m\r\n\x1ASAUCE"};
  EXPECT_EQ(testing::viewer_output(testing::viewer_command_line(ViewerOutput::html, ViewerRows::drawn,
                                                              BlinkShown::as_blink,
                                                              "KORVANIX.000 <&>"),
                                 chart),
            testing::read_file(fixtures / "small-chart.html"));
}

}  // namespace
}  // namespace korvanix
