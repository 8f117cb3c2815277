#pragma once
// The console the manager's screens use: `last_key` and `wait_key`, the line input with its
// prompt ":", number items, and the screen's writing rules, over a Screen and a KeySource.

#include <optional>
#include <string>
#include <string_view>

#include "keys.h"
#include "screen.h"

namespace korvanix {

inline constexpr std::string_view redo_from_start = "Redo from start";
// As many characters as a DOS input line holds; further typing is not taken.
inline constexpr std::size_t longest_input_line = 255;

// The value of a typed line: leading and trailing blanks dropped; a text in double quotes taken
// whole, blanks and commas included, up to its closing quote (or the end of the line). nullopt
// when the line must be typed again: a comma outside double quotes, or anything but blanks after
// a closing quote.
std::optional<std::string> input_value(std::string_view line);

class Console {
 public:
  Console(Screen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

  const std::string& last_key() const { return last_key_; }

  // Empties `last_key`, waits for a key and stores it with the letters upper-cased. Nothing is
  // echoed.
  void wait_key();

  // Writes the prompt ":" and reads a line with echo until Enter, which ends the line on the
  // screen; Backspace takes back the last character. The cursor shows while the line is typed.
  // A refused line gets "Redo from start" on a row of its own and the prompt again.
  std::string line_input();

  void print(std::string_view text) { screen_.write_item(text); }
  void print_number(double value);
  void line_end() { screen_.line_end(); }
  void zone_advance() { screen_.zone_advance(); }
  void locate(int row, int column) { screen_.locate(row, column); }
  void show_cursor() { screen_.set_cursor_visibility(CursorVisibility::shown); }
  void hide_cursor() { screen_.set_cursor_visibility(CursorVisibility::hidden); }
  void clear_screen() { screen_.clear(); }
  // Shows the screen as it stands, for a step that works on for a while before the next key.
  void show() { keys_.show(); }

 private:
  std::string read_typed_line();
  void erase_typed_character(long first_cell, long scrolls_before, std::size_t index);

  Screen& screen_;
  KeySource& keys_;
  std::string last_key_;
};

}  // namespace korvanix
