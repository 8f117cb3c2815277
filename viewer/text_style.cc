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

}  // namespace

void ColourSequence::take(char parameter_byte) {
  if (parameter_byte == ';') {
    apply_code(style_, code_);
    code_ = 0;
  } else if (parameter_byte >= '0' && parameter_byte <= '9') {
    code_ = std::min(code_ * 10 + (parameter_byte - '0'), highest_code + 1);  // no overflow
  } else {
    numbers_only_ = false;
  }
}

TextStyle ColourSequence::style() const {
  if (!numbers_only_) return start_;
  TextStyle style = style_;
  apply_code(style, code_);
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
