#include "text_style.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace korvanix {
namespace {

constexpr int bright = 8;
constexpr int highest_code = 255;

// The numbers of `parameters`, an empty one as 0; nullopt when a byte other than a digit or ";"
// is there. Numbers are capped, so a long digit string cannot overflow.
std::optional<std::vector<int>> parse_codes(std::string_view parameters) {
  std::vector<int> codes(1, 0);
  for (const char byte : parameters) {
    if (byte == ';') {
      codes.push_back(0);
    } else if (byte >= '0' && byte <= '9') {
      codes.back() = std::min(codes.back() * 10 + (byte - '0'), highest_code + 1);
    } else {
      return std::nullopt;
    }
  }
  return codes;
}

// How many of the codes after 38 or 48 belong to it: "5;N" or "2;R;G;B".
std::size_t extended_colour_length(const std::vector<int>& codes, std::size_t at) {
  if (at + 1 >= codes.size()) return 0;
  if (codes[at + 1] == 5) return 2;
  if (codes[at + 1] == 2) return 4;
  return 1;
}

void apply_code(TextStyle& style, int code) {
  if (code == 0) {
    style = TextStyle{};
  } else if (code == 1 || code == 22) {
    style.bold = code == 1;
  } else if (code == 7 || code == 27) {
    style.reverse = code == 7;
  } else if (code >= 30 && code <= 37) {
    style.foreground = code - 30;
  } else if (code >= 90 && code <= 97) {
    style.foreground = code - 90 + bright;
  } else if (code == 39) {
    style.foreground = light_grey;
  } else if (code >= 40 && code <= 47) {
    style.background = code - 40;
  } else if (code >= 100 && code <= 107) {
    style.background = code - 100 + bright;
  } else if (code == 49) {
    style.background = black;
  }
}

}  // namespace

TextStyle apply_colour_sequence(TextStyle style, std::string_view parameters) {
  const std::optional<std::vector<int>> parsed = parse_codes(parameters);
  if (!parsed) return style;
  const std::vector<int>& codes = *parsed;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 38 || codes[i] == 48) {
      i += extended_colour_length(codes, i);
      continue;
    }
    apply_code(style, codes[i]);
  }
  return style;
}

CellColours cell_colours(const TextStyle& style) {
  CellColours colours{style.foreground, style.background};
  if (style.bold && colours.foreground < bright) colours.foreground += bright;
  if (style.reverse) std::swap(colours.foreground, colours.background);
  return colours;
}

}  // namespace korvanix
