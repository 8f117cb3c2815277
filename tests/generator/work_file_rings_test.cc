#include "work_file_rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/line_reader.h"
#include "support/hand_fed_rings.h"
#include "support/select_latest.h"
#include "support/temp_directory.h"
#include "support/upload_model.h"

namespace korvanix {
namespace {

using testing::read_file;
using testing::TempDirectory;
using testing::write_file;

std::string two_digits(int number) {
  return std::string(number < 10 ? "0" : "") + std::to_string(number);
}

// An upload line of conference `conference` stamped 96-03-`day`, `minute` minutes after
// midnight, by "U<tag>", of the file "F<tag>.ZIP", made `file_name_size` bytes long by "n"s
// before its ".ZIP".
std::string upload_line(std::string_view conference, int day, int minute, int tag,
                        std::size_t file_name_size = 0) {
  const std::string stamp =
      two_digits(day) + " " + two_digits(minute / 60 % 24) + ":" + two_digits(minute % 60);
  std::string file_name = "F" + std::to_string(tag);
  if (file_name.size() + 4 < file_name_size) {
    file_name += std::string(file_name_size - file_name.size() - 4, 'n');
  }
  return "U 96-03-" + stamp + " #1 U" + std::to_string(tag) + " up " + file_name +
         ".ZIP conf:" + std::string(conference) + " 1b";
}

ConferenceNameTable every_conference_named() {
  ConferenceNameTable table;
  for (std::size_t number = 0; number < table.size(); ++number) {
    table[number] = "Conference " + std::to_string(number);
  }
  return table;
}

const ConferenceNameTable five_and_twelve = [] {
  ConferenceNameTable table{};
  table[0] = "No Conference";
  table[5] = "Games";
  table[12] = "ANSI Art";
  return table;
}();

const ChartEntry filler_entry{"00-00-00", "00:00", "IT'S A ZaNtO TOOL!", "DON'T PANiC", "000"};

// A work record of conference `conference` stamped 96-03-dd hh:mm, uploaded by "U<tag>".
std::string record(std::string_view conference, int day, int minute, int tag) {
  std::string field(conference);
  field.resize(3, ' ');
  return field + "9603" + two_digits(day) + "12" + two_digits(minute) + "U" + std::to_string(tag) + "\xFF" + "F" + std::to_string(tag) + ".ZIP";
}

std::vector<std::string> uploaders(const ChartEntries& entries) {
  std::vector<std::string> result;
  for (const ChartEntry& entry : entries) result.push_back(entry.uploader_name);
  return result;
}

TEST(Rings, ListWithoutUploadsShowsTenFillers) {
  HandFedRings latest({0, 5}, five_and_twelve);
  latest.take(record("12", 1, 0, 1));
  ChartEntries expected;
  expected.fill(filler_entry);
  EXPECT_EQ(latest.chart_entries(5), expected);
}

TEST(Rings, ShowsUploadsNewestFirstAndFillersLast) {
  HandFedRings latest({5}, five_and_twelve);
  latest.take(record("5", 2, 0, 1));
  latest.take(record("5", 9, 0, 2));
  latest.take(record("5", 3, 0, 3));
  const ChartEntries entries = latest.chart_entries(5);
  EXPECT_EQ(
      uploaders(entries),
      (std::vector<std::string>{"U2", "U3", "U1", "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!",
                                "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!",
                                "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!"}));
  EXPECT_EQ(entries[0], (ChartEntry{"09-03-96", "12:00", "U2", "F2.ZIP", "005"}));
}

TEST(Rings, KeepsTheLastTenInLogOrderNotTheLatestStamps) {
  HandFedRings latest({5}, five_and_twelve);
  latest.take(record("5", 28, 0, 0));  // the latest stamp, but eleven uploads follow it
  for (int tag = 1; tag <= 12; ++tag) latest.take(record("5", tag, 0, tag));
  EXPECT_EQ(
      uploaders(latest.chart_entries(5)),
      (std::vector<std::string>{"U12", "U11", "U10", "U9", "U8", "U7", "U6", "U5", "U4", "U3"}));
}

TEST(Rings, ListsTakeOnlyConferencesThatHaveAName) {
  HandFedRings latest({0, 5, 12}, five_and_twelve);
  const std::pair<std::string_view, int> uploads[] = {{"5", 1},  {"05", 2},  {"  5", 3}, {"12", 4},
                                                      {"", 5},   {"7", 6},   {"201", 7}, {"4.6", 8},
                                                      {"-5", 9}, {"999", 10}};
  for (const auto& [conference, tag] : uploads) latest.take(record(conference, tag, 0, tag));
  const auto first_four = [](const ChartEntries& entries) {
    const auto all = uploaders(entries);
    return std::vector<std::string>(all.begin(), all.begin() + 4);
  };
  EXPECT_EQ(first_four(latest.chart_entries(0)),
            (std::vector<std::string>{"U8", "U5", "U4", "U3"}));
  EXPECT_EQ(first_four(latest.chart_entries(5)),
            (std::vector<std::string>{"U3", "U2", "U1", "IT'S A ZaNtO TOOL!"}));
  EXPECT_EQ(first_four(latest.chart_entries(12)),
            (std::vector<std::string>{"U4", "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!",
                                      "IT'S A ZaNtO TOOL!"}));
}

// The work file that WorkFileRings writes for some upload lines, and the rings it gives up.
struct Written {
  std::vector<std::string> records;  // in the work file's order, as the reference model has them
  std::string work_file;             // the file's bytes
  LatestUploads lists;
};

// Writes `lines` through WorkFileRings with a buffer of `buffer_size` bytes, each line with the
// bytes after it that the record's writer may read, as collection gives them.
Written write_through_rings(const std::vector<std::string>& lines, std::size_t buffer_size,
                            const std::vector<int>& list_numbers, const ConferenceNameTable& table) {
  WorkFileRings rings(list_numbers, table, "KORVANIX.TMP", "KORVANIX.TMP",
                      buffer_size);
  std::vector<std::string> records;
  for (const std::string& line : lines) {
    const std::string bytes = line + std::string(line_scan_margin, '\0');
    const std::string_view read(bytes.data(), line.size());
    const auto markers = find_upload_markers(read);
    EXPECT_TRUE(markers) << line;
    rings.write(read, *markers);
    records.push_back(*written_record_line(line));
  }
  LatestUploads lists = rings.close();
  return {records, read_file("KORVANIX.TMP"), std::move(lists)};
}

std::string lines_of(const std::vector<std::string>& records) {
  std::string lines;
  for (const std::string& record : records) lines += record + "\r\n";
  return lines;
}

// Reads the written work file and counts the reads, each of a record kept by its place.
struct WorkFileReads {
  const std::string& work_file;
  int reads = 0;
  WorkFileReader reader() {
    return [this](std::uint64_t offset, std::size_t size) {
      EXPECT_GT(size, longest_kept_record);
      EXPECT_LE(offset + size, work_file.size());
      ++reads;
      return work_file.substr(offset, size);
    };
  }
};

// From a buffer that holds every record to one written out at each record: the slots view the
// records in the buffer and copy those they still view before it is written out, and at close.
TEST(WorkFileRings, GivesTheLastTenOfEachListWhateverTheBufferSize) {
  std::vector<std::string> lines;
  for (int tag = 1; tag <= 45; ++tag) {
    lines.push_back(upload_line(tag % 3 == 0 ? "12" : tag % 3 == 1 ? "5" : "7", tag % 28 + 1,
                                tag * 7, tag, tag % 4 * 20));
  }
  const std::vector<int> list_numbers = {0, 5, 12};
  for (const std::size_t buffer_size : {std::size_t{1}, std::size_t{90}, std::size_t{250},
                                        std::size_t{1000}, std::size_t{1024 * 1024}}) {
    TempDirectory directory;
    const Written written = write_through_rings(lines, buffer_size, list_numbers, five_and_twelve);
    EXPECT_EQ(written.work_file, lines_of(written.records)) << buffer_size;
    for (const int list_number : list_numbers) {
      EXPECT_EQ(written.lists.chart_entries(list_number),
                expected_entries(list_number, written.records, five_and_twelve))
          << "list " << list_number << ", buffer of " << buffer_size;
    }
  }
}

// The buffer a record was viewed in is written out while the other is filled, and then filled
// again: a slot that had not copied its record would show the later bytes.
TEST(WorkFileRings, SlotsHoldTheirOwnCopyOnceTheBufferIsWrittenOut) {
  TempDirectory directory;
  std::vector<std::string> lines;
  for (int tag = 1; tag <= 4; ++tag) lines.push_back(upload_line("5", tag, 0, tag));
  for (int tag = 5; tag <= 60; ++tag) lines.push_back(upload_line("12", tag % 28 + 1, 0, tag));
  const Written written = write_through_rings(lines, 100, {5, 12}, five_and_twelve);
  const ChartEntries entries = written.lists.chart_entries(5);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(entries[static_cast<std::size_t>(row)],
              (ChartEntry{"0" + std::to_string(4 - row) + "-03-96", "00:00",
                          "U" + std::to_string(4 - row), "F" + std::to_string(4 - row) + ".ZIP",
                          "005"}));
  }
  EXPECT_EQ(entries[4].uploader_name, "IT'S A ZaNtO TOOL!");
  EXPECT_EQ(written.lists.chart_entries(12),
            expected_entries(12, written.records, five_and_twelve));
}

// Records of the longest length a slot holds whole, one byte more, and far longer: the longer
// ones are kept as their place in the work file, whether they were still in the buffer or
// written out, and read from there for their chart.
TEST(WorkFileRings, KeepsRecordsOver1KiBByTheirPlaceInTheWorkFile) {
  std::vector<std::string> lines;
  for (int tag = 1; tag <= 16; ++tag) {
    // The record holds "U<tag>", a 0xFF and the file name after its conference and stamp.
    const std::size_t held_whole = longest_kept_record - conference_field_width - stamp_width -
                                   (1 + std::to_string(tag).size()) - 1;
    const std::size_t file_name_size = tag % 4 == 0   ? held_whole
                                       : tag % 4 == 1 ? held_whole + 1
                                       : tag % 4 == 2 ? 30000
                                                      : 0;
    lines.push_back(upload_line(tag % 2 ? "5" : "12", 1, tag, tag, file_name_size));
  }
  const std::vector<int> list_numbers = {0, 5, 12};
  for (const std::size_t buffer_size : {std::size_t{1}, std::size_t{3000}, std::size_t{1 << 20}}) {
    TempDirectory directory;
    const Written written = write_through_rings(lines, buffer_size, list_numbers, five_and_twelve);
    ASSERT_EQ(written.records[3].size(), longest_kept_record);
    ASSERT_EQ(written.records[0].size(), longest_kept_record + 1);
    WorkFileReads work_file{written.work_file};
    for (const int list_number : list_numbers) {
      EXPECT_EQ(written.lists.chart_entries(list_number, work_file.reader()),
                expected_entries(list_number, written.records, five_and_twelve))
          << "list " << list_number << ", buffer of " << buffer_size;
    }
    // The main list shows the last 10 of the 16, each single list its 8: 4 of each are over 1 KiB.
    EXPECT_EQ(work_file.reads, 4 + 4 + 4) << buffer_size;
  }
}

// Thirteen uploads in one minute: records 11 to 13 overwrite slots 1 to 3, and the order of equal
// keys is the slot order, not the order they were written in.
TEST(WorkFileRings, EqualStampsKeepTheirSlotOrder) {
  TempDirectory directory;
  std::vector<std::string> lines;
  for (int tag = 1; tag <= 13; ++tag) lines.push_back(upload_line("5", 1, 0, tag));
  const Written written = write_through_rings(lines, 120, {5}, five_and_twelve);
  EXPECT_EQ(
      uploaders(written.lists.chart_entries(5)),
      (std::vector<std::string>{"U11", "U12", "U13", "U4", "U5", "U6", "U7", "U8", "U9", "U10"}));
}

// Every conference has a list, and the records' numbers are spelt every way that reaches one, or
// none: the main list and each single list take theirs through the one buffer.
TEST(WorkFileRings, FillsTheRingOfEveryConference) {
  TempDirectory directory;
  const ConferenceNameTable table = every_conference_named();
  std::vector<int> list_numbers;
  for (int number = 0; number <= highest_conference_number; ++number) {
    list_numbers.push_back(number);
  }
  const std::string_view odd_numbers[] = {"007", "4.6", "-3", "999", "201", "1e2", "0.5"};
  std::vector<std::string> lines;
  for (int tag = 1; tag <= 3000; ++tag) {
    const std::string conference = tag % 11 == 0 ? std::string(odd_numbers[tag / 11 % 7])
                                                 : std::to_string(tag * 37 % 211);
    lines.push_back(upload_line(conference, tag % 28 + 1, tag % 1440, tag));
  }
  const Written written = write_through_rings(lines, 700, list_numbers, table);
  for (const int list_number : list_numbers) {
    EXPECT_EQ(written.lists.chart_entries(list_number),
              expected_entries(list_number, written.records, table))
        << "list " << list_number;
  }
}

// The check's rings have no work file: each record is copied at once, a long one kept as the
// place its line has in its log.
TEST(WorkFileRings, WithoutAWorkFileCopiesEachRecordWithItsPlace) {
  std::vector<std::string> records;
  for (int tag = 1; tag <= 14; ++tag) {
    records.push_back(*written_record_line(
        upload_line(tag % 2 ? "5" : "12", tag, 0, tag, tag % 5 == 0 ? 3000 : 5)));
  }
  WorkFileRings rings({0, 5, 12}, five_and_twelve);
  std::string scratch;
  for (std::size_t i = 0; i < records.size(); ++i) {
    scratch = records[i];
    rings.take(scratch, 1000 * i);
    scratch.assign(scratch.size(), 'X');
  }
  const LatestUploads lists = rings.close();
  std::vector<std::uint64_t> places;
  const WorkFileReader reader = [&](std::uint64_t place, std::size_t size) {
    places.push_back(place);
    EXPECT_EQ(records.at(place / 1000).size(), size);
    return records.at(place / 1000);
  };
  for (const int list_number : {0, 5, 12}) {
    EXPECT_EQ(lists.chart_entries(list_number, reader),
              expected_entries(list_number, records, five_and_twelve))
        << "list " << list_number;
  }
  // Records 5 and 10 are the long ones, each shown in the main list and its own.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<std::uint64_t>{4000, 4000, 9000, 9000}));
}

TEST(SelectLatest, ReadsTheWorkFileOfTheHostDirectory) {
  TempDirectory directory;
  write_file("HOST/KORVANIX.TMP", record("5", 2, 0, 1) + "\r\n" + record("5", 3, 0, 2) + "\r\n");
  const HandFedRings latest = select_latest("host\\", {5}, five_and_twelve);
  EXPECT_EQ(latest.chart_entries(5)[0].uploader_name, "U2");
  EXPECT_EQ(latest.chart_entries(5)[1].uploader_name, "U1");
}

}  // namespace
}  // namespace korvanix
