#include "work_record.h"

#include <gtest/gtest.h>

#include "support/sort_key_model.h"
#include "support/upload_model.h"

namespace korvanix {
namespace {

// An upload line with the date and time in columns 3-16 and the uploader name from column 21.
std::string upload_line(std::string_view name_and_rest) {
  return "U 95-12-31 23:59 #1 " + std::string(name_and_rest);
}

TEST(WriteWorkRecordLine, CutsALogLineIntoItsRecord) {
  const std::string line = upload_line("JANE DOE up DOOM.ZIP conf:5 1234b 28800bps");
  ASSERT_EQ(line.find(" up "), 28u);  // columns 29 to 32
  EXPECT_EQ(written_record_line(line),
            "5  9512312359JANE DOE\xFF"
            "DOOM.ZIP");
}

TEST(WriteWorkRecordLine, FieldsFollowTheColumnsOfTheLog) {
  const struct {
    std::string line;
    WorkRecord record;
  } cases[] = {
      {upload_line("Ann up A.ZIP conf:12 x"), {"12 ", "9512312359", "Ann", "A.ZIP"}},
      {upload_line("Ann up A.ZIP conf:200"), {"200", "9512312359", "Ann", "A.ZIP"}},
      {upload_line("Ann up A.ZIP conf: 7"), {"   ", "9512312359", "Ann", "A.ZIP"}},
      {upload_line(" up A.ZIP conf:1 "), {"1  ", "9512312359", "", "A.ZIP"}},
      {upload_line("Ann up  conf:1 "), {"1  ", "9512312359", "Ann", ""}},
      {upload_line("Ann up MY FILE.ZIP conf:1 "), {"1  ", "9512312359", "Ann", "MY FILE.ZIP"}},
      {upload_line("Ann up A.ZIP up B.ZIP conf:1 "),
       {"1  ", "9512312359", "Ann", "A.ZIP up B.ZIP"}},
      {upload_line("Ann   up A.ZIP conf:1 "), {"1  ", "9512312359", "Ann  ", "A.ZIP"}},
      {upload_line("ABCDEFGHIJKLMNOPQRSTUVWXYZ up A.ZIP conf:1 "),
       {"1  ", "9512312359", "ABCDEFGHIJKLMNOPQRSTU", "A.ZIP"}},
      {upload_line(std::string("\x8E\0z up \xFE.ZIP conf:3 ", 20)),
       {"3  ", "9512312359", std::string("\x8E\0z", 3), "\xFE.ZIP"}},
  };
  for (const auto& c : cases) EXPECT_EQ(written_record_line(c.line), work_record_line(c.record)) << c.line;
}

// The markers are looked for sixteen bytes at a time; wherever they and bytes like their own
// fall in those blocks, and however the line ends, the record is the same.
TEST(WriteWorkRecordLine, FindsTheMarkersWhereverTheyStand) {
  for (std::size_t name_size = 0; name_size <= 40; ++name_size) {
    for (std::size_t tail_size = 0; tail_size <= 17; ++tail_size) {
      std::string name;
      for (std::size_t at = 0; at < name_size; ++at) name += "pfupconf"[at % 8];
      const std::string file = "F" + std::string(name_size % 5, 'f') + ".ZIP";
      const std::string tail = " " + std::string(tail_size, 'f');
      const std::string line = upload_line(name + " up " + file + " conf:12" + tail);
      EXPECT_EQ(written_record_line(line),
                work_record_line({"12 ", "9512312359", name.substr(0, 21), file}))
          << line;
    }
  }
}

TEST(FindUploadMarkers, SkipsLinesThatAreNoUploadOrBreakTheLayout) {
  const std::string lines[] = {
      upload_line("Ann dn A.ZIP conf:1 "),
      upload_line("Ann UP A.ZIP conf:1 "),
      upload_line("Ann up A.ZIP no conference"),
      upload_line("Ann up A.ZIP conf:1234 "),
      upload_line("conf:1 Ann up A.ZIP"),
      upload_line("Ann up conf:1 "),
      "U 95-12-31 23:59 up A.ZIP conf:1 ",
      "up",
      "",
  };
  for (const std::string& line : lines) EXPECT_FALSE(find_upload_markers(line)) << line;
}

// The record is written in place in a larger buffer: its own bytes, none before them, and past
// them at most the scratch bytes that the next record overwrites.
TEST(WriteWorkRecordLine, WritesItsOwnBytesAndNoMoreThanItsScratchAfterThem) {
  const struct {
    std::string line;
    std::string record;
  } cases[] = {
      {upload_line("Ann up A.ZIP conf:12 x"), "12 9512312359Ann\xFF" "A.ZIP"},
      {upload_line(" up  conf: "), "   9512312359\xFF"},
      {upload_line("A very long uploader name up X conf:200"),
       "2009512312359A very long uploader \xFF" "X"},
      {upload_line("Ann up " + std::string(40, 'F') + " conf:7"),
       "7  9512312359Ann\xFF" + std::string(40, 'F')},
  };
  for (const auto& c : cases) {
    const auto markers = find_upload_markers(c.line);
    ASSERT_TRUE(markers) << c.line;
    ASSERT_EQ(work_record_size(*markers), c.record.size()) << c.line;
    const std::string line = c.line + std::string(line_scan_margin, '#');
    std::string buffer(c.record.size() + work_record_scratch + 8, '#');
    write_work_record_line(std::string_view(line).substr(0, c.line.size()), *markers,
                           buffer.data() + 4);
    EXPECT_EQ(buffer.substr(0, 4 + c.record.size()), "####" + c.record) << c.line;
    EXPECT_EQ(buffer.substr(buffer.size() - 4), "####") << c.line;
  }
}

TEST(RecordConferenceIndex, RoundsTheNumericValueOfTheConferenceField) {
  const struct {
    std::string_view field;
    std::optional<int> index;
    bool exact;
  } cases[] = {
      {"5  ", 5, true},  {"  5", 5, true},   {"05 ", 5, true},   {"1 2", 12, true},
      {"   ", 0, true},  {"200", 200, true}, {"201", {}, false}, {"-1 ", {}, false},
      {"1.5", 2, false}, {"2.5", 2, false},  {"&H1", 1, true},   {"x  ", 0, true},
  };
  for (const auto& c : cases) {
    const auto conference = record_conference_index(std::string(c.field) +
                                                    "9512312359A\xFF"
                                                    "B");
    ASSERT_EQ(conference.has_value(), c.index.has_value()) << c.field;
    if (!c.index) continue;
    EXPECT_EQ(conference->index, *c.index) << c.field;
    EXPECT_EQ(conference->exact, c.exact) << c.field;
  }
}

// Years 00-79 are 2000-2079, after 1980-1999: a stamp whose year and month are digits that say
// so counts 10^10 more. Any other stamp is its plain numeric value, the filler's zeros too.
TEST(RecordSortKey, IsTheStampAsAWholeNumberWithTheYears00To79After1999) {
  const struct {
    std::string_view stamp;
    double key;
  } cases[] = {
      {"9512312359", 9512312359.0},
      {"8001010000", 8001010000.0},
      {"0001010000", 1e10 + 1010000.0},
      {"7912312359", 1e10 + 7912312359.0},
      {"2603011200", 1e10 + 2603011200.0},
      {"0000000000", 0.0},                 // the filler
      {"2600011200", 2600011200.0},        // month 00
      {"2613011200", 2613011200.0},        // month 13
      {"2 03011200", 203011200.0},         // a blank in the year
      {"26 3011200", 263011200.0},         // a blank in the month
      {"2603xx1200", 1e10 + 2603.0},       // the number ends at the x; year and month still count
      {"-603011200", -603011200.0},        // a sign is no digit
      {"26", 26.0},                        // a record cut short in the stamp
  };
  for (const auto& c : cases) {
    EXPECT_EQ(record_sort_key("5  " + std::string(c.stamp)), c.key) << c.stamp;
  }
  EXPECT_GT(record_sort_key("5  0001010000\xFF"), record_sort_key("5  9912312359\xFF"));
  EXPECT_LT(record_sort_key("5  2603011158\xFF"), record_sort_key("5  2603011159\xFF"));
}

// The hot loop writes records and finds keys from a line's markers alone; that must give the
// record and key that plain searches of the line and the general number reader give.
TEST(UploadMarkers, GiveTheRecordAndKeyOfTheLine) {
  const std::string lines[] = {
      upload_line("Ann up A.ZIP conf:12 x"),
      upload_line("Ann up A.ZIP conf:200"),
      upload_line("Ann up A.ZIP conf:"),
      upload_line("Ann up A.ZIP conf: 7"),
      upload_line(" up  conf:1 "),
      upload_line("Ann up  conf:1 "),
      upload_line("Jeff Puppet up pup.zip conf:5 up conf:6 "),
      upload_line("Ann up up A.ZIP conf:1 conf:2"),
      upload_line("A very long uploader name up X conf:200"),
      upload_line(std::string("\x8E\0z up \xFE.ZIP conf:3 ", 20)),
      "U 95-12-31 23:59 #1  up  conf:",
      "U 9x-12-31 2 :5  #1 Ann up F conf:1",
      "U 26-03-01 10:00 #1 Ann up F conf:1",
      "U 26-03-0x 10:00 #1 Ann up F conf:1",
      "U 26-13-01 10:00 #1 Ann up F conf:1",
      "U 2 -03-01 10:00 #1 Ann up F conf:1",
      "U 00-00-00 00:00 #1 Ann up F conf:1",
  };
  for (const std::string& line : lines) {
    const auto markers = find_upload_markers(line);
    ASSERT_TRUE(markers) << line;
    const auto expected = parse_upload_line(line);
    ASSERT_TRUE(expected) << line;
    EXPECT_EQ(written_record_line(line), work_record_line(*expected)) << line;
    EXPECT_EQ(upload_sort_key(line, *markers), expected_sort_key(expected->stamp)) << line;
  }
}

}  // namespace
}  // namespace korvanix
