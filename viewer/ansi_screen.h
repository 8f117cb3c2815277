#pragma once
// Code page 437 ANSI texts applied to a CallerScreen as a DOS caller's ANSI terminal applies the
// bytes it is sent, so the terminal preview, the text and the web page show what a caller sees.

#include <string>
#include <string_view>
#include <vector>

#include "caller_screen.h"
#include "text_style.h"

namespace korvanix {

// Reads each text as AnsiPieces (up to its first 0x1A) and acts on it:
// - a glyph is written in the current colours; BS moves left, TAB to the next tab stop, CR to
//   column 1, LF one row down; an ESC that starts no complete control sequence is a glyph;
// - ESC "[" row ";" column "H" (or "f", a missing or 0 number 1) places the cursor, "A" "B" "C"
//   "D" move it up, down, right and left (a missing or 0 count 1), "s" saves its place and "u"
//   goes back to it, "J" erases the screen below the cursor (0, or none), above it (1) or starts
//   a new screen (2), "K" the line from the cursor (0), to it (1) or the whole line (2), and "m"
//   sets the colours (apply_colour_sequence);
// - every other control sequence, one with a private parameter ("?7h") or an intermediate byte
//   among them, is consumed and shows nothing.
class AnsiTerminal {
 public:
  void show(std::string_view cp437_bytes);
  const CallerScreen& screen() const { return screen_; }

 private:
  void act_on_byte(char byte);
  void act_on_sequence(std::string_view sequence);

  CallerScreen screen_;
  TextStyle style_;
};

// The screen after `contents` were shown one after another, as the board sends them: the
// cursor and the colours run on from one into the next.
CallerScreen show_on_caller_screen(const std::vector<std::string>& contents);

}  // namespace korvanix
