#pragma once
// The manager's 80x25 text screen as plain data: cells of code page 437 bytes, the cursor and its
// visibility. Writing follows the console's rules: rows 1-24 scroll, text running past column 80
// continues in column 1 of the next row, an item gets the room check, and the zone advance moves
// to the next print zone (columns 1, 15, 29, 43, 57) or ends the line.

#include <array>
#include <string>
#include <string_view>

namespace korvanix {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int scrolling_rows = 24;
inline constexpr int print_zone_width = 14;

enum class CursorVisibility { hidden, shown };

class Screen {
 public:
  Screen();

  // The row's 80 bytes, rows counted from 1.
  std::string row_text(int row) const;
  int cursor_row() const { return row_; }
  // 1 to 80, or 81 once a character stands in column 80: the cursor stays on that row until the
  // next character (column 1 of the next row) or line end (the next row, no blank row between).
  int cursor_column() const { return column_; }
  CursorVisibility cursor_visibility() const { return visibility_; }
  // How many times rows 1-24 have scrolled up, so a writer can find text it wrote before.
  long scroll_count() const { return scroll_count_; }

  // Blanks every cell and puts the cursor in row 1, column 1.
  void clear();
  // A place outside the screen is the run-time error "Illegal function call".
  void locate(int row, int column);
  void set_cursor_visibility(CursorVisibility visibility) { visibility_ = visibility; }

  // Each byte into the next cell, as it stands.
  void write_text(std::string_view bytes);
  // The room check, then the bytes: a line end comes first when the cursor is not in column 1 and
  // the item is longer than the columns left on the row.
  void write_item(std::string_view bytes);
  void line_end();
  // With c columns used on the row, moves s = 14 - c mod 14 columns right when 80 - c >= s + 14;
  // otherwise ends the line.
  void zone_advance();

 private:
  void scroll_up();

  std::array<std::string, screen_rows> cells_;
  int row_ = 1;
  int column_ = 1;
  CursorVisibility visibility_ = CursorVisibility::hidden;
  long scroll_count_ = 0;
};

}  // namespace korvanix
