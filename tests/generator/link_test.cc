/*
 * Checks how a finished chart becomes the file named for its list. pre_file_sources picks the
 * sources, link_chart joins them and KORVANIX.DEL into the chart file, and ChartFiles::make takes
 * the chart as text and gives the same result for list after list. The tests compare the joined
 * bytes, the warnings and the count of entries left in a temporary directory, which betrays a
 * stray temporary file or a second spelling of a name. KORVANIX.DEL is a chart still to be linked
 * and has to be gone after a successful link.
 */
#include "link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::read_file;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

std::vector<std::string> pre_files(std::initializer_list<const char*> names) {
  return {names.begin(), names.end()};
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
  // The padding goes in front of the sign: "-2" is two characters and gets one zero, where a
  // zero-padded number format would give "-02".
  EXPECT_EQ(chart_file_name(-2), "KORVANIX.0-2");
}

TEST(PreFileSources, KeepThePreFileAtPositionOneEvenWhenEmpty) {
  using Sources = std::vector<std::string>;
  EXPECT_EQ(pre_file_sources(pre_files({})), (Sources{}));
  EXPECT_EQ(pre_file_sources(pre_files({"A.ANS", "B.TXT"})), (Sources{"A.ANS", "B.TXT"}));
  // The first entry is kept even when empty and later empty ones are dropped, so of two leading
  // blanks one remains.
  EXPECT_EQ(pre_file_sources(pre_files({"", "", "B.TXT"})), (Sources{"", "B.TXT"}));
  EXPECT_EQ(pre_file_sources(pre_files({""})), (Sources{""}));
  EXPECT_EQ(pre_file_sources(pre_files({"A.ANS", "", "C.ANS"})), (Sources{"A.ANS", "C.ANS"}));
}

TEST(LinkChart, JoinsPreFilesUpToTheirEndOfFileMarkThenTheChart) {
  TempDirectory directory;
  write_file("ART/HEAD.ANS",
             "head\r\n\x1A"
             "SAUCE00 record");
  write_file("plain.txt", "plain\r\n");
  write_file("KORVANIX.DEL", "chart\r\n\x01\r\n");
  std::ostringstream diagnostics;
  link_chart(7, pre_files({"art\\head.ans", "PLAIN.TXT"}), diagnostics);
  // The SAUCE record behind 0x1A is cut, the chart's 0x01 line is kept, and both pre-files are
  // found under other letter case.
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
  // The sources that cannot be read are an empty first name, a missing file, a directory and a
  // drive with no mapping. Each costs one warning in list order and the rest is still joined, with
  // nothing put between "b" and "chart".
  link_chart(5, pre_files({"", "NOPE.ANS", "ADIR", "Q:\\X.ANS", "B.TXT"}), diagnostics);
  EXPECT_EQ(read_file("KORVANIX.005"), "bchart");
  EXPECT_EQ(diagnostics.str(),
            "File not found - \n"
            "File not found - NOPE.ANS\n"
            "Path/File access error - ADIR\n"
            "File not found - Q:\\X.ANS\n");
}

TEST(LinkChart, ReplacesTheChartFileUnderItsOwnSpellingAndLeavesNothingElse) {
  TempDirectory directory;
  write_file("korvanix.012", "old chart, longer than the new one");
  write_file("KORVANIX.DEL", "new");
  std::ostringstream diagnostics;
  link_chart(12, pre_files({}), diagnostics);
  EXPECT_EQ(read_file("korvanix.012"), "new");
  // One entry means that the old spelling was reused and KORVANIX.DEL is gone.
  EXPECT_EQ(entries_in("."), 1u);
}

