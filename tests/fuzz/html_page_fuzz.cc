// The web page of any file: the input's first line is the title, the rest the file. The page is
// UTF-8 without control characters but line ends; in its <pre> every "<" opens or closes a span
// of known classes, spans are never nested and end before each line end, every "&" is an entity;
// and read back (the glyphs from UTF-8 and the entities, the colours from the spans' classes) it
// shows every cell of the rows drawn (the scroll-back as it is handed on, then the screen's drawn
// rows), in its glyph and colours, in iCE colours too.
#include <string>
#include <string_view>

#include "shown_cells.h"
#include "shown_in_memory.h"

namespace {

constexpr std::string_view pre_start = "<pre>\n";
constexpr std::string_view pre_end = "</pre>\n</body>\n</html>\n";

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0           ? 3
                             : lead >= 0xF0 && lead < 0xF5           ? 4
                                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void check_utf8_without_controls(std::string_view page) {
  std::size_t i = 0;
  while (i < page.size()) {
    const std::size_t length = utf8_length(page.substr(i));
    FUZZ_CHECK(length > 0);
    const auto byte = static_cast<unsigned char>(page[i]);
    FUZZ_CHECK(byte >= 0x20 || byte == '\n');
    FUZZ_CHECK(byte != 0x7F);
    i += length;
  }
}

// The colour number of a class "fN" or "bN" with its letter, N 0-15 without a leading 0.
int colour_number(std::string_view name, char letter) {
  FUZZ_CHECK(name.size() >= 2 && name.size() <= 3 && name[0] == letter);
  const std::string_view number = name.substr(1);
  FUZZ_CHECK(number.size() == 1 || number[0] == '1');
  int value = 0;
  for (const char digit : number) {
    FUZZ_CHECK(digit >= '0' && digit <= '9');
    value = value * 10 + (digit - '0');
  }
  FUZZ_CHECK(value <= 15);
  return value;
}

// The colours of a span's opening tag at the start of `text`, and the tag's length: its classes
// are fN (not light grey), bN (not black) and blink, in that order, one of them at least.
korvanix::ShownColours span_colours(std::string_view text, std::size_t& length) {
  constexpr std::string_view open = "<span class=\"";
  FUZZ_CHECK(text.starts_with(open));
  const std::size_t end = text.find("\">");
  FUZZ_CHECK(end != std::string_view::npos);
  length = end + 2;
  std::string_view classes = text.substr(open.size(), end - open.size());
  korvanix::ShownColours colours;
  const auto next = [&classes] {
    const std::size_t blank = classes.find(' ');
    const std::string_view name = classes.substr(0, blank);
    classes = blank == std::string_view::npos ? "" : classes.substr(blank + 1);
    return name;
  };
  if (classes.starts_with('f')) colours.foreground = colour_number(next(), 'f');
  if (classes.starts_with('b') && !classes.starts_with("blink")) {
    colours.background = colour_number(next(), 'b');
  }
  if (classes == "blink") colours.blink = next() == "blink";
  FUZZ_CHECK(classes.empty());
  FUZZ_CHECK(colours != korvanix::ShownColours{});
  FUZZ_CHECK(colours.foreground != korvanix::light_grey || colours.background != korvanix::black ||
             colours.blink);
  return colours;
}

// The cells of the <pre>, checked tag by tag and entity by entity.
ShownCells pre_cells(std::string_view pre) {
  ShownCells rows(1);
  korvanix::ShownColours colours;
  bool in_span = false;
  korvanix::Utf8Decoder decoder;
  std::size_t i = 0;
  while (i < pre.size()) {
    const std::string_view rest = pre.substr(i);
    if (rest.starts_with("</span>")) {
      FUZZ_CHECK(in_span);
      in_span = false;
      colours = {};
      i += 7;
    } else if (rest[0] == '<') {
      FUZZ_CHECK(!in_span);
      in_span = true;
      std::size_t length = 0;
      colours = span_colours(rest, length);
      i += length;
    } else if (rest[0] == '&') {
      const std::string_view entities[] = {"&amp;", "&lt;", "&gt;"};
      const char32_t characters[] = {U'&', U'<', U'>'};
      bool known = false;
      for (std::size_t e = 0; e < 3 && !known; ++e) {
        if (rest.starts_with(entities[e])) {
          rows.back().push_back({characters[e], colours});
          i += entities[e].size();
          known = true;
        }
      }
      FUZZ_CHECK(known);
    } else if (rest[0] == '\n') {
      FUZZ_CHECK(!in_span);
      rows.emplace_back();
      ++i;
    } else {
      FUZZ_CHECK(rest[0] != '>');
      for (const char32_t glyph : decoder.take(static_cast<unsigned char>(rest[0]))) {
        FUZZ_CHECK(glyph != U'&' && glyph != U'<');
        rows.back().push_back({glyph, colours});
      }
      ++i;
    }
  }
  FUZZ_CHECK(!in_span);
  FUZZ_CHECK(rows.back().empty());
  rows.pop_back();
  return rows;
}

void check_page(std::string_view title, const std::string& file, const korvanix::ScreenRows& rows,
                korvanix::BlinkShown blink_shown) {
  const korvanix::ViewerCommandLine command_line = korvanix::testing::viewer_command_line(
      korvanix::ViewerOutput::html, korvanix::ViewerRows::drawn, blink_shown, std::string(title));
  const std::string page = korvanix::testing::viewer_output(command_line, {file});
  check_utf8_without_controls(page);
  const std::size_t start = page.find(pre_start);
  FUZZ_CHECK(start != std::string::npos);
  FUZZ_CHECK(page.ends_with(pre_end));
  FUZZ_CHECK(page.find("</title>") < start);
  FUZZ_CHECK(page.find('<', page.find("<title>") + 7) == page.find("</title>"));
  const std::string_view pre =
      std::string_view(page).substr(start + pre_start.size(),
                                    page.size() - pre_end.size() - start - pre_start.size());
  check_shown_cells(rows, pre_cells(pre), blink_shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view title = input.substr(0, line_end);
  const std::string file(line_end == std::string_view::npos ? "" : input.substr(line_end + 1));
  const korvanix::ScreenRows rows = korvanix::testing::RecordingTerminal({file}).grid();
  check_page(title, file, rows, korvanix::BlinkShown::as_blink);
  check_page(title, file, rows, korvanix::BlinkShown::as_bright_background);
  return 0;
}
