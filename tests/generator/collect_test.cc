/*
 * Runs collect_uploads on small upload logs and compares the bytes of the work file KORVANIX.TMP
 * that it leaves. Logs are written by relative path, so a TempDirectory has to exist before the
 * first write_file. Single host logs come first; the NodeLogs fixture adds two node logs, and
 * collected() runs one merge and returns the work file. expect_rings_as_read_back() checks the
 * other result of a run, the LatestUploads, against what select_latest() makes of the same work
 * file.
 */
#include "collect.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/run_time_error.h"
#include "files/file_reading.h"
#include "support/error_of.h"
#include "support/select_latest.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::read_file;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

TEST(CollectUploads, WritesOneRecordPerUploadLineInLogOrder) {
  TempDirectory directory;
  write_file("bbs/udlog0.txt",
             "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b\r\n"
             "  96-03-01 10:05 #1 Juno Pike logged off\n"
             "D 96-03-01 10:06 #2 Ann dn A.ZIP conf:5 1b\r"
             "U 96-02-28 23:59 #2 Ann up A.ZIP conf:12 1b\r\n"
             "U 96-03-02 00:00 #2 Ann up B.ZIP conf:1234 1b\r\n"
             "U 96-03-02 00:01 #2 Ann up C.ZIP conf:7\x1A"
             "U 96-03-02 00:02 #2 Ann up D.ZIP conf:7 after the end-of-file mark\r\n");
  write_file("bbs/korvanix.tmp", "an old work file\r\n");
  collect_uploads("BBS\\");
  if (testing::names_differ_in_case()) {
    EXPECT_FALSE(std::filesystem::exists("bbs/korvanix.tmp")) << "the old work file is deleted";
  }
  // A record is the conference number padded to three columns, the stamp without its separators,
  // the caller, 0xFF, the file name and CR LF: 96-03-01 10:00 in conf:5 gives "5  9603011000". The
  // literals break after \xFF where the file name starts with A or C, which the hex escape would
  // otherwise swallow.
  EXPECT_EQ(read_file("bbs/KORVANIX.TMP"),
            "5  9603011000Juno Pike\xFFTYRIAN.ZIP\r\n"
            "12 9602282359Ann\xFF"
            "A.ZIP\r\n"
            "7  9603020001Ann\xFF"
            "C.ZIP\r\n");
}

TEST(CollectUploads, EmptyLogGivesEmptyWorkFile) {
  TempDirectory directory;
  write_file("HOST/UDLOG0.TXT", "");
  collect_uploads("HOST\\");
  EXPECT_EQ(read_file("HOST/KORVANIX.TMP"), "");
}

TEST(CollectUploads, MissingLogIsFileNotFoundAndLeavesAnEmptyWorkFile) {
  TempDirectory directory;
  std::filesystem::create_directory("HOST");
  EXPECT_EQ(error_of([] { collect_uploads("HOST\\"); }),
            ThrownError(error_name::file_not_found, "HOST\\UDLOG0.TXT"));
  EXPECT_EQ(read_file("HOST/KORVANIX.TMP"), "");
}

TEST(CollectUploads, MissingHostDirectoryIsPathNotFound) {
  TempDirectory directory;
  // The error names the work file and not the log, since the work file is made first; that is also
  // why a missing log leaves an empty one.
  EXPECT_EQ(error_of([] { collect_uploads("NOWHERE\\"); }),
            ThrownError(error_name::path_not_found, "NOWHERE\\KORVANIX.TMP"));
  EXPECT_FALSE(std::filesystem::exists("NOWHERE"));
}

// An upload line of node `node` stamped 96-03-01 at hh:mm, uploading `file` to conference 5.
std::string node_line(int node, int hour, int minute, std::string_view file) {
  char stamp[6];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d", hour, minute);
  return "U 96-03-01 " + std::string(stamp) + " #" + std::to_string(node) + " Sysop up " +
         std::string(file) + " conf:5 1b\r\n";
}

std::string node_record(int hour, int minute, std::string_view file) {
  char stamp[11];
  std::snprintf(stamp, sizeof stamp, "960301%02d%02d", hour, minute);
  return "5  " + std::string(stamp) + "Sysop\xFF" + std::string(file) + "\r\n";
}

// A second call makes the work file anew, so a test can compare the results of several calls in
// one directory.
std::string collected(std::vector<std::string> upload_logs, std::string* diagnostics = nullptr) {
  std::ostringstream reports;
  collect_uploads("HOST\\", upload_logs, reports);
  if (diagnostics) *diagnostics = reports.str();
  return read_file("HOST/KORVANIX.TMP");
}

