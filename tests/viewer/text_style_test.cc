#include "text_style.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

// Each row applies its sequences to a fresh screen, one after another.
TEST(ColourSequence, GivesTheCellColoursOfThePcScreen) {
  const struct {
    std::vector<std::string_view> sequences;
    CellColours colours;
  } cases[] = {
      {{}, {7, 0}},
      {{"0;0;33"}, {3, 0}},
      {{"1;32"}, {10, 0}},
      {{"32", "1"}, {10, 0}},
      {{"1;32", "22"}, {2, 0}},
      {{"1;33;44"}, {11, 4}},
      {{"44", ""}, {7, 0}},
      {{"1;31", "0"}, {7, 0}},
      {{"31", "39", "41", "49"}, {7, 0}},
      {{"95;104"}, {13, 12}},
      {{"1;95"}, {13, 0}},
      {{"1", "0;36"}, {6, 0}},
      {{"1;30"}, {8, 0}},
      {{"7;31;42"}, {2, 1}},
      {{"7;1;31", "27"}, {9, 0}},
      {{"38;5;196;32"}, {2, 0}},
      {{"48;2;1;2;3;45"}, {7, 5}},
      {{"38"}, {7, 0}},
      {{"4;5;8;31"}, {1, 0}},
      {{"31", "?25"}, {1, 0}},
      {{"31", "1;3x"}, {1, 0}},
      {{"99999999999999999999;31"}, {1, 0}},
      {{";;32"}, {2, 0}},
  };
  for (const auto& c : cases) {
    TextStyle style;
    for (const std::string_view sequence : c.sequences) style = apply_colour_sequence(style, sequence);
    const CellColours colours = cell_colours(style);
    EXPECT_EQ(colours.foreground, c.colours.foreground) << ::testing::PrintToString(c.sequences);
    EXPECT_EQ(colours.background, c.colours.background) << ::testing::PrintToString(c.sequences);
  }
}

}  // namespace
}  // namespace korvanix
