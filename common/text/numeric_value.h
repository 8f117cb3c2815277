#pragma once
// The numeric value of a text, and how numbers are turned back into text.

#include <optional>
#include <string>
#include <string_view>

namespace korvanix {

// Reads a number from the left of `text`: blanks, tabs and line feeds are skipped wherever they
// stand; an optional sign, digits and a decimal fraction make the number, which ends at the first
// other character. "&H" and "&O" introduce hexadecimal and octal digits. A text that holds no
// number there gives 0.
double numeric_value(std::string_view text);

// The whole number nearest to `value`, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4),
// when that number lies in first..last; nullopt otherwise.
std::optional<int> table_index(double value, int first, int last);

// The digits of `value` as a number is turned into text: no blanks, a minus sign when negative,
// a fraction only when there is one, and no 0 before the decimal point (0.5 -> ".5").
std::string number_digits(double value);

// A number turned into text: a leading blank (the place of the sign) or a minus sign, then the
// digits.
std::string listing_text(double value);

// A number written to the screen: the listing text and a trailing blank.
std::string number_item(double value);

}  // namespace korvanix
