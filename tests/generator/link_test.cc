#include "link.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::read_file;
using testing::TempDirectory;
using testing::write_file;

PositionList pre_files(std::initializer_list<const char*> names) {
  PositionList list{};
  std::size_t position = 0;
  for (const char* name : names) list[position++] = name;
  return list;
}

std::size_t entries_in(const std::filesystem::path& directory) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(ChartFileName, PadsListNumberToThreeDigits) {
  EXPECT_EQ(chart_file_name(0), "KORVANIX.000");
  EXPECT_EQ(chart_file_name(7), "KORVANIX.007");
  EXPECT_EQ(chart_file_name(42), "KORVANIX.042");
  EXPECT_EQ(chart_file_name(200), "KORVANIX.200");
  EXPECT_EQ(chart_file_name(-2), "KORVANIX.0-2");
}

TEST(LinkSources, KeepThePreFileAtPositionOneEvenWhenEmpty) {
  using Sources = std::vector<std::string>;
  EXPECT_EQ(link_sources(pre_files({}), 0), (Sources{"KORVANIX.DEL"}));
  EXPECT_EQ(link_sources(pre_files({"A.ANS", "B.TXT"}), 2),
            (Sources{"A.ANS", "B.TXT", "KORVANIX.DEL"}));
  EXPECT_EQ(link_sources(pre_files({"", "", "B.TXT"}), 3), (Sources{"", "B.TXT", "KORVANIX.DEL"}));
  EXPECT_EQ(link_sources(pre_files({""}), 1), (Sources{"", "KORVANIX.DEL"}));
  EXPECT_EQ(link_sources(pre_files({"A.ANS", "B.TXT"}), 1), (Sources{"A.ANS", "KORVANIX.DEL"}));
}

TEST(LinkChart, JoinsPreFilesUpToTheirEndOfFileMarkThenTheChart) {
  TempDirectory directory;
  write_file("ART/HEAD.ANS",
             "head\r\n\x1A"
             "SAUCE00 record");
  write_file("plain.txt", "plain\r\n");
  write_file("KORVANIX.DEL", "chart\r\n\x01\r\n");
  std::ostringstream diagnostics;
  link_chart(7, pre_files({"art\\head.ans", "PLAIN.TXT"}), 2, diagnostics);
  EXPECT_EQ(read_file("KORVANIX.007"), "head\r\nplain\r\nchart\r\n\x01\r\n");
  EXPECT_FALSE(std::filesystem::exists("KORVANIX.DEL"));
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(LinkChart, ReportsAndSkipsSourcesThatCannotBeRead) {
  TempDirectory directory;
  std::filesystem::create_directory("ADIR");
  write_file("B.TXT", "b");
  write_file("KORVANIX.DEL", "chart");
  testing::ScopedEnvironment no_drive("KORVANIX_DRIVE_Q", nullptr);
  std::ostringstream diagnostics;
  link_chart(5, pre_files({"", "NOPE.ANS", "ADIR", "Q:\\X.ANS", "B.TXT"}), 5, diagnostics);
  EXPECT_EQ(read_file("KORVANIX.005"), "bchart");
  EXPECT_EQ(diagnostics.str(),
            "File not found - \n"
            "File not found - NOPE.ANS\n"
            "Path/File access error - ADIR\n"
            "Path not found - Q:\\X.ANS\n");
}

TEST(LinkChart, ReplacesTheChartFileUnderItsOwnSpellingAndLeavesNothingElse) {
  TempDirectory directory;
  write_file("korvanix.012", "old chart, longer than the new one");
  write_file("KORVANIX.DEL", "new");
  std::ostringstream diagnostics;
  link_chart(12, pre_files({}), 0, diagnostics);
  EXPECT_EQ(read_file("korvanix.012"), "new");
  EXPECT_EQ(entries_in("."), 1u);
}

TEST(LinkChart, DoesNothingWithoutTemporaryChartFile) {
  TempDirectory directory;
  write_file("A.ANS", "a");
  std::ostringstream diagnostics;
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), 1, diagnostics);
  EXPECT_EQ(entries_in("."), 1u);
  std::filesystem::create_directory("KORVANIX.DEL");
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), 1, diagnostics);
  EXPECT_EQ(entries_in("."), 2u);
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(LinkChart, LeftOverTemporaryChartFileBecomesTheNoChartFile) {
  TempDirectory directory;
  write_file("A.ANS", "a");
  write_file("korvanix.del", "left over");
  std::ostringstream diagnostics;
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), 1, diagnostics);
  EXPECT_EQ(read_file("KORVANIX.0-2"), "aleft over");
  EXPECT_FALSE(std::filesystem::exists("korvanix.del"));
}

TEST(LinkChart, ChartFileThatCannotBeWrittenIsARunTimeError) {
  TempDirectory directory;
  std::filesystem::create_directory("KORVANIX.003");
  write_file("KORVANIX.DEL", "chart");
  std::ostringstream diagnostics;
  EXPECT_THROW(link_chart(3, pre_files({}), 0, diagnostics), RunTimeError);
  EXPECT_TRUE(std::filesystem::is_directory("KORVANIX.003"));
  EXPECT_EQ(entries_in("."), 2u);
}

}  // namespace
}  // namespace korvanix