TEST(LinkChart, DoesNothingWithoutTemporaryChartFile) {
  TempDirectory directory;
  write_file("A.ANS", "a");
  std::ostringstream diagnostics;
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), diagnostics);
  EXPECT_EQ(entries_in("."), 1u);
  // A directory of that name is no chart to link: it stays, and no error or warning is raised.
  std::filesystem::create_directory("KORVANIX.DEL");
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), diagnostics);
  EXPECT_EQ(entries_in("."), 2u);
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(LinkChart, LeftOverTemporaryChartFileBecomesTheNoChartFile) {
  TempDirectory directory;
  write_file("A.ANS", "a");
  write_file("korvanix.del", "left over");
  std::ostringstream diagnostics;
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), diagnostics);
  EXPECT_EQ(read_file("KORVANIX.0-2"), "aleft over");
  EXPECT_FALSE(std::filesystem::exists("korvanix.del"));
  // The same left-over chart again leaves the no-chart file as it is.
  const auto written = std::filesystem::last_write_time("KORVANIX.0-2") - std::chrono::hours(1);
  std::filesystem::last_write_time("KORVANIX.0-2", written);
  write_file("KORVANIX.DEL", "left over");
  link_chart(no_chart_list_number, pre_files({"A.ANS"}), diagnostics);
  EXPECT_EQ(std::filesystem::last_write_time("KORVANIX.0-2"), written);
  // KORVANIX.DEL is removed even when the chart file already holds the joined bytes and is left
  // alone.
  EXPECT_FALSE(std::filesystem::exists("KORVANIX.DEL"));
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(LinkChart, ChartFileThatCannotBeWrittenIsARunTimeError) {
  TempDirectory directory;
  std::filesystem::create_directory("KORVANIX.003");
  write_file("KORVANIX.DEL", "chart");
  std::ostringstream diagnostics;
  EXPECT_EQ(error_of([&diagnostics] { link_chart(3, pre_files({}), diagnostics); }),
            ThrownError(error_name::path_file_access_error, "KORVANIX.003"));
  EXPECT_TRUE(std::filesystem::is_directory("KORVANIX.003"));
  // The two are the directory and KORVANIX.DEL: after this failure link_chart keeps the chart it
  // could not place.
  EXPECT_EQ(entries_in("."), 2u);
}

// Runs the linking step for `chart` as the list loop does, with KORVANIX.DEL found by its name.
std::string write_and_link(int list_number, std::string_view chart,
                           const std::vector<std::string>& pre_file_list) {
  std::ostringstream diagnostics;
  // A new ChartFiles is made for each call, so the object carries nothing over from an earlier
  // chart.
  ChartFiles().make(list_number, chart, pre_file_list, diagnostics);
  return diagnostics.str();
}

TEST(WriteAndLinkChart, ChartAloneBecomesTheChartFileUnderItsOwnSpelling) {
  TempDirectory directory;
  write_file("korvanix.012", "old chart, longer than the new one");
  EXPECT_EQ(write_and_link(12, "chart 12\r\n", pre_files({})), "");
  EXPECT_EQ(write_and_link(7, "chart 7\r\n", pre_files({})), "");
  EXPECT_EQ(read_file("korvanix.012"), "chart 12\r\n");
  EXPECT_EQ(read_file("KORVANIX.007"), "chart 7\r\n");
  EXPECT_EQ(entries_in("."), 2u);
}

