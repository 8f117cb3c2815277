#pragma once
// The colours a caller's ANSI terminal gives the text after each colour sequence (ESC "[...m"),
// as the sixteen colours of the PC screen: 0-7 black, red, green, brown, blue, magenta, cyan,
// light grey, and 8-15 their bright forms.

#include <string_view>

namespace korvanix {

inline constexpr int light_grey = 7;
inline constexpr int black = 0;

// The state that colour sequences set; a fresh screen is light grey on black.
struct TextStyle {
  int foreground = light_grey;  // 0-15; 8-15 only when set by 90-97
  int background = black;       // 0-15; 8-15 only when set by 100-107
  bool bold = false;
  bool reverse = false;
  bool operator==(const TextStyle&) const = default;
};

// The colours a cell shows.
struct CellColours {
  int foreground = light_grey;
  int background = black;
  bool operator==(const CellColours&) const = default;
};

// `style` after the colour sequence whose parameter bytes are `parameters` ("1;31" of
// ESC "[1;31m"; empty means 0). Codes: 0 reset, 1 bold, 22 not bold, 7 reverse, 27 not reverse,
// 30-37 and 90-97 foreground, 39 default foreground, 40-47 and 100-107 background, 49 default
// background; 38 and 48 with their colour numbers, and any other code, leave the colours as they
// are. Parameters that are not digits and ";" (a private sequence) change nothing.
TextStyle apply_colour_sequence(TextStyle style, std::string_view parameters);

// What a cell in `style` shows: bold makes a colour 0-7 bright, as on the PC screen; reverse
// swaps foreground and background.
CellColours cell_colours(const TextStyle& style);

}  // namespace korvanix
