#include "grid_text.h"

#include "text/cp437.h"

namespace korvanix {
namespace {

constexpr std::string_view colour_reset = "\x1B[0m";

void append_glyph(std::string& text, char byte) {
  text += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(byte)));
}

std::string colour_sequence(const ShownColours& colours) {
  std::string sequence = "\x1B[0";
  if (colours.foreground >= bright_colours) {
    sequence += ";9" + std::to_string(colours.foreground - bright_colours);
  } else if (colours.foreground != light_grey) {
    sequence += ";3" + std::to_string(colours.foreground);
  }
  if (colours.background >= bright_colours) {
    sequence += ";10" + std::to_string(colours.background - bright_colours);
  } else if (colours.background != black) {
    sequence += ";4" + std::to_string(colours.background);
  }
  if (colours.blink) sequence += ";5";
  return sequence + "m";
}

}  // namespace

bool is_blank_glyph(char byte) { return byte == ' ' || byte == '\0' || byte == '\xFF'; }

std::size_t shown_length(const ScreenRow& row, BlinkShown blink_shown) {
  std::size_t length = row.size();
  while (length > 0 && is_blank_glyph(row[length - 1].byte) &&
         shown_colours(row[length - 1].style, blink_shown).background == black) {
    --length;
  }
  return length;
}

void append_terminal_row(std::string& text, const ScreenRow& row, BlinkShown blink_shown) {
  ShownColours current;
  const std::size_t length = shown_length(row, blink_shown);
  for (std::size_t column = 0; column < length; ++column) {
    ShownColours colours = shown_colours(row[column].style, blink_shown);
    if (is_blank_glyph(row[column].byte) && colours.background == current.background) {
      colours = current;
    }
    if (colours != current) text += colour_sequence(colours);
    current = colours;
    append_glyph(text, row[column].byte);
  }
  if (current != ShownColours{}) text += colour_reset;
  text += '\n';
}

void append_plain_row(std::string& text, const ScreenRow& row) {
  std::size_t length = row.size();
  while (length > 0 && is_blank_glyph(row[length - 1].byte)) --length;
  for (std::size_t column = 0; column < length; ++column) append_glyph(text, row[column].byte);
  text += '\n';
}

}  // namespace korvanix
