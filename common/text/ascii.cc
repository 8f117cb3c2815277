/*
 * Folds case, compares, trims and cuts text byte by byte; the trimming and cutting functions
 * return views into the caller's characters, valid only as long as those are.
 */
#include "text/ascii.h"

#include <algorithm>

namespace korvanix {

std::string to_upper_ascii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = to_upper_ascii(c);
  return upper;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes must match first, since std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return to_upper_ascii(x) == to_upper_ascii(y);
         });
}

std::string_view trim_trailing_blanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trim_leading_blanks(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string_view{} : text.substr(begin);
}

std::string_view trim_blanks(std::string_view text) {
  return trim_leading_blanks(trim_trailing_blanks(text));
}

std::string_view columns(std::string_view text, std::size_t first, std::size_t count) {
  // Column 0 would wrap in first - 1. For "ABCDE", column 4 with count 10 gives "DE".
  if (first == 0 || first > text.size()) return {};
  return text.substr(first - 1, count);
}

}  // namespace korvanix
