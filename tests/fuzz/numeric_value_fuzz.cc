// The numeric value of any text: never a crash, and blanks, tabs and line feeds never change it.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/numeric_value.h"

// Holds three results for one text against each other: its value with and without the ignored
// characters, the table index rounded from it, and its digits read back.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using korvanix::number_digits, korvanix::numeric_value, korvanix::table_index;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = numeric_value(text);

  std::string without_ignored;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') without_ignored += c;
  }
  const double compact = numeric_value(without_ignored);
  // NaN is unequal even to itself, so two NaN results need a test of their own.
  FUZZ_CHECK((std::isnan(value) && std::isnan(compact)) || value == compact);

  if (const auto index = table_index(value, 0, 200)) {
    FUZZ_CHECK(*index >= 0 && *index <= 200);
    // Rounding moves a value by a half at most: 1.5 may become 2.
    FUZZ_CHECK(std::fabs(value - *index) <= 0.5);
  }
  // Zero lies below the lower bound, so it is let in separately.
  if (value == 0 || (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15)) {
    const std::string digits = number_digits(value);
    FUZZ_CHECK(!digits.empty());
    FUZZ_CHECK(numeric_value(digits) == value);
  }
  return 0;
}
