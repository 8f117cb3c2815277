#include "select.h"

#include <gtest/gtest.h>

#include "support/select_latest.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::TempDirectory;
using testing::write_file;

const ChartEntry filler_entry{"00-00-00", "00:00", "IT'S A ZaNtO TOOL!", "DON'T PANiC", "000"};

ConferenceNameTable names(std::initializer_list<std::pair<int, const char*>> entries) {
  ConferenceNameTable table{};
  for (const auto& [number, name] : entries) table[static_cast<std::size_t>(number)] = name;
  return table;
}

// A work record of conference `conference` stamped 96-03-dd hh:mm, uploaded by "U<tag>".
std::string record(std::string_view conference, int day, int minute, int tag) {
  char stamp[11];
  std::snprintf(stamp, sizeof stamp, "9603%02d12%02d", day, minute);
  std::string field(conference);
  field.resize(3, ' ');
  return field + stamp + "U" + std::to_string(tag) +
         "\xFF"
         "F" +
         std::to_string(tag) + ".ZIP";
}

std::vector<std::string> uploaders(const ChartEntries& entries) {
  std::vector<std::string> result;
  for (const ChartEntry& entry : entries) result.push_back(entry.uploader_name);
  return result;
}

const ConferenceNameTable five_and_twelve =
    names({{0, "No Conference"}, {5, "Games"}, {12, "ANSI Art"}});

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

TEST(LatestUploads, ListWithoutUploadsShowsTenFillers) {
  LatestUploads latest({0, 5}, five_and_twelve);
  latest.take(record("12", 1, 0, 1));
  ChartEntries expected;
  expected.fill(filler_entry);
  EXPECT_EQ(latest.chart_entries(5), expected);
}

