#include "text/numeric_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/ascii.h"

namespace korvanix {

namespace {

// Walks a text the way the number reader sees it: blanks, tabs and line feeds do not exist.
class NumberCursor {
 public:
  explicit NumberCursor(std::string_view text) : text_(text) { skip_ignored(); }

  bool at_end() const { return position_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[position_]; }
  void advance() {
    ++position_;
    skip_ignored();
  }

 private:
  void skip_ignored() {
    while (!at_end() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                         text_[position_] == '\n')) {
      ++position_;
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  const char upper = to_upper_ascii(c);
  if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  return value < base ? value : -1;
}

double read_prefixed(NumberCursor& cursor, int base) {
  double value = 0;
  for (int digit = digit_value(cursor.peek(), base); digit >= 0;
       digit = digit_value(cursor.peek(), base)) {
    value = value * base + digit;
    cursor.advance();
  }
  return value;
}

// Collects the digits and the decimal point first, so the value is the correctly rounded
// double of the decimal number however many digits it has.
double read_decimal(NumberCursor& cursor) {
  std::string digits = "0";
  bool point = false;
  for (char c = cursor.peek(); (c >= '0' && c <= '9') || (c == '.' && !point); c = cursor.peek()) {
    point = point || c == '.';
    digits += c;
    cursor.advance();
  }
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const bool whole_part = digits.find_first_not_of('0') < digits.find('.');
    return whole_part ? HUGE_VAL : 0.0;
  }
  return value;
}

}  // namespace

double numeric_value(std::string_view text) {
  NumberCursor cursor(text);
  if (cursor.peek() == '&') {
    cursor.advance();
    const char kind = to_upper_ascii(cursor.peek());
    if (kind != 'H' && kind != 'O') return 0;
    cursor.advance();
    return read_prefixed(cursor, kind == 'H' ? 16 : 8);
  }
  double sign = 1;
  if (cursor.peek() == '-' || cursor.peek() == '+') {
    if (cursor.peek() == '-') sign = -1;
    cursor.advance();
  }
  return sign * read_decimal(cursor);
}

std::optional<int> table_index(double value, int first, int last) {
  if (!std::isfinite(value)) return std::nullopt;
  const double nearest = std::nearbyint(value);
  if (nearest < first || nearest > last) return std::nullopt;
  return static_cast<int>(nearest);
}

std::string number_digits(double value) {
  if (value == 0) return "0";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  char buffer[512];
  const auto format = std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15
                          ? std::chars_format::fixed
                          : std::chars_format::general;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  std::string digits(buffer, result.ptr);
  if (digits.starts_with("0.")) digits.erase(0, 1);
  if (digits.starts_with("-0.")) digits.erase(1, 1);
  return digits;
}

std::string listing_text(double value) {
  const std::string digits = number_digits(value);
  return digits.starts_with('-') ? digits : " " + digits;
}

std::string number_item(double value) { return listing_text(value) + " "; }

}  // namespace korvanix
