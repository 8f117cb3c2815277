#include "caller_screen.h"

#include <algorithm>
#include <utility>

namespace korvanix {
namespace {

constexpr int tab_width = 8;

std::size_t index(int one_based) { return static_cast<std::size_t>(one_based - 1); }

ScreenRow blank_row(const CellStyle& fill) {
  ScreenRow row;
  row.fill(Cell{' ', fill});
  return row;
}

}  // namespace

CallerScreen::CallerScreen(RowSink scroll_back) : scroll_back_(std::move(scroll_back)) {
  rows_.fill(ScreenRow{});
}

void CallerScreen::write(char byte, const CellStyle& style) {
  if (column_ > caller_screen_columns) {
    carriage_return();
    line_feed(style);
  }
  rows_[index(row_)][index(column_)] = Cell{byte, style};
  mark_drawn();
  ++column_;
}

void CallerScreen::line_feed(const CellStyle& fill) {
  mark_drawn();
  if (row_ < caller_screen_rows) {
    ++row_;
    return;
  }
  if (scroll_back_) scroll_back_(rows_.front());
  std::move(rows_.begin() + 1, rows_.end(), rows_.begin());
  rows_.back() = blank_row(fill);
  --drawn_rows_;
}

void CallerScreen::tab() {
  if (column_ >= caller_screen_columns) return;
  column_ = std::min(caller_screen_columns, ((column_ - 1) / tab_width + 1) * tab_width + 1);
}

void CallerScreen::move_to(int row, int column) {
  row_ = std::clamp(row, 1, caller_screen_rows);
  column_ = std::clamp(column, 1, caller_screen_columns);
}

void CallerScreen::save_cursor() {
  saved_row_ = row_;
  saved_column_ = column_;
}

void CallerScreen::erase_cells(ScreenRow& row, int first_column, int last_column,
                               const CellStyle& fill) {
  for (int column = first_column; column <= std::min(last_column, caller_screen_columns); ++column) {
    row[index(column)] = Cell{' ', fill};
  }
}

void CallerScreen::erase_in_line(EraseRange range, const CellStyle& fill) {
  ScreenRow& row = rows_[index(row_)];
  switch (range) {
    case EraseRange::to_end:
      erase_cells(row, column_, caller_screen_columns, fill);
      return;
    case EraseRange::from_start:
      erase_cells(row, 1, column_, fill);
      return;
    case EraseRange::all:
      erase_cells(row, 1, caller_screen_columns, fill);
      return;
  }
}

void CallerScreen::erase_in_display(EraseRange range, const CellStyle& fill) {
  switch (range) {
    case EraseRange::to_end:
      erase_in_line(range, fill);
      std::fill(rows_.begin() + row_, rows_.end(), blank_row(fill));
      return;
    case EraseRange::from_start:
      erase_in_line(range, fill);
      std::fill(rows_.begin(), rows_.begin() + (row_ - 1), blank_row(fill));
      return;
    case EraseRange::all:
      for (int row = 1; scroll_back_ && row <= drawn_rows_; ++row) scroll_back_(rows_[index(row)]);
      rows_.fill(blank_row(fill));
      drawn_rows_ = 0;
      move_to(1, 1);
      return;
  }
}

}  // namespace korvanix
