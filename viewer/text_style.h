#pragma once
// The colours that colour sequences (ESC "[...m") give the text on a DOS caller's ANSI terminal,
// and what a cell in them shows: the eight colours of the PC screen, 0-7 black, red, green,
// brown, blue, magenta, cyan and light grey, with bright forms 8-15.

#include <cstdint>

namespace korvanix {

inline constexpr int light_grey = 7;
inline constexpr int black = 0;
inline constexpr int bright_colours = 8;  // added to a colour 0-7 for its bright form

// What a cell holds besides its byte, as the PC's attribute byte does: a foreground and a
// background 0-7, bright (the foreground's intensity) and blink.
struct CellStyle {
  std::uint8_t foreground = light_grey;
  std::uint8_t background = black;
  bool bright = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};

// The state that colour sequences set; a fresh screen is light grey on black.
struct TextStyle {
  CellStyle colours;
  bool reverse = false;
  bool concealed = false;
  bool operator==(const TextStyle&) const = default;
};

// A colour sequence (ESC "[...m") read a parameter byte at a time ("1;31" of ESC "[1;31m"; an
// empty number is 0), applied to the style it starts from. The codes a DOS terminal knows: 0
// reset, 1 bright, 22 not bright, 5 blink, 25 not blink, 7 reverse, 27 not reverse, 8 concealed
// (until 0), 30-37 foreground, 39 light grey, 40-47 background, 49 black. Any other code changes
// nothing, and parameters with a byte other than digits and ";" (a private sequence) change
// nothing at all.
class ColourSequence {
 public:
  explicit ColourSequence(const TextStyle& style) : start_(style), style_(style) {}
  void take(char parameter_byte);
  // The style after the parameters taken.
  TextStyle style() const;

 private:
  TextStyle start_;
  TextStyle style_;  // after the codes before the last ";"
  int code_ = 0;
  bool numbers_only_ = true;
};

// The cell that text written in `style` gets: reverse swaps foreground and background and leaves
// bright with the foreground, as the PC's attribute byte does; concealed text takes its
// background's colour, not bright, so it cannot be seen.
CellStyle cell_style(const TextStyle& style);

// How blink is shown: as blink, or, for art drawn in iCE colours, as a bright background.
enum class BlinkShown { as_blink, as_bright_background };

// The colours a cell shows on the screen: foreground and background 0-15, and whether it blinks.
struct ShownColours {
  int foreground = light_grey;
  int background = black;
  bool blink = false;
  bool operator==(const ShownColours&) const = default;
};

// What a cell in `style` shows: bright makes the foreground 8-15; shown as a bright background,
// blink makes the background 8-15 instead and nothing blinks.
ShownColours shown_colours(const CellStyle& style, BlinkShown blink_shown);

}  // namespace korvanix
