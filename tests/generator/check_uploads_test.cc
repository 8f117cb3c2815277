#include "check_uploads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "select.h"
#include "support/hand_fed_rings.h"
#include "text/cp437.h"
#include "upload_scan.h"
#include "work_record.h"

namespace korvanix {
namespace {

// Every line is numbered, the long lines the reader left out among them, and the first five
// skipped ones are named with their fault.
TEST(LogCheck, NumbersEveryLineAndNamesTheFirstSkippedOnes) {
  LogCheck log(0);
  log.saw_line("U 96-03-19 06:11 #2 Juno Pike up A conf:3", true, 0);
  log.saw_line("U 96-03-19 06:11 up A conf:3", false, 0);
  log.saw_line("  96-03-19 06:12 #2 Juno Pike logged off", false, 2);
  EXPECT_EQ(log.line_number(), 5u);
  log.saw_line("U 96-03-19 06:13 #2 Juno Pike up A", false, 2);
  log.saw_line("U 96-03-19 06:14 #2 Juno Pike up A conf:3", true, 2);
  log.saw_end(4);
  const LogFindings expected{
      9, 0, 6,
      {{2, LineFault::marker_before_column_21}, {3, LineFault::line_too_long},
       {4, LineFault::line_too_long}, {6, LineFault::no_conference_marker},
       {8, LineFault::line_too_long}},
      0, {}};
  EXPECT_EQ(log.findings(), expected);
}

// Every byte value, at every place of records of every short length, among bytes that are none.
TEST(HoldsActedOnByte, FindsEachByteATerminalActsOnWhereverItStandsAndNoOther) {
  for (std::size_t size = 1; size <= 24; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int value = 0; value < 256; ++value) {
        std::string record(size, value % 2 == 0 ? ' ' : '\xFF');
        record[at] = static_cast<char>(value);
        EXPECT_EQ(holds_acted_on_byte(record), terminal_acts_on(static_cast<unsigned char>(value)))
            << size << " " << at << " " << value;
      }
    }
  }
}

struct TakenLine {
  std::string line;
  std::uint64_t line_number;
};

// The uploads as collection gives them to the check: counted by log and conference, the ones with
// bytes that the charts show as "?" noted, and the records in the rings as a run puts them there.
TEST(CheckedUploads, CountsEachUploadNotesControlBytesAndFillsTheRingsAsARunDoes) {
  const TakenLine lines[] = {
      {"U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b", 1},
      {"U 96-03-01 10:01 #1 Juno\x1b[2J up TYRIAN.ZIP conf:5 100b", 3},
      {"U 96-03-01 10:02 #1 Juno Pike up TAB\tBED.ZIP conf:9 1b", 4},
      {"U 96-03-01 10:03 #1 Juno Pike up FAR.ZIP conf:250 1b", 5},
      {"U 96-03-01 10:04 #1 Juno Pike up NONE.ZIP conf: 1b", 6},
      {"U 96-0\x7f-01 10:05 #1 Juno Pike up A.ZIP conf:5", 9},
  };
  ConferenceNameTable table{};
  table[0] = "No Conference";
  table[5] = "Games";
  const std::vector<int> list_numbers = {0, 5};
  CheckedUploads uploads(list_numbers, table);
  HandFedRings run_lists(list_numbers, table);
  LogFindings log;
  for (const TakenLine& taken : lines) {
    std::string bytes = taken.line + std::string(line_scan_margin, '\0');
    UploadLineScan scan;
    scan(bytes.data(), bytes.data() + taken.line.size());
    ASSERT_TRUE(scan.markers()) << taken.line;
    // The line as a reader gives it, with the bytes after it that the record's writer may read.
    const std::string_view line(bytes.data(), taken.line.size());
    uploads.take(line, *scan.markers(), log, taken.line_number, log_place(1, 0));
    run_lists.take(work_record_line(line, *scan.markers()));
  }
  EXPECT_EQ(log.uploads, 6u);
  EXPECT_EQ(log.control_byte_uploads, 3u);
  EXPECT_EQ(log.first_control_byte_lines, (std::vector<std::uint64_t>{3, 4, 9}));
  std::array<std::uint64_t, highest_conference_number + 1> by_conference{};
  by_conference[0] = 1;
  by_conference[5] = 3;
  by_conference[9] = 1;
  EXPECT_EQ(uploads.by_conference(), by_conference);
  EXPECT_EQ(uploads.outside_conferences(), 1u);
  const LatestUploads lists = uploads.close_lists();
  for (const int list_number : list_numbers) {
    EXPECT_EQ(lists.chart_entries(list_number), run_lists.chart_entries(list_number));
  }
}

// A record too long for the rings to hold is kept as the place of its upload line, which names
// the log and where the line starts in it.
TEST(CheckedUploads, KeepsATooLongRecordAsThePlaceOfItsLineInItsLog) {
  ConferenceNameTable table{};
  table[0] = "No Conference";
  table[5] = "Games";
  CheckedUploads uploads({5}, table);
  const std::string line =
      "U 96-03-01 10:00 #1 Juno Pike up " + std::string(2000, 'F') + " conf:5 100b";
  std::string bytes = line + std::string(line_scan_margin, '\0');
  UploadLineScan scan;
  scan(bytes.data(), bytes.data() + line.size());
  const std::string_view read_line(bytes.data(), line.size());
  LogFindings log;
  uploads.take(read_line, *scan.markers(), log, 7, log_place(3, 123456789));
  std::vector<std::uint64_t> asked;
  const LatestUploads lists = uploads.close_lists();
  const ChartEntries entries = lists.chart_entries(5, [&](std::uint64_t place, std::size_t size) {
    asked.push_back(place);
    std::string record = work_record_line(read_line, *scan.markers());
    EXPECT_EQ(record.size(), size);
    return record;
  });
  EXPECT_EQ(asked, std::vector<std::uint64_t>{log_place(3, 123456789)});
  EXPECT_EQ(log_of_place(asked.front()), 3u);
  EXPECT_EQ(line_offset_of_place(asked.front()), 123456789u);
  EXPECT_EQ(entries.front().file_name, std::string(2000, 'F'));
}

}  // namespace
}  // namespace korvanix
