#pragma once
// A DOS caller's 80x25 screen, as plain data: cells of a code page 437 byte and a CellStyle, and
// the cursor. The rows that go up off the screen or are cleared away go into the scroll-back,
// where nothing changes them any more: they are handed on as they leave and not kept. The grid of
// the rows drawn (the scroll-back, then the screen's drawn rows) is what the page and the text
// show.

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "text_style.h"

namespace korvanix {

inline constexpr int caller_screen_rows = 25;
inline constexpr int caller_screen_columns = 80;

struct Cell {
  char byte = ' ';
  CellStyle style;
  bool operator==(const Cell&) const = default;
};

using ScreenRow = std::array<Cell, caller_screen_columns>;
using ScreenRows = std::vector<ScreenRow>;

// Takes each row that goes into the scroll-back, as it goes.
using RowSink = std::function<void(const ScreenRow& row)>;

// What an erase reaches, as parameters 0, 1 and 2 of ESC "[J" and ESC "[K" choose: from the
// cursor to the end, from the start to the cursor (the cursor's cell included), or all.
enum class EraseRange { to_end, from_start, all };

// The screen as a caller's terminal keeps it; rows and columns count from 1, and every move stops
// at the screen's edges. Cells that are erased or scrolled in are blanks in the `fill` style
// given, as a terminal erases in the current colours.
class CallerScreen {
 public:
  // A blank screen whose rows that scroll off the top or are cleared away go to `scroll_back`,
  // oldest first; with none, they are dropped.
  explicit CallerScreen(RowSink scroll_back = {});

  // The 25 rows on the screen now.
  ScreenRows rows() const { return {rows_.begin(), rows_.end()}; }
  // The top rows of the screen that were drawn: written to, or left by a line feed. Moving the
  // cursor or erasing draws nothing, so rows that were only passed over stay out of the grid.
  int drawn_rows() const { return drawn_rows_; }
  int cursor_row() const { return row_; }
  // 1 to 80, or 81 once a byte was written in column 80: the cursor stays on that row, so a line
  // end (CR LF) adds no blank row, and the next byte written goes to column 1 of the next row.
  int cursor_column() const { return column_; }

  // Writes `byte` at the cursor in `style` and moves the cursor right; at column 81 the line is
  // ended first (a scroll fills in `style`).
  void write(char byte, const CellStyle& style);
  void carriage_return() { column_ = 1; }
  // One row down, the column kept; on the bottom row the screen scrolls up one row and its top
  // row goes into the scroll-back.
  void line_feed(const CellStyle& fill);
  // One column left (81 goes to 80).
  void backspace() { column_ = std::max(1, column_ - 1); }
  // Right to the next tab stop (columns 9, 17, ...), at most to column 80; the cursor at column
  // 80 or 81 stays.
  void tab();
  // The cursor moves that put it back on the screen: row and column clamped to 1-25 and 1-80.
  void move_to(int row, int column);
  void move_up(int rows) { move_to(row_ - rows, column_); }
  void move_down(int rows) { move_to(row_ + rows, column_); }
  void move_right(int columns) { move_to(row_, column_ + columns); }
  void move_left(int columns) { move_to(row_, column_ - columns); }
  void save_cursor();
  void restore_cursor() { move_to(saved_row_, saved_column_); }
  void erase_in_line(EraseRange range, const CellStyle& fill);
  // EraseRange::all starts a new, empty screen below all that was drawn: the drawn rows go into
  // the scroll-back, as in a terminal's history, and the cursor goes to row 1, column 1.
  void erase_in_display(EraseRange range, const CellStyle& fill);

 private:
  void erase_cells(ScreenRow& row, int first_column, int last_column, const CellStyle& fill);
  void mark_drawn() { drawn_rows_ = std::max(drawn_rows_, row_); }

  RowSink scroll_back_;
  std::array<ScreenRow, caller_screen_rows> rows_;
  int drawn_rows_ = 0;
  int row_ = 1;
  int column_ = 1;
  int saved_row_ = 1;
  int saved_column_ = 1;
};

}  // namespace korvanix