TEST(LatestUploads, ShowsUploadsNewestFirstAndFillersLast) {
  LatestUploads latest({5}, five_and_twelve);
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

TEST(LatestUploads, KeepsTheLastTenInLogOrderNotTheLatestStamps) {
  LatestUploads latest({5}, five_and_twelve);
  latest.take(record("5", 28, 0, 0));  // the latest stamp, but eleven uploads follow it
  for (int tag = 1; tag <= 12; ++tag) latest.take(record("5", tag, 0, tag));
  EXPECT_EQ(
      uploaders(latest.chart_entries(5)),
      (std::vector<std::string>{"U12", "U11", "U10", "U9", "U8", "U7", "U6", "U5", "U4", "U3"}));
}

TEST(LatestUploads, EqualStampsKeepTheirSlotOrder) {
  // Thirteen uploads in one minute: records 11 to 13 overwrite slots 1 to 3, and the order of
  // equal keys is the slot order, not the log order.
  LatestUploads latest({5}, five_and_twelve);
  for (int tag = 1; tag <= 13; ++tag) latest.take(record("5", 1, 0, tag));
  EXPECT_EQ(
      uploaders(latest.chart_entries(5)),
      (std::vector<std::string>{"U11", "U12", "U13", "U4", "U5", "U6", "U7", "U8", "U9", "U10"}));
}

// The years 00-79 are 2000-2079: year 00 now comes after 99, on purpose. A stamp whose month
// is no month (00) keeps its plain value and so goes back among the years 19xx.
TEST(LatestUploads, OrdersByMinuteAndPutsTheYears00To79After1999) {
  LatestUploads latest({5}, five_and_twelve);
  for (const std::string_view stamp_and_name :
       {"9912312359Y99", "0001010000Y00", "8001010000Y80", "7912312359Y79", "2600011200M00"}) {
    latest.take("5  " + std::string(stamp_and_name) + "\xFF" + "F");
  }
  latest.take(record("5", 1, 5, 5));
  latest.take(record("5", 1, 59, 59));
  EXPECT_EQ(uploaders(latest.chart_entries(5)),
            (std::vector<std::string>{"Y79", "Y00", "Y99", "U59", "U5", "Y80", "M00",
                                      "IT'S A ZaNtO TOOL!", "IT'S A ZaNtO TOOL!",
                                      "IT'S A ZaNtO TOOL!"}));
  EXPECT_EQ(latest.chart_entries(5)[1].date_text, "01-01-00");
}

TEST(LatestUploads, ListsTakeOnlyConferencesThatHaveAName) {
  LatestUploads latest({0, 5, 12}, five_and_twelve);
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

// The rings own what they take: the buffer the records were written in is overwritten after
// each batch, as the work file's buffer is once written out.
TEST(LatestUploads, RecordsTakenAtTheirPlaceAreCopied) {
  LatestUploads copied({0, 5, 12}, five_and_twelve);
  LatestUploads in_place({0, 5, 12}, five_and_twelve);
  std::string buffer;
  for (int batch = 0; batch < 3; ++batch) {
    std::vector<std::string> records;
    for (int tag = 1; tag <= 7; ++tag) {
      // Conference 5 or 12, stamped 96-03-1b 12:0t, uploaded by "U<batch><tag>".
      const std::string stamp = "96031" + std::to_string(batch) + "120" + std::to_string(tag);
      records.push_back((tag % 2 ? "5  " : "12 ") + stamp + "U" + std::to_string(batch) +
                        std::to_string(tag) + "\xFF" + "F.ZIP");
    }
    buffer.clear();
    for (const std::string& line : records) buffer += line;
    std::size_t at = 0;
    for (const std::string& line : records) {
      copied.take(line);
      in_place.take(std::string_view(buffer).substr(at, line.size()), at);
      at += line.size();
    }
    buffer.assign(buffer.size(), 'X');
  }
  for (const int list_number : {0, 5, 12}) {
    EXPECT_EQ(in_place.chart_entries(list_number), copied.chart_entries(list_number)) << list_number;
  }
}

TEST(LatestUploads, LongRecordsAreReadFromTheWorkFileAtTheirPlace) {
  LatestUploads copied({0, 5, 12}, five_and_twelve);
  LatestUploads in_place({0, 5, 12}, five_and_twelve);
  std::string work_file = "earlier lines\r\n";
  std::vector<std::size_t> starts;
  for (int tag = 1; tag <= 14; ++tag) {
    // Every third record of the longest kept length or one byte more, every fifth far longer.
    const std::string head = (tag % 2 ? "5  " : "12 ") + std::string("96031012") +
                             (tag < 10 ? "0" : "") + std::to_string(tag) + "U" +
                             std::to_string(tag) + "\xFF";
    const std::size_t name_size = tag % 3 == 0   ? longest_kept_record + tag % 2 - head.size()
                                  : tag % 5 == 0 ? 5000
                                                 : 5;
    const std::string line = head + std::string(name_size, static_cast<char>('a' + tag));
    copied.take(line);
    starts.push_back(work_file.size());
    work_file += line + "\r\n";
  }
  const std::string written = work_file;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = work_file.find('\r', starts[i]);
    in_place.take(std::string_view(work_file).substr(starts[i], end - starts[i]), starts[i]);
  }
  work_file.assign(work_file.size(), 'X');
  int reads = 0;
  const WorkFileReader reader = [&](std::uint64_t offset, std::size_t size) {
    EXPECT_GT(size, longest_kept_record);
    ++reads;
    return written.substr(offset, size);
  };
  for (const int list_number : {0, 5, 12}) {
    EXPECT_EQ(in_place.chart_entries(list_number, reader), copied.chart_entries(list_number))
        << list_number;
  }
  EXPECT_GT(reads, 0);
}

TEST(SelectLatest, ReadsTheWorkFileOfTheHostDirectory) {
  TempDirectory directory;
  write_file("HOST/KORVANIX.TMP", record("5", 2, 0, 1) + "\r\n" + record("5", 3, 0, 2) + "\r\n");
  const LatestUploads latest = select_latest("host\\", {5}, five_and_twelve);
  EXPECT_EQ(latest.chart_entries(5)[0].uploader_name, "U2");
  EXPECT_EQ(latest.chart_entries(5)[1].uploader_name, "U1");
}

}  // namespace
}  // namespace korvanix
