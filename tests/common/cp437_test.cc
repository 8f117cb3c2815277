#include "cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace korvanix {
namespace {

TEST(Cp437, ShowsTheGlyphsTheChartsUse) {
  const struct {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x10, U'►'}, {0x11, U'◄'}, {0x1A, U'→'}, {0x1B, U'←'},
      {0x1E, U'▲'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xBB, U'╗'},
      {0xBC, U'╝'}, {0xC4, U'─'}, {0xC8, U'╚'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int{c.byte};
}

TEST(Cp437, GivesEveryByteItsOwnGlyphAndBack) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = cp437_to_unicode(static_cast<unsigned char>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " shares its glyph";
    EXPECT_EQ(unicode_to_cp437(glyph), byte) << "byte " << byte;
  }
  EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(0x00)), 0x20);
}

TEST(Cp437, TakesControlCodesAsThemselvesAndRefusesForeignGlyphs) {
  EXPECT_EQ(unicode_to_cp437(U'\r'), 0x0D);
  EXPECT_EQ(unicode_to_cp437(U'\x1B'), 0x1B);
  EXPECT_EQ(unicode_to_cp437(U'\0'), 0x00);
  EXPECT_EQ(unicode_to_cp437(U'\x7F'), 0x7F);
  EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(U'\u0080'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(U'😀'), std::nullopt);
}

TEST(Utf8Encode, WritesEachLengthAndReplacesWhatUtf8CannotCarry) {
  EXPECT_EQ(utf8_encode(U'A'), "A");
  EXPECT_EQ(utf8_encode(U'\0'), std::string(1, '\0'));
  EXPECT_EQ(utf8_encode(U'\u00A0'), "\xC2\xA0");
  EXPECT_EQ(utf8_encode(U'╔'), "\xE2\x95\x94");
  EXPECT_EQ(utf8_encode(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_encode(U'\U0010FFFF'), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(utf8_encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8_encode(0x110000), "\xEF\xBF\xBD");
}

std::u32string decoded(std::string_view bytes) {
  Utf8Decoder decoder;
  std::u32string characters;
  for (const char byte : bytes) characters += decoder.take(static_cast<unsigned char>(byte));
  return characters;
}

TEST(Utf8Decoder, DecodesWholeSequencesAndNeverHoldsUpWhatFollowsABrokenOne) {
  const struct {
    const char* bytes;
    std::u32string characters;
  } cases[] = {
      {"Caf\xC3\xA9", U"Caf\u00E9"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", U"\u20AC\U0001F600x"},
      {"\xE9!", U"\uFFFD!"},              // a Latin-1 byte: the next key is not swallowed
      {"\xC3\xC3\xA9", U"\uFFFD\u00E9"},  // a broken sequence, then a whole one
      {"\xA9x", U"\uFFFDx"},              // a continuation byte alone
      {"\xC0\xAF\xFF", U"\uFFFD\uFFFD\uFFFD"},
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82", U""},                  // still open
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.bytes), c.characters) << c.bytes;
}

TEST(Utf8Decoder, ResetDropsAnOpenSequence) {
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.take(0xE2), U"");
  decoder.reset();
  EXPECT_EQ(decoder.take('a'), U"a");
}

}  // namespace
}  // namespace korvanix
