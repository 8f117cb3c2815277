#include "console_keys.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

TEST(ConsoleKey, GivesWhatTheLinuxTerminalGivesForTheSameKey) {
  const struct {
    std::uint16_t virtual_key;
    char16_t character;
    Key key;
  } cases[] = {
      {0x41, u'a', character_key('a')},
      {0x41, u'A', character_key('A')},
      {0xDE, u'\u00e4', character_key('\x84')},
      {0xDE, u'\u20ac', character_key('?')},
      {0x31, u'\u2591', character_key('\xb0')},
      {0, u'\u263a', character_key('\x01')},
      {0, u'\u2192', character_key('?')},
      {0, u'\u2190', character_key('?')},
      {0x0D, u'\r', enter_key()},
      {0x08, u'\b', backspace_key()},
      {0x1B, u'\x1b', control_key('\x1b')},
      {0x70, 0, scan_code_key(0x3B)},
      {0x79, 0, scan_code_key(0x44)},
      {0x7A, 0, scan_code_key(scan_code::f11)},
      {0x7B, 0, scan_code_key(scan_code::f12)},
      {0x26, 0, scan_code_key(scan_code::up)},
      {0x28, 0, scan_code_key(scan_code::down)},
      {0x25, 0, scan_code_key(scan_code::left)},
      {0x27, 0, scan_code_key(scan_code::right)},
      {0x24, 0, scan_code_key(scan_code::home)},
      {0x23, 0, scan_code_key(scan_code::end)},
      {0x21, 0, scan_code_key(scan_code::page_up)},
      {0x22, 0, scan_code_key(scan_code::page_down)},
      {0x2D, 0, scan_code_key(scan_code::insert)},
      {0x2E, 0, scan_code_key(scan_code::del)},
      {0x10, 0, Key{}},
      {0x7C, 0, Key{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console_key(c.virtual_key, c.character), c.key)
        << std::hex << c.virtual_key << " " << static_cast<int>(c.character);
  }
}

TEST(ConsoleKey, ACharacterBeyondTheFirstPlaneIsOneQuestionMark) {
  EXPECT_EQ(console_key(0, u'\xd83d'), character_key('?'));
  EXPECT_TRUE(console_key(0, u'\xde00').code.empty());
}

}  // namespace
}  // namespace korvanix
