#include "preview.h"

#include <gtest/gtest.h>

#include "shown_in_memory.h"

namespace korvanix {
namespace {

TEST(RawPreview, ShowsBytesAsGlyphsPassesSequencesAndEndsLines) {
  const struct {
    std::string_view bytes;
    std::string_view preview;
  } cases[] = {
      {"", ""},
      {"plain\r\n", "plain\n"},
      {"\x01\x10\x11\x1E\x1F\x7F\r\n", "☺►◄▲▼⌂\n"},
      {"\xC9\xCD\xBB\r\n\xBA \xBA\r\n\xC8\xCD\xBC\r\n", "╔═╗\n║ ║\n╚═╝\n"},
      {std::string_view("a\0b\r\n", 5), "a b\n"},
      {"\x07\x08\x09\x0C", "•◘○♀\n"},
      {"\x1B[0;0;33m\xCD\x1B[0m\r\n", "\x1B[0;0;33m═\x1B[0m\n"},
      {"\x1B[2J\x1B[1;1H\x1B[?25l", "\x1B[2J\x1B[1;1H\x1B[?25l"},
      {"\x1B[31", "←[31\n"},
      {"\x1B" "c", "←c\n"},
      {"\x1B[3\x01m", "←[3☺m\n"},
      {"\x1B", "←\n"},
      {"lf\ncr\rcrlf\r\n\r\n", "lf\ncr\ncrlf\n\n"},
      {"\r\r\n", "\n\n"},
      {"last line", "last line\n"},
      {"art\r\n\x1B[0m", "art\n\x1B[0m"},
      {"chart\r\n\x1ASAUCE00\xC9", "chart\n"},
      {"\x1A\x1B[31mhidden", ""},
      {"cut\x1A", "cut\n"},
  };
  for (const auto& c : cases) {
    std::string preview;
    RawPreview raw;
    AnsiPieces pieces(testing::memory_source(c.bytes));
    while (const std::optional<AnsiPiece> piece = pieces.next()) raw.append(preview, *piece);
    EXPECT_EQ(preview, c.preview) << '"' << c.bytes << '"';
  }
}

}  // namespace
}  // namespace korvanix