class NodeLogs : public ::testing::Test {
 protected:
  // The member directory is constructed before this body runs, so the relative paths already land
  // in it. All three logs hold a 12:00 upload, which is what shows how ties are settled.
  NodeLogs() {
    write_file("HOST/UDLOG0.TXT",
               node_line(0, 10, 0, "A0") + node_line(0, 12, 0, "B0") + node_line(0, 14, 0, "C0"));
    write_file("NODE1/UDLOG1.TXT", node_line(1, 11, 0, "A1") + node_line(1, 12, 0, "B1") +
                                       "  96-03-01 12:30 #1 Sysop logged off\r\n" +
                                       node_line(1, 15, 0, "C1"));
    write_file("NODE2/UDLOG2.TXT", node_line(2, 9, 0, "A2") + node_line(2, 12, 0, "B2"));
  }
  TempDirectory directory;
};

// The rings collection fills while it writes the work file give the same charts as rings filled
// from the finished work file read back, for the main list and conferences 5 and 7.
void expect_rings_as_read_back(std::vector<std::string> upload_logs) {
  ConferenceNameTable table{};
  table[0] = "Main";
  table[5] = "Five";
  table[7] = "Seven";
  const std::vector<int> lists = {0, 5, 7};
  std::ostringstream reports;
  // The collection has to come first: select_latest reads the work file that this call writes.
  const LatestUploads filled = collect_uploads("HOST\\", upload_logs, reports, lists, table);
  const HandFedRings read_back = select_latest("HOST\\", lists, table);
  // Both sides are given the same reader, so a difference in the charts can come only from the
  // rings themselves.
  const WorkFileReader work_file = [](std::uint64_t offset, std::size_t size) {
    return read_file_range("HOST\\KORVANIX.TMP", offset, size);
  };
  for (const int list : lists) {
    EXPECT_EQ(filled.chart_entries(list, work_file), read_back.chart_entries(list, work_file))
        << "list " << list;
  }
}

TEST_F(NodeLogs, FillsTheRingsWithTheRecordsOfTheWorkFile) {
  expect_rings_as_read_back({});
  expect_rings_as_read_back({"NODE2\\UDLOG2.TXT", "NODE1\\UDLOG1.TXT"});
}

// The work file's buffer is written out more than once here, and conference 7's records, one of
// them longer than the rings keep, all stand in buffers written out before the run ends.
TEST_F(NodeLogs, RingsKeepTheirRecordsWhenTheBufferIsWrittenOut) {
  std::string many;
  for (int upload = 0; upload < 60000; ++upload) {
    // Conference 7 gets uploads 0, 4000 and so on to 56000, 15 records in all, and the 2000-letter
    // name at 20000 is one of them. The 3999 records behind the last one, at about 34 bytes each,
    // add some 136,000 bytes of conference 5.
    const bool seventh = upload % 4000 == 0;
    const std::string name = upload == 20000 ? std::string(2000, 'L') : "MANY" + std::to_string(upload);
    many += "U 96-03-01 10:00 #1 Sysop up " + name + ".ZIP conf:" + (seventh ? "7" : "5") +
            " 1b\r\n";
  }
  write_file("HOST/UDLOG0.TXT", many);
  expect_rings_as_read_back({});
  expect_rings_as_read_back({"NODE1\\UDLOG1.TXT"});
}

// A second spelling of the work file's name, or a link at it, never brings lines of another run
// or file into the work file: it is made anew.
TEST_F(NodeLogs, TheWorkFileHoldsOnlyThisRunsRecordsWhateverStoodAtItsName) {
  const std::string this_run =
      node_record(10, 0, "A0") + node_record(12, 0, "B0") + node_record(14, 0, "C0");
  write_file("HOST/korvanix.tmp", "deleted\r\n");
  write_file("HOST/KORVANIX.TMP", "12 9512312359Old\xFFOLD.ZIP\r\nno line end ");
  expect_rings_as_read_back({});
  if (testing::names_differ_in_case()) {
    EXPECT_FALSE(std::filesystem::exists("HOST/korvanix.tmp"));
  }
  EXPECT_EQ(read_file("HOST/KORVANIX.TMP"), this_run);
  if (!testing::has_symbolic_links()) GTEST_SKIP() << "no symbolic links here";
  write_file("ELSEWHERE.TXT", "kept\r\n");
  std::filesystem::remove("HOST/KORVANIX.TMP");
  std::filesystem::create_symlink("../ELSEWHERE.TXT", "HOST/KORVANIX.TMP");
  EXPECT_EQ(collected({}), this_run);
  EXPECT_FALSE(std::filesystem::is_symlink("HOST/KORVANIX.TMP"));
  EXPECT_EQ(read_file("ELSEWHERE.TXT"), "kept\r\n");
}

TEST_F(NodeLogs, WithoutConfiguredLogsOrWithOnlyTheHostLogTheWorkFileIsUnchanged) {
  const std::string alone = collected({});
  EXPECT_EQ(alone, node_record(10, 0, "A0") + node_record(12, 0, "B0") + node_record(14, 0, "C0"));
  // The host log is read anyway; listed again, under this or another spelling, it must not add its
  // three records a second time.
  EXPECT_EQ(collected({"HOST\\UDLOG0.TXT"}), alone);
  EXPECT_EQ(collected({"host/udlog0.txt", "./HOST/../HOST/UDLOG0.TXT"}), alone);
}

