#include "html_page.h"

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace korvanix {
namespace {

const std::filesystem::path fixtures = KORVANIX_VIEWER_FIXTURES;

// What the page's <pre> holds, without the line end after "<pre>" that HTML readers drop.
std::string pre_text(const std::string& page) {
  const std::size_t start = page.find("<pre>\n");
  const std::size_t end = page.rfind("</pre>");
  if (start == std::string::npos || end == std::string::npos) return "no <pre> in: " + page;
  return page.substr(start + 6, end - start - 6);
}

TEST(HtmlPage, ShowsGlyphsInColourSpansThatCloseAtEveryLineEnd) {
  const struct {
    std::vector<std::string> contents;
    std::string pre;
  } cases[] = {
      {{""}, ""},
      {{"plain\r\n"}, "plain\n"},
      {{"\r\nafter an empty line\r\n"}, "\nafter an empty line\n"},
      {{"\xC9\xCD\xBB\x01\x10\x7F"}, "╔═╗☺►⌂\n"},
      {{std::string("a\0b", 3)}, "a b\n"},
      {{"<b>&amp;\"'</b>"}, "&lt;b&gt;&amp;amp;\"'&lt;/b&gt;\n"},
      {{"\x1B[0;0;33m\xCD\xCD\x1B[1;32mtime\x1B[0m."},
       "<span class=\"f3\">══</span><span class=\"f10\">time</span>.\n"},
      {{"\x1B[1;33;44m Hi \x1B[0m\r\n"}, "<span class=\"f11 b4\"> Hi </span>\n"},
      {{"\x1B[44mblue\r\nstill\x1B[0m\r\n"},
       "<span class=\"b4\">blue</span>\n<span class=\"b4\">still</span>\n"},
      {{"\x1B[31m\x1B[0mgrey\x1B[31m"}, "grey\n"},
      {{"\x1B[32mA\x1B[32mB"}, "<span class=\"f2\">AB</span>\n"},
      {{"\x1B[2J\x1B[1;1H\x1B[?25lclear"}, "clear\n"},
      {{"a\x1B[3Cb\x1B[Cc\x1B[0Cd"}, "a   b c d\n"},
      {{"\x1B[44mx\x1B[2Cy"}, "<span class=\"b4\">x</span>  <span class=\"b4\">y</span>\n"},
      {{std::string(78, '-') + "\x1B[999Cend"}, std::string(78, '-') + "  end\n"},
      {{"\x1B[31", "\x1B"}, "←[31\n←\n"},
      {{"chart\r\n\x1ASAUCE00\x1B[31m<"}, "chart\n"},
      {{"\x1B[35mHEAD\r\n", "CHART\x1B[0m\r\n"},
       "<span class=\"f5\">HEAD</span>\n<span class=\"f5\">CHART</span>\n"},
      {{"one", "two"}, "one\ntwo\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pre_text(render_html("T", c.contents)), c.pre)
        << ::testing::PrintToString(c.contents);
  }
}

// The whole page of a small chart, looked at in a browser: the head, the style sheet with every
// class, the title escaped, the chart in its colours on black.
TEST(HtmlPage, IsOneSelfContainedPage) {
  const std::string page =
      render_html("KORVANIX.000 <&>", {"\x1B[0;0;33m\xC9\xCD\xBB\x1B[0m\r\n"
                                       "\x1B[1;36mJuno Pike\x1B[0m\r\n\x1ASAUCE"});
  EXPECT_EQ(page, testing::read_file(fixtures / "small-chart.html"));
}

}  // namespace
}  // namespace korvanix
