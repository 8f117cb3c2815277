#pragma once
// Byte-wise helpers for code page 437 text: only the ASCII letters a-z and A-Z change case, and
// only the space character 0x20 counts as a blank.

#include <string>
#include <string_view>

namespace korvanix {

constexpr char to_upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char to_lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string to_upper_ascii(std::string_view text);

bool equal_ignoring_case(std::string_view a, std::string_view b);

std::string_view trim_trailing_blanks(std::string_view text);
std::string_view trim_leading_blanks(std::string_view text);
std::string_view trim_blanks(std::string_view text);

// The characters of `text` from 1-based column `first`, at most `count` of them; empty when the
// text is shorter. Mirrors how a fixed-column format is cut.
std::string_view columns(std::string_view text, std::size_t first,
                         std::size_t count = std::string_view::npos);

}  // namespace korvanix
