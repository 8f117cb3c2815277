// A caller's screen after any bytes: the screen stays 25 rows with the cursor on it, the rows
// drawn are the scroll-back and the screen's top rows; the terminal text of the rows, read back
// (glyphs from UTF-8, colours from its sequences), gives each cell's glyph and shown colours
// (a blank's background only), in iCE colours too; the plain text is the glyphs, each row without
// its trailing blanks, and holds no byte below 0x20 but the line end. So every output is a
// function of the rows, and all rows are 80 cells wide in each.
#include <string>
#include <string_view>
#include <vector>

#include "ansi_screen.h"
#include "shown_cells.h"

namespace {

using korvanix::ScreenRow;
using korvanix::ScreenRows;
using korvanix::ShownColours;

// The colours after the codes of one sequence, always written from a reset.
ShownColours read_sequence(std::string_view codes) {
  FUZZ_CHECK(codes.starts_with("0"));
  ShownColours colours;
  std::size_t start = 0;
  while (start < codes.size()) {
    const std::size_t end = std::min(codes.find(';', start), codes.size());
    const int code = std::stoi(std::string(codes.substr(start, end - start)));
    if (code >= 30 && code <= 37) colours.foreground = code - 30;
    if (code >= 90 && code <= 97) colours.foreground = code - 90 + korvanix::bright_colours;
    if (code >= 40 && code <= 47) colours.background = code - 40;
    if (code >= 100 && code <= 107) colours.background = code - 100 + korvanix::bright_colours;
    if (code == 5) colours.blink = true;
    FUZZ_CHECK(code == 0 || code == 5 || (code >= 30 && code <= 47) || (code >= 90 && code <= 107));
    start = end + 1;
  }
  return colours;
}

// The rows of terminal text, each cell with the colours set before it; every row ends in the
// terminal's own colours.
ShownCells read_terminal_text(std::string_view text) {
  ShownCells rows(1);
  ShownColours colours;
  korvanix::Utf8Decoder decoder;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\x1B') {
      FUZZ_CHECK(text.substr(i, 2) == "\x1B[");
      const std::size_t end = text.find('m', i);
      FUZZ_CHECK(end != std::string_view::npos);
      colours = read_sequence(text.substr(i + 2, end - i - 2));
      i = end + 1;
      continue;
    }
    if (text[i] == '\n') {
      FUZZ_CHECK(colours == ShownColours{});
      rows.emplace_back();
    } else {
      for (const char32_t glyph : decoder.take(static_cast<unsigned char>(text[i]))) {
        FUZZ_CHECK(glyph != korvanix::replacement_character);
        rows.back().push_back({glyph, colours});
      }
    }
    ++i;
  }
  FUZZ_CHECK(rows.back().empty());
  rows.pop_back();
  return rows;
}

void check_terminal_text(const ScreenRows& rows, korvanix::BlinkShown blink_shown) {
  check_shown_cells(rows, read_terminal_text(korvanix::terminal_text(rows, blink_shown)),
                    blink_shown);
}

bool shows_blank(const korvanix::Cell& cell) {
  const char32_t glyph = korvanix::cp437_to_unicode(static_cast<unsigned char>(cell.byte));
  return glyph == U' ' || glyph == U'\u00A0';
}

void check_plain_text(const ScreenRows& rows) {
  std::string expected;
  for (const ScreenRow& row : rows) {
    std::size_t length = row.size();
    while (length > 0 && shows_blank(row[length - 1])) --length;
    for (std::size_t column = 0; column < length; ++column) {
      expected += korvanix::utf8_encode(
          korvanix::cp437_to_unicode(static_cast<unsigned char>(row[column].byte)));
    }
    expected += '\n';
  }
  const std::string text = korvanix::plain_text(rows);
  FUZZ_CHECK(text == expected);
  for (const char byte : text) {
    FUZZ_CHECK(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n');
    FUZZ_CHECK(byte != '\x7F');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const korvanix::CallerScreen screen = korvanix::show_on_caller_screen({file});
  FUZZ_CHECK(screen.cursor_row() >= 1 && screen.cursor_row() <= korvanix::caller_screen_rows);
  FUZZ_CHECK(screen.cursor_column() >= 1 &&
             screen.cursor_column() <= korvanix::caller_screen_columns + 1);
  FUZZ_CHECK(screen.drawn_rows() >= 0 && screen.drawn_rows() <= korvanix::caller_screen_rows);
  const ScreenRows grid = screen.grid();
  const ScreenRows rows = screen.rows();
  FUZZ_CHECK(rows.size() == static_cast<std::size_t>(korvanix::caller_screen_rows));
  FUZZ_CHECK(grid.size() == screen.scroll_back().size() + static_cast<std::size_t>(screen.drawn_rows()));
  for (std::size_t r = 0; r < static_cast<std::size_t>(screen.drawn_rows()); ++r) {
    FUZZ_CHECK(grid[screen.scroll_back().size() + r] == rows[r]);
  }
  for (const ScreenRows* shown : {&grid, &rows}) {
    check_terminal_text(*shown, korvanix::BlinkShown::as_blink);
    check_terminal_text(*shown, korvanix::BlinkShown::as_bright_background);
    check_plain_text(*shown);
  }
  return 0;
}
