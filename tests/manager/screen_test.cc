#include "screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/run_time_error.h"
#include "support/error_of.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::ThrownError;

struct Place {
  int row;
  int column;
  bool operator==(const Place&) const = default;
};

Place cursor(const Screen& screen) { return {screen.cursor_row(), screen.cursor_column()}; }

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "row " << place.row << " column " << place.column;
}

TEST(ScreenModel, TextPastColumnEightyContinuesOnTheNextRow) {
  Screen screen;
  screen.locate(2, 76);
  screen.write_text("0123456789");
  EXPECT_EQ(screen.row_text(2).substr(75), "01234");
  EXPECT_EQ(screen.row_text(3).substr(0, 6), "56789 ");
  EXPECT_EQ(cursor(screen), (Place{3, 6}));
}

TEST(ScreenModel, CursorWaitsOnAFullRowUntilTheNextCharacterOrLineEnd) {
  Screen screen;
  screen.write_text(std::string(80, 'a'));
  EXPECT_EQ(cursor(screen), (Place{1, 81}));
  screen.line_end();
  EXPECT_EQ(cursor(screen), (Place{2, 1}));

  screen.write_text(std::string(80, 'b'));
  screen.write_text("c");
  EXPECT_EQ(screen.row_text(2), std::string(80, 'b'));
  EXPECT_EQ(screen.row_text(3)[0], 'c');
  EXPECT_EQ(cursor(screen), (Place{3, 2}));
}

TEST(ScreenModel, RoomCheckEndsTheLineBeforeAnItemThatDoesNotFit) {
  const struct {
    int column;
    std::size_t length;
    Place end;
  } cases[] = {
      {75, 6, {5, 81}},   // exactly the six columns left
      {75, 7, {6, 8}},    // one too many: the whole item on the next row
      {1, 100, {6, 21}},  // from column 1 there is no line end; it runs on
      {81, 1, {6, 2}},    // after column 80 nothing is left
      {81, 0, {5, 81}},   // an empty item needs no room
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.locate(5, std::min(c.column, 80));
    if (c.column == 81) screen.write_text("x");
    screen.write_item(std::string(c.length, 'i'));
    EXPECT_EQ(cursor(screen), c.end) << "column " << c.column << " length " << c.length;
  }
}

TEST(ScreenModel, ZoneAdvanceGoesToTheNextZoneOrEndsTheLine) {
  const struct {
    int used;
    Place end;
  } cases[] = {
      {0, {5, 15}},  {13, {5, 15}}, {14, {5, 29}}, {28, {5, 43}}, {42, {5, 57}},
      {52, {5, 57}}, {55, {5, 57}}, {56, {6, 1}},  {65, {6, 1}},  {79, {6, 1}},
      {80, {6, 1}},  // after column 80: one line end, no blank row
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.locate(5, 1);
    screen.write_text(std::string(static_cast<std::size_t>(c.used), 'u'));
    screen.zone_advance();
    EXPECT_EQ(cursor(screen), c.end) << c.used << " columns used";
  }
}

TEST(ScreenModel, RowsOneToTwentyFourScrollAndRowTwentyFiveStays) {
  Screen screen;
  screen.locate(25, 1);
  screen.write_text("row 25");
  screen.locate(1, 1);
  for (int line = 1; line <= 26; ++line) {
    screen.write_item("line " + std::to_string(line));
    screen.line_end();
  }
  EXPECT_EQ(screen.scroll_count(), 3);
  EXPECT_EQ(screen.row_text(1).substr(0, 7), "line 4 ");
  EXPECT_EQ(screen.row_text(23).substr(0, 8), "line 26 ");
  EXPECT_EQ(screen.row_text(24), std::string(80, ' '));
  EXPECT_EQ(screen.row_text(25).substr(0, 7), "row 25 ");
  EXPECT_EQ(cursor(screen), (Place{24, 1}));
}

TEST(ScreenModel, ClearBlanksEveryRowAndKeepsTheCursorVisibility) {
  Screen screen;
  screen.write_text("text");
  screen.set_cursor_visibility(CursorVisibility::shown);
  screen.locate(25, 80);
  screen.write_text("z");
  screen.clear();
  for (int row = 1; row <= screen_rows; ++row) EXPECT_EQ(screen.row_text(row), std::string(80, ' '));
  EXPECT_EQ(cursor(screen), (Place{1, 1}));
  EXPECT_EQ(screen.cursor_visibility(), CursorVisibility::shown);
}

TEST(ScreenModel, PlaceOutsideTheScreenIsIllegalFunctionCall) {
  Screen screen;
  for (const Place place : {Place{0, 1}, Place{26, 1}, Place{1, 0}, Place{1, 81}}) {
    EXPECT_EQ(error_of([&] { screen.locate(place.row, place.column); }),
              ThrownError("Illegal function call"))
        << place;
  }
}

}  // namespace
}  // namespace korvanix
