#include "curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace korvanix {
namespace {

TEST(CursesKey, GivesWhatTheWindowsConsoleGivesForTheSameKey) {
  const struct {
    int code;
    Key key;
  } cases[] = {
      {KEY_F(1), scan_code_key(0x3B)},
      {KEY_F(2), scan_code_key(0x3C)},
      {KEY_F(10), scan_code_key(0x44)},
      {KEY_F(11), scan_code_key(0x85)},
      {KEY_F(12), scan_code_key(0x86)},
      {KEY_UP, scan_code_key(0x48)},
      {KEY_DOWN, scan_code_key(0x50)},
      {KEY_LEFT, scan_code_key(0x4B)},
      {KEY_RIGHT, scan_code_key(0x4D)},
      {KEY_HOME, scan_code_key(0x47)},
      {KEY_END, scan_code_key(0x4F)},
      {KEY_PPAGE, scan_code_key(0x49)},
      {KEY_NPAGE, scan_code_key(0x51)},
      {KEY_IC, scan_code_key(0x52)},
      {KEY_DC, scan_code_key(0x53)},
      {KEY_BACKSPACE, backspace_key()},
      {KEY_ENTER, enter_key()},
      // keys the manager has no use for, and codes that are no key
      {KEY_F(13), Key{}},
      {KEY_F(0), Key{}},
      {KEY_BTAB, Key{}},
      {KEY_MOUSE, Key{}},
      {KEY_RESIZE, Key{}},
      {'A', Key{}},
  };
  for (const auto& c : cases) EXPECT_EQ(curses_key(c.code), c.key) << std::oct << c.code;
}

}  // namespace
}  // namespace korvanix
