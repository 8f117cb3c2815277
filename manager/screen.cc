/*
 * Holds the cells and the cursor that each writing call moves. Text enters byte by byte through
 * write_text; line_end starts a new row and scrolls once the cursor has reached row 24 or 25. Rows
 * and columns count from 1, the cells from 0.
 */
#include "screen.h"

#include "base/run_time_error.h"

namespace korvanix {

namespace {

const std::string blank_row(screen_columns, ' ');

}  // namespace

Screen::Screen() { clear(); }

std::string Screen::row_text(int row) const { return cells_.at(static_cast<std::size_t>(row - 1)); }

void Screen::clear() {
  cells_.fill(blank_row);
  row_ = 1;
  column_ = 1;
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) {
    throw RunTimeError(error_name::illegal_function_call);
  }
  row_ = row;
  column_ = column;
}

void Screen::write_text(std::string_view bytes) {
  for (const char byte : bytes) {
    if (column_ > screen_columns) line_end();
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = byte;
    ++column_;
  }
}

void Screen::write_item(std::string_view bytes) {
  // Column 81 leaves 0 columns, so the subtraction never goes below zero.
  const auto columns_left = static_cast<std::size_t>(screen_columns + 1 - column_);
  if (column_ != 1 && bytes.size() > columns_left) line_end();
  write_text(bytes);
}

void Screen::line_end() {
  column_ = 1;
  if (row_ < scrolling_rows) {
    ++row_;
    return;
  }
  // From row 25 too the cursor lands on row 24, and row 25 keeps its text.
  scroll_up();
  row_ = scrolling_rows;
}

void Screen::zone_advance() {
  const int used = column_ - 1;
  const int step = print_zone_width - used % print_zone_width;
  // With 42 columns used, 38 >= 28 moves to column 57; with 56 used, 24 < 28 ends the line.
  if (screen_columns - used >= step + print_zone_width) {
    column_ += step;
  } else {
    line_end();
  }
}

void Screen::scroll_up() {
  for (int row = 1; row < scrolling_rows; ++row) {
    cells_[static_cast<std::size_t>(row - 1)] = std::move(cells_[static_cast<std::size_t>(row)]);
  }
  // Row 24 was moved from, so it needs its 80 blanks back before write_text indexes it.
  cells_[scrolling_rows - 1] = blank_row;
  ++scroll_count_;
}

}  // namespace korvanix
