#include "keys.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace korvanix {
namespace {

// A typed character becomes the byte whose glyph the screen shows for it, the glyphs of the
// control range among them, unless that byte is one a terminal or the file reader acts on.
TEST(TypedCharacterKey, TypesTheByteOfTheGlyphShownAndAQuestionMarkForOneThatWouldBeActedOn) {
  const struct {
    char32_t character;
    Key key;
  } cases[] = {
      {U'a', character_key('a')},
      {U' ', character_key(' ')},
      {U'~', character_key('~')},
      {U'é', character_key('\x82')},
      {U'═', character_key('\xCD')},
      {U'\u00A0', character_key('\xFF')},
      // glyphs of the control range that nothing acts on
      {U'☺', character_key('\x01')},
      {U'♥', character_key('\x03')},
      {U'♫', character_key('\x0E')},
      {U'☼', character_key('\x0F')},
      {U'►', character_key('\x10')},
      {U'◄', character_key('\x11')},
      {U'§', character_key('\x15')},
      {U'↑', character_key('\x18')},
      {U'∟', character_key('\x1C')},
      {U'▲', character_key('\x1E')},
      {U'▼', character_key('\x1F')},
      // glyphs of BEL, BS, TAB, LF, VT, FF, CR, the end-of-file mark, ESC and DEL
      {U'•', character_key('?')},
      {U'◘', character_key('?')},
      {U'○', character_key('?')},
      {U'◙', character_key('?')},
      {U'♂', character_key('?')},
      {U'♀', character_key('?')},
      {U'♪', character_key('?')},
      {U'→', character_key('?')},
      {U'←', character_key('?')},
      {U'⌂', character_key('?')},
      // outside the table, and the decoder's mark for a broken sequence
      {U'€', character_key('?')},
      {U'\u0085', character_key('?')},
      {U'😀', character_key('?')},
      {U'\uFFFD', character_key('?')},
      // the control characters themselves are keys, not text
      {U'\r', enter_key()},
      {U'\n', enter_key()},
      {U'\b', backspace_key()},
      {U'\x7F', backspace_key()},
      {U'\x1B', control_key('\x1B')},
      {U'\x1A', control_key('\x1A')},
      {U'\t', control_key('\t')},
      {U'\0', control_key('\0')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(typed_character_key(c.character), c.key) << "U+" << std::hex << static_cast<std::uint32_t>(c.character);
  }
}

}  // namespace
}  // namespace korvanix
