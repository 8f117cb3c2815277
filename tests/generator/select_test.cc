#include "select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace korvanix {
namespace {

const ChartEntry filler_entry{"00-00-00", "00:00", "IT'S A ZaNtO TOOL!", "DON'T PANiC", "000"};

TEST(SplitChartEntry, GivesDayMonthYearHourMinuteAndZeroFilledConference) {
  EXPECT_EQ(split_chart_entry("12 9603172358Juno Pike\xFF"
                              "TYRIAN.ZIP"),
            (ChartEntry{"17-03-96", "23:58", "Juno Pike", "TYRIAN.ZIP", "012"}));
  EXPECT_EQ(split_chart_entry(filler_record), filler_entry);
  EXPECT_EQ(split_chart_entry("   9603172358\xFF\xFF"
                              "F"),
            (ChartEntry{"17-03-96", "23:58", "",
                        "\xFF"
                        "F",
                        "000"}));
  EXPECT_EQ(split_chart_entry("\xFF  9603172358A\xFF"
                              "F")
                .uploader_name,
            "A");
}

// The years 00-79 are 2000-2079: year 00 now comes after 99, on purpose. A stamp whose month
// is no month (00) keeps its plain value and so goes back among the years 19xx; equal keys, the
// fillers' among them, keep their slot order.
TEST(NewestFirst, OrdersByMinuteAndPutsTheYears00To79After1999) {
  std::array<std::string, chart_rows> lines;
  lines.fill(std::string(filler_record));
  const std::string_view stamps_and_names[] = {"9912312359Y99", "0001010000Y00", "8001010000Y80",
                                               "7912312359Y79", "2600011200M00", "9603011205U5",
                                               "9603011259U59", "9603011205V5"};
  for (std::size_t slot = 0; slot < std::size(stamps_and_names); ++slot) {
    lines[slot] = "5  " + std::string(stamps_and_names[slot]) + "\xFF" + "F";
  }
  std::array<std::string_view, chart_rows> records;
  std::copy(lines.begin(), lines.end(), records.begin());
  EXPECT_EQ(newest_first(records),
            (std::array<std::size_t, chart_rows>{3, 1, 0, 6, 5, 7, 2, 4, 8, 9}));
}

}  // namespace
}  // namespace korvanix
