// A caller's screen after any bytes: the screen stays 25 rows with the cursor on it, the rows
// drawn are the scroll-back (as it is handed on) and the screen's top rows; the terminal text
// that korvaview writes for them, read back (glyphs from UTF-8, colours from its sequences),
// gives each cell's glyph and shown colours (a blank's background only), in iCE colours too; the
// plain text is the glyphs, each row without its trailing blanks, and holds no byte below 0x20
// but the line end. So every output is a function of the rows, and all rows are 80 cells wide in
// each. Read through a small window (its size taken from the input's length), the bytes give the
// same grid, screen and cursor, and --raw passes the same bytes on.
#include <string>
#include <string_view>
#include <vector>

#include "shown_cells.h"
#include "shown_in_memory.h"

namespace {

using korvanix::BlinkShown;
using korvanix::ScreenRow;
using korvanix::ScreenRows;
using korvanix::ShownColours;
using korvanix::ViewerOutput;
using korvanix::ViewerRows;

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

// korvaview's output of `file` in the form `output` for `rows` and `blink_shown`.
std::string output_of(const std::string& file, ViewerOutput output, ViewerRows rows,
                      BlinkShown blink_shown) {
  return korvanix::testing::viewer_output(
      korvanix::testing::viewer_command_line(output, rows, blink_shown), {file});
}

void check_terminal_text(const ScreenRows& rows, const std::string& text, BlinkShown blink_shown) {
  check_shown_cells(rows, read_terminal_text(text), blink_shown);
}

bool shows_blank(const korvanix::Cell& cell) {
  const char32_t glyph = korvanix::cp437_to_unicode(static_cast<unsigned char>(cell.byte));
  return glyph == U' ' || glyph == U'\u00A0';
}

void check_plain_text(const ScreenRows& rows, const std::string& text) {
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
  FUZZ_CHECK(text == expected);
  for (const char byte : text) {
    FUZZ_CHECK(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n');
    FUZZ_CHECK(byte != '\x7F');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const korvanix::testing::RecordingTerminal terminal({file});
  const korvanix::CallerScreen& screen = terminal.screen();
  FUZZ_CHECK(screen.cursor_row() >= 1 && screen.cursor_row() <= korvanix::caller_screen_rows);
  FUZZ_CHECK(screen.cursor_column() >= 1 &&
             screen.cursor_column() <= korvanix::caller_screen_columns + 1);
  FUZZ_CHECK(screen.drawn_rows() >= 0 && screen.drawn_rows() <= korvanix::caller_screen_rows);
  const ScreenRows grid = terminal.grid();
  const ScreenRows rows = screen.rows();
  const std::size_t scroll_back = terminal.scroll_back().size();
  FUZZ_CHECK(rows.size() == static_cast<std::size_t>(korvanix::caller_screen_rows));
  FUZZ_CHECK(grid.size() == scroll_back + static_cast<std::size_t>(screen.drawn_rows()));
  for (std::size_t r = 0; r < static_cast<std::size_t>(screen.drawn_rows()); ++r) {
    FUZZ_CHECK(grid[scroll_back + r] == rows[r]);
  }
  for (const auto& [shown, which] : {std::pair{&grid, ViewerRows::drawn}, {&rows, ViewerRows::screen}}) {
    for (const BlinkShown blink_shown : {BlinkShown::as_blink, BlinkShown::as_bright_background}) {
      check_terminal_text(*shown, output_of(file, ViewerOutput::terminal, which, blink_shown),
                          blink_shown);
    }
    check_plain_text(*shown, output_of(file, ViewerOutput::text, which, BlinkShown::as_blink));
  }
  // Through a small window, the same grid, screen and cursor, and the same bytes passed on.
  const std::size_t window = 2 + size % 31;
  const korvanix::testing::RecordingTerminal small_window({file}, window);
  FUZZ_CHECK(small_window.grid() == grid);
  FUZZ_CHECK(small_window.screen().rows() == rows);
  FUZZ_CHECK(small_window.screen().cursor_row() == screen.cursor_row());
  FUZZ_CHECK(small_window.screen().cursor_column() == screen.cursor_column());
  const korvanix::ViewerCommandLine raw = korvanix::testing::viewer_command_line(ViewerOutput::raw);
  FUZZ_CHECK(korvanix::testing::viewer_output(raw, {file}, window) ==
             korvanix::testing::viewer_output(raw, {file}));
  return 0;
}
