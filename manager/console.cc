#include "console.h"

#include "text/ascii.h"
#include "text/numeric_value.h"

namespace korvanix {

namespace {

// Cells counted from 0 along the rows, so that text running over row ends is one range.
long cell_number(int row, int column) { return (row - 1L) * screen_columns + (column - 1L); }

}  // namespace

std::optional<std::string> input_value(std::string_view line) {
  const std::string_view text = trim_leading_blanks(line);
  if (!text.starts_with('"')) {
    if (text.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(trim_trailing_blanks(text));
  }
  const std::size_t closing = text.find('"', 1);
  if (closing == std::string_view::npos) return std::string(text.substr(1));
  if (!trim_blanks(text.substr(closing + 1)).empty()) return std::nullopt;
  return std::string(text.substr(1, closing - 1));
}

void Console::wait_key() {
  last_key_.clear();
  last_key_ = to_upper_ascii(keys_.next_key().code);
}

void Console::print_number(double value) { screen_.write_item(number_item(value)); }

std::string Console::line_input() {
  for (;;) {
    screen_.write_item(":");
    if (auto value = input_value(read_typed_line())) return std::move(*value);
    screen_.write_item(redo_from_start);
    screen_.line_end();
  }
}

std::string Console::read_typed_line() {
  const CursorVisibility visibility = screen_.cursor_visibility();
  screen_.set_cursor_visibility(CursorVisibility::shown);
  const long first_cell = cell_number(screen_.cursor_row(), screen_.cursor_column());
  const long scrolls_before = screen_.scroll_count();
  std::string line;
  for (;;) {
    const Key key = keys_.next_key();
    if (key.kind == KeyKind::enter) break;
    if (key.kind == KeyKind::character && line.size() < longest_input_line) {
      line += key.code;
      screen_.write_text(key.code);
    }
    if (key.kind == KeyKind::backspace && !line.empty()) {
      line.pop_back();
      erase_typed_character(first_cell, scrolls_before, line.size());
    }
  }
  screen_.line_end();
  screen_.set_cursor_visibility(visibility);
  return line;
}

// Blanks the cell of the typed character `index` and leaves the cursor there, following the
// line up when the screen has scrolled since typing began.
void Console::erase_typed_character(long first_cell, long scrolls_before, std::size_t index) {
  const long scrolled = screen_.scroll_count() - scrolls_before;
  const long cell = first_cell - scrolled * screen_columns + static_cast<long>(index);
  if (cell < 0) return;
  const int row = static_cast<int>(cell / screen_columns) + 1;
  const int column = static_cast<int>(cell % screen_columns) + 1;
  screen_.locate(row, column);
  screen_.write_text(" ");
  screen_.locate(row, column);
}

}  // namespace korvanix