TEST(WriteAndLinkChart, PreFilesGoThroughTheLinkingStepAndALinkAtTheTemporaryChartFileIsNotFollowed) {
  TempDirectory directory;
  write_file("HEAD.ANS",
             "head\r\n\x1A"
             "SAUCE00");
  EXPECT_EQ(write_and_link(5, "chart\r\n", pre_files({"head.ans", "NOPE.ANS"})),
            "File not found - NOPE.ANS\n");
  EXPECT_EQ(read_file("KORVANIX.005"), "head\r\nchart\r\n");
  // A link left where KORVANIX.DEL belongs is removed, not written through: the file it points
  // to keeps its bytes.
  if (!testing::has_symbolic_links()) GTEST_SKIP() << "no symbolic links here";
  write_file("ELSEWHERE.TXT", "kept\r\n");
  std::filesystem::create_symlink("ELSEWHERE.TXT", "KORVANIX.DEL");
  EXPECT_EQ(write_and_link(6, "chart 6\r\n", pre_files({})), "");
  EXPECT_EQ(read_file("KORVANIX.006"), "chart 6\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink("KORVANIX.006"));
  EXPECT_EQ(read_file("ELSEWHERE.TXT"), "kept\r\n");
  // symlink_status looks at the link itself; a plain exists() would follow it and could not tell a
  // dangling link from no entry.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("KORVANIX.DEL")));
  EXPECT_EQ(entries_in("."), 4u);
}

TEST(WriteAndLinkChart, ChartFileNameTakenByADirectoryIsAnErrorThatLeavesNoTemporaryFile) {
  // Run without and with a pre-file. The TempDirectory is made inside the loop, so the second pass
  // starts without the files of the first.
  for (const auto& pre_file_list : {pre_files({}), pre_files({"HEAD.ANS"})}) {
    SCOPED_TRACE(pre_file_list.size());
    TempDirectory directory;
    write_file("HEAD.ANS", "head\r\n");
    write_file("KORVANIX.003/INSIDE.TXT", "kept");
    EXPECT_EQ(error_of([&pre_file_list] { write_and_link(3, "chart\r\n", pre_file_list); }),
              ThrownError(error_name::path_file_access_error, "KORVANIX.003"));
    EXPECT_EQ(read_file("KORVANIX.003/INSIDE.TXT"), "kept");
    // The two are HEAD.ANS and the directory itself. Unlike link_chart on its own, make() leaves
    // no KORVANIX.DEL behind when the chart cannot be placed.
    EXPECT_EQ(entries_in("."), 2u);
  }
}

TEST(WriteAndLinkChart, StaleTemporaryChartFileGoesWithTheFirstChartAndADirectoryThereIsAnError) {
  TempDirectory directory;
  write_file("korvanix.del", "a chart of a killed run\r\n");
  ChartFiles chart_files;
  std::ostringstream diagnostics;
  chart_files.make(0, "chart 0\r\n", pre_files({}), diagnostics);
  // KORVANIX.000 alone is left: the stale korvanix.del went although this chart has no pre-file to
  // join.
  EXPECT_EQ(entries_in("."), 1u);
  chart_files.make(5, "chart 5\r\n", pre_files({}), diagnostics);
  EXPECT_EQ(read_file("KORVANIX.000"), "chart 0\r\n");
  EXPECT_EQ(entries_in("."), 2u);

  std::filesystem::create_directory("KORVANIX.DEL");
  // The directory takes the name needed for the temporary file, so the error names KORVANIX.DEL
  // and no chart is made.
  EXPECT_EQ(error_of([] { write_and_link(7, "chart 7\r\n", pre_files({})); }),
            ThrownError(error_name::path_file_access_error, "KORVANIX.DEL"));
  EXPECT_FALSE(std::filesystem::exists("KORVANIX.007"));
}

TEST(WriteAndLinkChart, ChartFileThatHoldsTheJoinedBytesIsLeftAsItIs) {
  TempDirectory directory;
  write_file("HEAD.ANS", "head\r\n\x1A" "SAUCE00");
  // This is just what the link will produce, the head up to its 0x1A and then the chart, so there
  // is nothing to write.
  write_file("KORVANIX.005", "head\r\nchart\r\n");
  const auto written = std::filesystem::last_write_time("KORVANIX.005") - std::chrono::hours(1);
  std::filesystem::last_write_time("KORVANIX.005", written);
  // The chart is joined as a source is: up to its first 0x1A.
  EXPECT_EQ(write_and_link(5, "chart\r\n\x1A" "after", pre_files({"HEAD.ANS"})), "");
  EXPECT_EQ(std::filesystem::last_write_time("KORVANIX.005"), written);
  EXPECT_EQ(write_and_link(5, "chart\r\nchanged\r\n", pre_files({"HEAD.ANS"})), "");
  EXPECT_EQ(read_file("KORVANIX.005"), "head\r\nchart\r\nchanged\r\n");
  EXPECT_NE(std::filesystem::last_write_time("KORVANIX.005"), written);
  EXPECT_EQ(entries_in("."), 2u);
}

TEST(ChartFiles, MakeEachListsChartFileUnderTheSpellingThatWasThereOrAsNamed) {
  if (!testing::names_differ_in_case()) GTEST_SKIP() << "names here ignore letter case";
  TempDirectory directory;
  write_file("korvanix.012", "old twelve");
  write_file("Korvanix.000", "old main");
  // With two spellings present, the exact upper-case name is the one taken and Korvanix.000 stays
  // as it was; korvanix.012 has no rival and is reused.
  write_file("KORVANIX.000", "old main, upper case");
  ChartFiles chart_files;
  std::ostringstream diagnostics;
  // List 7 has no file at first, so its first pass makes one as named and its second has to end up
  // at that same file.
  for (const int list_number : {0, 7, 12, 7}) {
    chart_files.make(list_number, "chart " + std::to_string(list_number) + "\r\n", pre_files({}),
                     diagnostics);
  }
  write_file("HEAD.ANS", "head\r\n");
  chart_files.make(12, "chart 12 again\r\n", pre_files({"HEAD.ANS"}), diagnostics);
  EXPECT_EQ(read_file("KORVANIX.000"), "chart 0\r\n");
  EXPECT_EQ(read_file("Korvanix.000"), "old main");
  EXPECT_EQ(read_file("KORVANIX.007"), "chart 7\r\n");
  EXPECT_EQ(read_file("korvanix.012"), "head\r\nchart 12 again\r\n");
  // The five are HEAD.ANS, the two spellings of 000, KORVANIX.007 and korvanix.012.
  EXPECT_EQ(entries_in("."), 5u);
  EXPECT_EQ(diagnostics.str(), "");
}

}  // namespace
}  // namespace korvanix
