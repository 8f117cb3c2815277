#pragma once
// The sort key of a stamp by its rule, for the targets that check the generator's fast readers:
// the general number reader's value, and 10^10 more when the year (characters 1-2) is 00-79 and
// the month (3-4) 01-12, written as digits, since those years are 2000-2079.

#include <string>
#include <string_view>

#include "text/numeric_value.h"

inline double expected_sort_key(std::string_view stamp) {
  const double value = korvanix::numeric_value(stamp);
  if (stamp.size() < 4) return value;
  if (std::string(stamp.substr(0, 4)).find_first_not_of("0123456789") != std::string::npos) {
    return value;
  }
  const int year = std::stoi(std::string(stamp.substr(0, 2)));
  const int month = std::stoi(std::string(stamp.substr(2, 2)));
  return year <= 79 && month >= 1 && month <= 12 ? value + 1e10 : value;
}
