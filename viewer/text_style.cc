#include "text_style.h"

#include <algorithm>
#include <utility>

namespace korvanix {
namespace {

constexpr int highest_code = 255;

void apply_code(TextStyle& style, int code) {
  CellStyle& colours = style.colours;
  if (code == 0) {
    style = TextStyle{};
  } else if (code == 1 || code == 22) {
    colours.bright = code == 1;
  } else if (code == 5 || code == 25) {
    colours.blink = code == 5;
  } else if (code == 7 || code == 27) {
    style.reverse = code == 7;
  } else if (code == 8) {
    style.concealed = true;
  } else if (code >= 30 && code <= 37) {
    colours.foreground = static_cast<std::uint8_t>(code - 30);
  } else if (code == 39) {
    colours.foreground = light_grey;
  } else if (code >= 40 && code <= 47) {
    colours.background = static_cast<std::uint8_t>(code - 40);
  } else if (code == 49) {
    colours.background = black;
  }
}

bool holds_only_numbers(std::string_view parameters) {
  return std::all_of(parameters.begin(), parameters.end(),
                     [](char byte) { return byte == ';' || (byte >= '0' && byte <= '9'); });
}

}  // namespace

TextStyle apply_colour_sequence(TextStyle style, std::string_view parameters) {
  if (!holds_only_numbers(parameters)) return style;
  int code = 0;
  for (const char byte : parameters) {
    if (byte == ';') {
      apply_code(style, code);
      code = 0;
    } else {
      code = std::min(code * 10 + (byte - '0'), highest_code + 1);  // no overflow on long digits
    }
  }
  apply_code(style, code);
  return style;
}

CellStyle cell_style(const TextStyle& style) {
  CellStyle cell = style.colours;
  if (style.reverse) std::swap(cell.foreground, cell.background);
  if (style.concealed) {
    cell.foreground = cell.background;
    cell.bright = false;
  }
  return cell;
}

ShownColours shown_colours(const CellStyle& style, BlinkShown blink_shown) {
  ShownColours shown{style.foreground + (style.bright ? bright_colours : 0), style.background,
                     style.blink};
  if (style.blink && blink_shown == BlinkShown::as_bright_background) {
    shown.background += bright_colours;
    shown.blink = false;
  }
  return shown;
}

}  // namespace korvanix
