#pragma once
// Code page 437 ANSI texts applied to a CallerScreen as a DOS caller's ANSI terminal applies the
// bytes it is sent, so the terminal preview, the text and the web page show what a caller sees.

#include <array>
#include <optional>
#include <string_view>

#include "ansi_text.h"
#include "caller_screen.h"
#include "text_style.h"

namespace korvanix {

// What a DOS terminal reads of a control sequence, whose bytes (ESC "[" included) it takes in
// one part or more: its final byte, whether it holds an intermediate byte or a parameter byte
// other than digits and ";", its first two numbers (up to 1000, a missing one nullopt) and its
// colour codes applied to the style it starts in. It holds the same few values whatever the
// sequence's length.
class ControlSequence {
 public:
  explicit ControlSequence(const TextStyle& style) : colours_(style) {}
  void take(std::string_view bytes);

  char final_byte() const { return final_byte_; }
  // Whether a DOS terminal knows the form: no intermediate byte, numbers and ";" only.
  bool known_form() const { return !intermediate_ && numbers_only_; }
  // The number at `position` (0 or 1), or `missing` when it is not there; 0 counts as 1 where
  // `missing` is 1.
  int number_at(std::size_t position, int missing) const;
  TextStyle colours() const { return colours_.style(); }

 private:
  void take_parameter(char byte);

  std::size_t taken_ = 0;
  bool intermediate_ = false;
  bool numbers_only_ = true;
  std::array<std::optional<int>, 2> numbers_;
  std::size_t number_position_ = 0;
  ColourSequence colours_;
  char final_byte_ = '\0';
};

// Acts on each piece of the texts shown:
// - a glyph is written in the current colours; BS moves left, TAB to the next tab stop, CR to
//   column 1, LF one row down; an ESC that starts no complete control sequence is a glyph;
// - ESC "[" row ";" column "H" (or "f", a missing or 0 number 1) places the cursor, "A" "B" "C"
//   "D" move it up, down, right and left (a missing or 0 count 1), "s" saves its place and "u"
//   goes back to it, "J" erases the screen below the cursor (0, or none), above it (1) or starts
//   a new screen (2), "K" the line from the cursor (0), to it (1) or the whole line (2), and "m"
//   sets the colours (ColourSequence);
// - every other control sequence, one with a private parameter ("?7h") or an intermediate byte
//   among them, is consumed and shows nothing.
class AnsiTerminal {
 public:
  // A blank screen whose rows that go into the scroll-back go to `scroll_back` as they go.
  explicit AnsiTerminal(RowSink scroll_back = {}) : screen_(std::move(scroll_back)) {}

  // Shows one text, all its pieces in turn, as the board sends it: the cursor and the colours
  // run on from the text before into the next.
  void show(AnsiPieces& pieces);
  const CallerScreen& screen() const { return screen_; }

 private:
  void act_on(const AnsiPiece& piece);
  void act_on_byte(char byte);
  void act_on_sequence(const ControlSequence& sequence);

  CallerScreen screen_;
  TextStyle style_;
  std::optional<ControlSequence> sequence_;  // one that came in parts, until its last
};

}  // namespace korvanix