TEST_F(NodeLogs, MergesTwoAndThreeLogsByStampWithTiesToTheLogReadFirst) {
  EXPECT_EQ(collected({"NODE1\\UDLOG1.TXT"}),
            node_record(10, 0, "A0") + node_record(11, 0, "A1") + node_record(12, 0, "B0") +
                node_record(12, 0, "B1") + node_record(14, 0, "C0") + node_record(15, 0, "C1"));
  // At 12:00 the host log goes first and the others follow in the order listed, so B2 of NODE2
  // comes ahead of B1 of NODE1.
  EXPECT_EQ(collected({"NODE2\\UDLOG2.TXT", "NODE1\\UDLOG1.TXT"}),
            node_record(9, 0, "A2") + node_record(10, 0, "A0") + node_record(11, 0, "A1") +
                node_record(12, 0, "B0") + node_record(12, 0, "B2") + node_record(12, 0, "B1") +
                node_record(14, 0, "C0") + node_record(15, 0, "C1"));
}

TEST_F(NodeLogs, MergesTheYears00To79After1999) {
  write_file("HOST/UDLOG0.TXT",
             "U 99-12-31 22:00 #0 Sysop up H1 conf:5 1b\r\n"
             "U 00-01-01 00:00 #0 Sysop up H2 conf:5 1b\r\n");
  write_file("NODE1/UDLOG1.TXT",
             "U 99-12-31 23:00 #1 Sysop up N1 conf:5 1b\r\n"
             "U 26-03-01 10:00 #1 Sysop up N2 conf:5 1b\r\n");
  // Compared as bare digits, H2's 0001010000 would be taken ahead of N1's 9912312300. The merge
  // puts the year 00 behind 99, while the record keeps the two digits of the log.
  EXPECT_EQ(collected({"NODE1\\UDLOG1.TXT"}),
            "5  9912312200Sysop\xFFH1\r\n"
            "5  9912312300Sysop\xFFN1\r\n"
            "5  0001010000Sysop\xFFH2\r\n"
            "5  2603011000Sysop\xFFN2\r\n");
}

TEST_F(NodeLogs, KeepsTheOrderOfEachLogWhateverItsStamps) {
  write_file("HOST/UDLOG0.TXT", node_line(0, 13, 0, "LATE") + node_line(0, 8, 0, "EARLY"));
  // The merge looks at the next line of each log and does not reorder a log: EARLY, stamped 08:00,
  // waits behind LATE and so comes after NODE2's 09:00 and 12:00.
  EXPECT_EQ(collected({"NODE2\\UDLOG2.TXT"}), node_record(9, 0, "A2") + node_record(12, 0, "B2") +
                                                  node_record(13, 0, "LATE") +
                                                  node_record(8, 0, "EARLY"));
}

TEST_F(NodeLogs, ReadsALogListedTwiceUnderTwoSpellingsOnce) {
  EXPECT_EQ(collected({"NODE2\\UDLOG2.TXT", "node2/udlog2.txt"}), collected({"NODE2\\UDLOG2.TXT"}));
}

TEST_F(NodeLogs, SkipsLogsThatAreNotThereQuietlyAndReportsThoseThatCannotBeOpened) {
  testing::ScopedEnvironment unmapped("KORVANIX_DRIVE_Q", nullptr);
  const std::string long_name(300, 'L');
  const std::string with_nul("NODE1\\UDLOG1.TXT\0", 17);
  std::string diagnostics;
  // The quiet cases are a missing directory, a missing file, a drive with no mapping, a path that
  // goes on behind a file, and the name with a NUL. The directory NODE1 and the 300-letter name
  // are reported in list order, and the good log at the end is still merged.
  const std::string merged =
      collected({"NODE3\\UDLOG3.TXT", "NODE1\\UDLOG9.TXT", "Q:\\UDLOG1.TXT",
                 "NODE1\\UDLOG1.TXT\\X", "NODE1", long_name, with_nul, "NODE1\\UDLOG1.TXT"},
                &diagnostics);
  EXPECT_EQ(merged, collected({"NODE1\\UDLOG1.TXT"}));
  EXPECT_EQ(diagnostics, "Path/File access error - NODE1\n"
                         "Path/File access error - " + long_name + "\n");
}

TEST_F(NodeLogs, MissingHostLogEndsTheRunEvenWithNodeLogs) {
  std::filesystem::remove("HOST/UDLOG0.TXT");
  EXPECT_EQ(error_of([] {
              std::ostringstream reports;
              const std::string node1 = "NODE1\\UDLOG1.TXT";
              collect_uploads("HOST\\", std::span(&node1, 1), reports);
            }),
            ThrownError(error_name::file_not_found, "HOST\\UDLOG0.TXT"));
}

}  // namespace
}  // namespace korvanix
