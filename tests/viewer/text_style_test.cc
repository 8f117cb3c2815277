#include "text_style.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

// Each row applies its sequences to a fresh screen, one after another, and shows a cell written
// in the result.
TEST(ColourSequence, GivesTheColoursOfADosTerminal) {
  using enum BlinkShown;
  const struct {
    std::vector<std::string_view> sequences;
    BlinkShown blink_shown;
    ShownColours shown;
  } cases[] = {
      {{}, as_blink, {7, 0, false}},
      {{"0;0;33"}, as_blink, {3, 0, false}},
      {{"1;32"}, as_blink, {10, 0, false}},
      {{"32", "1"}, as_blink, {10, 0, false}},
      {{"1;32", "22"}, as_blink, {2, 0, false}},
      {{"1;33;44"}, as_blink, {11, 4, false}},
      {{"44", ""}, as_blink, {7, 0, false}},
      {{"31", "39", "41", "49"}, as_blink, {7, 0, false}},
      {{"1;30"}, as_blink, {8, 0, false}},
      {{"7;31;42"}, as_blink, {2, 1, false}},
      {{"7;1;31", "27"}, as_blink, {9, 0, false}},
      {{"7;1;31"}, as_blink, {8, 1, false}},
      {{"1;32;44;8"}, as_blink, {4, 4, false}},
      {{"8", "28;31"}, as_blink, {0, 0, false}},
      {{"5;31"}, as_blink, {1, 0, true}},
      {{"5;31", "25"}, as_blink, {1, 0, false}},
      {{"5;1;31;44"}, as_bright_background, {9, 12, false}},
      {{"1;31;44"}, as_bright_background, {9, 4, false}},
      // Codes that a DOS terminal does not know change nothing.
      {{"95;104"}, as_blink, {7, 0, false}},
      {{"38;5;196;32"}, as_blink, {2, 0, true}},
      {{"2;3;4;31"}, as_blink, {1, 0, false}},
      {{"31", "?25"}, as_blink, {1, 0, false}},
      {{"31", "1;3x"}, as_blink, {1, 0, false}},
      {{"99999999999999999999;31"}, as_blink, {1, 0, false}},
      {{";;32"}, as_blink, {2, 0, false}},
  };
  for (const auto& c : cases) {
    TextStyle style;
    for (const std::string_view sequence : c.sequences) {
      ColourSequence colours(style);
      for (const char byte : sequence) colours.take(byte);
      style = colours.style();
    }
    EXPECT_EQ(shown_colours(cell_style(style), c.blink_shown), c.shown)
        << ::testing::PrintToString(c.sequences);
  }
}

}  // namespace
}  // namespace korvanix
