#include "text/numeric_value.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

TEST(NumericValue, ReadsNumbersTheWayTheReadersNeedThem) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"5  ", 5},         {"  5", 5},       {"05 ", 5},          {"", 0},
      {"abc", 0},         {"12abc", 12},    {"1 2", 12},         {"\t-3", -3},
      {"+7", 7},          {"2.5", 2.5},     {".5", 0.5},         {"9512312359", 9512312359.0},
      {"&H1F", 31},       {"&o17", 15},     {"&X1", 0},          {"1\n0", 10},
      {"0000000000", 0},  {"1.2.3", 1.2},   {"-", 0},            {"- 4", -4},
      {".1166666666666666666666666666666666666666666666666666666",
       .1166666666666666666666666666666666666666666666666666666},
      {"1e5", 1},         {"-0.0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(numeric_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableIndex, RoundsHalfToEvenAndChecksBounds) {
  EXPECT_EQ(table_index(2.5, 0, 200), 2);
  EXPECT_EQ(table_index(3.5, 0, 200), 4);
  EXPECT_EQ(table_index(2.4, 0, 200), 2);
  EXPECT_EQ(table_index(-0.4, 0, 200), 0);
  EXPECT_EQ(table_index(200.5, 0, 200), 200);
  EXPECT_EQ(table_index(200.6, 0, 200), std::nullopt);
  EXPECT_EQ(table_index(-1, 0, 200), std::nullopt);
  EXPECT_EQ(table_index(1e300, 0, 200), std::nullopt);
}

TEST(NumberText, WritesSignPlaceAndFractionOnlyWhenPresent) {
  EXPECT_EQ(listing_text(3), " 3");
  EXPECT_EQ(number_item(3), " 3 ");
  EXPECT_EQ(number_item(-3), "-3 ");
  EXPECT_EQ(listing_text(2.5), " 2.5");
  EXPECT_EQ(listing_text(0.5), " .5");
  EXPECT_EQ(listing_text(-0.5), "-.5");
  EXPECT_EQ(number_digits(0), "0");
  EXPECT_EQ(number_digits(200), "200");
}

}  // namespace
}  // namespace korvanix
