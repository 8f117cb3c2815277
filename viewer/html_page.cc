#include "html_page.h"

#include <array>

#include "grid_text.h"
#include "text/cp437.h"

namespace korvanix {
namespace {

// The sixteen colours of the PC screen (VGA), in the order of ShownColours' numbers.
constexpr std::array<std::string_view, 16> palette = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};

constexpr std::string_view page_start =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>";

constexpr std::string_view font_stack =
    "\"DejaVu Sans Mono\", \"Liberation Mono\", Menlo, Consolas, \"Courier New\", monospace";

// Blinking text shows its glyphs for the first half of each second and only its background for
// the second half.
constexpr std::string_view blink_style =
    ".blink { animation: blink 1s step-end infinite; }\n"
    "@keyframes blink { 50% { color: transparent; } }\n"
    "@media (prefers-reduced-motion: reduce) { .blink { animation: none; } }\n";

// The glyph of a code page 437 byte as UTF-8, with the characters that HTML gives a meaning
// escaped.
void append_glyph(std::string& page, char byte) {
  switch (byte) {
    case '&':
      page += "&amp;";
      return;
    case '<':
      page += "&lt;";
      return;
    case '>':
      page += "&gt;";
      return;
    default:
      page += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(byte)));
  }
}

// Each row is as tall as the font makes its lines (line-height: normal): its ascent and descent,
// each rounded to whole pixels, so the backgrounds of one row meet those of the next. DejaVu Sans
// Mono's box-drawing glyphs reach 0.25 em below the baseline and 0.938 em above it, a little more
// than its ascent and descent: at 16 px, the browsers' default, rows and glyphs are both 19 px
// tall, and the box lines of one row meet those of the next exactly, as on the PC screen, on a
// screen of twice the density too (tests/viewer/korvaview_box_lines_test.sh measures it in
// Chromium). At some other sizes the rounding leaves them a fraction of a pixel apart.
std::string style_sheet() {
  std::string sheet = "<style>\nhtml, body { margin: 0; background: #000000; }\n";
  sheet += "pre { margin: 0; padding: 1em; color: " + std::string(palette[light_grey]) +
           "; background: #000000; font-family: " + std::string(font_stack) +
           "; line-height: normal; }\n";
  for (std::size_t i = 0; i < palette.size(); ++i) {
    sheet += ".f" + std::to_string(i) + " { color: " + std::string(palette[i]) + "; }\n";
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    sheet += ".b" + std::to_string(i) + " { background: " + std::string(palette[i]) + "; }\n";
  }
  return sheet + std::string(blink_style) + "</style>\n";
}

std::string span_start(const ShownColours& colours) {
  std::string classes;
  const auto add = [&classes](const std::string& name) {
    classes += (classes.empty() ? "" : " ") + name;
  };
  if (colours.foreground != light_grey) add("f" + std::to_string(colours.foreground));
  if (colours.background != black) add("b" + std::to_string(colours.background));
  if (colours.blink) add("blink");
  return "<span class=\"" + classes + "\">";
}

}  // namespace

std::string html_page_start(std::string_view title) {
  std::string page(page_start);
  for (const char byte : title) append_glyph(page, byte);
  page += "</title>\n";
  page += style_sheet();
  // The line end right after <pre> is dropped by every HTML reader, so a first empty row is kept.
  page += "</head>\n<body>\n<pre>\n";
  return page;
}

void append_html_row(std::string& page, const ScreenRow& row, BlinkShown blink_shown) {
  const std::size_t length = shown_length(row, blink_shown);
  ShownColours run;
  for (std::size_t column = 0; column < length; ++column) {
    const ShownColours colours = shown_colours(row[column].style, blink_shown);
    const bool joins = column > 0 && (colours == run || (is_blank_glyph(row[column].byte) &&
                                                          colours.background == run.background));
    if (!joins) {
      if (column > 0 && run != ShownColours{}) page += "</span>";
      run = colours;
      if (run != ShownColours{}) page += span_start(run);
    }
    append_glyph(page, row[column].byte);
  }
  if (length > 0 && run != ShownColours{}) page += "</span>";
  page += '\n';
}

}  // namespace korvanix
