#include "text/cp437.h"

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

TEST(TextByteOf, GivesEveryGlyphItsByteButThoseOfTheBytesATerminalActsOn) {
  const std::set<int> acted_on = {0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1A, 0x1B, 0x7F};
  for (int byte = 1; byte < 256; ++byte) {
    const char expected = acted_on.contains(byte) ? '?' : static_cast<char>(byte);
    EXPECT_EQ(text_byte_of(cp437_to_unicode(static_cast<unsigned char>(byte))), expected)
        << "byte " << byte;
  }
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

TEST(Utf8ToCp437, GivesEachCharacterItsByteAndQuestionMarksForWhatCannotStandInAChart) {
  const struct {
    std::string_view utf8;
    std::string_view cp437;
  } cases[] = {
      {"", ""},
      {"MY BOARD ~ 1996", "MY BOARD ~ 1996"},
      {"Caf\xC3\xA9 M\xC3\xBCller \xC3\x85s \xC3\x9F", "Caf\x82 M\x81ller \x8Fs \xE1"},
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x96\x91\xE2\x96\x88", "\xC9\xCD\xBB \xB0\xDB"},
      {"\xE2\x98\xBA\xE2\x96\xBA\xE2\x97\x84", "\x01\x10\x11"},  // glyphs of the control range
      {"\xC2\xA0", "\xFF"},  // no-break space
      {"\xE2\x82\xAC 5", "? 5"},  // euro sign: not in the table
      {"\xF0\x9F\x98\x80!", "?!"},  // one character of four bytes
      {"\xC2\x80\xC2\x9B", "??"},  // C1 controls
      {"A\tB\rC\nD\x1B[2J\x01\x1A\x7F", "A?B?C?D?[2J???"},  // controls and DEL
      // the glyphs whose bytes are ESC, 0x1A, CR and LF
      {"\xE2\x86\x90[2J\xE2\x86\x92\xE2\x99\xAA\xE2\x97\x99", "?[2J???"},
      {"\xE2\x8C\x82", "?"},  // the glyph of DEL
      {"\xC3", "?"},  // cut at the end
      {"\xE2\x95" "A", "??A"},  // cut before another character
      {"\x80\xBF", "??"},  // stray continuation bytes
      {"\xC0\xAF\xC1\xBF", "????"},  // overlong two-byte forms
      {"\xE0\x80\xAF", "???"},  // overlong three-byte form
      {"\xF0\x80\x80\xAF", "????"},  // overlong four-byte form
      {"\xED\xA0\x80", "???"},  // a surrogate
      {"\xF4\x90\x80\x80\xF8\xFF", "??????"},  // above U+10FFFF, no lead byte
      {"\xF4\x8F\xBF\xBF", "?"},  // U+10FFFF: not in the table
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(utf8_to_cp437(std::string_view("A\0B", 3)), "A?B");
}

// The characters a terminal's keys give for `bytes`.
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

// Both decoders find the same sequences broken, at each edge of the lead bytes' ranges; a text
// gets a "?" for each byte of a broken one, the keys one U+FFFD for it, and the byte that broke it
// starts afresh.
TEST(Utf8Decoding, TextAndKeysFindTheSameSequencesBrokenAndMarkThemTheirOwnWay) {
  const struct {
    std::string_view bytes;
    std::string_view text;
    std::u32string keys;
  } cases[] = {
      {"\xC2\x80", "?", U"\u0080"},  // smallest of two bytes: whole, not in the table
      {"\xC1\xBF", "??", U"\uFFFD\uFFFD"},
      {"\xE0\xA0\x80", "?", U"\u0800"},
      {"\xE0\x9F\xBF", "???", U"\uFFFD\uFFFD\uFFFD"},
      {"\xED\x9F\xBF", "?", U"\uD7FF"},
      {"\xED\xA0\x80", "???", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x90\x80\x80", "?", U"\U00010000"},
      {"\xF0\x8F\xBF\xBF", "????", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x8F\xBF\xBF", "?", U"\U0010FFFF"},
      {"\xF4\x90\x80\x80", "????", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x95" "A", "??A", U"\uFFFDA"},
      {"\xF0\x9F\x98\xC3\xA9", "???\x82", U"\uFFFD\u00E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_cp437(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(decoded(c.bytes), c.keys) << c.bytes;
  }
}

TEST(Utf8Decoder, ResetDropsAnOpenSequence) {
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.take(0xE2), U"");
  decoder.reset();
  EXPECT_EQ(decoder.take('a'), U"a");
}

}  // namespace
}  // namespace korvanix
