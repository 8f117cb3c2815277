#pragma once
// A row of a CallerScreen as text: for a terminal of any width of at least 80 columns (UTF-8 and
// colour sequences, nothing that moves the cursor), and as plain UTF-8 text.

#include <string>

#include "caller_screen.h"
#include "text_style.h"

namespace korvanix {

// The byte shows no ink: a blank, 0x00 or 0xFF.
bool is_blank_glyph(char byte);

// How many cells of `row` show something other than the screen's black, from the left: trailing
// blanks on black are left out.
std::size_t shown_length(const ScreenRow& row, BlinkShown blink_shown);

// Appends `row` to `text` as its glyphs in UTF-8, then "\n". Before each cell whose shown colours
// (shown_colours) differ from those set last, one sequence sets them all: ESC "[0", then ";3N"
// or, for a bright foreground N+8, ";9N" (light grey left out), ";4N" or ";10N" for the
// background (black left out) and ";5" for blink, then "m"; a blank only sets its background.
// Trailing blanks on black are left out, and a row whose last colours are not the terminal's own
// ends with ESC "[0m" before its "\n", so every row starts and ends in the terminal's colours.
void append_terminal_row(std::string& text, const ScreenRow& row, BlinkShown blink_shown);

// Appends `row` to `text` as its glyphs in UTF-8 without trailing blanks, then "\n"; no colours.
void append_plain_row(std::string& text, const ScreenRow& row);

}  // namespace korvanix
