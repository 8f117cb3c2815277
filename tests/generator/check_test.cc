// Runs the built `korvanix --check` on boards of its own, sound and broken as a new sysop breaks
// them: each whole report is compared with the one expected, and the board is left as it was, to
// the time stamps.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lock/directory_lock.h"
#include "support/temp_directory.h"
#include "support/test_system.h"
#include "text/ascii.h"

namespace korvanix {
namespace {

using testing::read_file;
using testing::TempDirectory;
using testing::write_file;

// Every entry under a directory: its kind, its bytes and its time stamp. A file that a holder keeps
// open without sharing (a lock file on Windows) cannot be read, and has its size alone.
struct Entry {
  bool directory = false;
  std::string bytes;
  // The time stamp takes part in the comparison, so a file rewritten with the very bytes it had
  // still counts as a change.
  std::filesystem::file_time_type written;
  // Memberwise equality is what lets std::map, and so EXPECT_EQ on two trees, compare entries by
  // value.
  bool operator==(const Entry&) const = default;
};
using Tree = std::map<std::string, Entry>;

// Walks everything below the root and keys each entry by its path relative to the root, with "/"
// on every system. The root itself gets no entry, so a change to its own time stamp is not seen,
// while those of the directories below it are.
Tree tree_of(const std::filesystem::path& root) {
  Tree tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    Entry entry{item.is_directory(), {}, item.last_write_time()};
    if (!entry.directory) {
      // Binary mode keeps CR LF and 0x1A as they are on Windows, so the comparison is of the bytes
      // on disk.
      std::ifstream in(item.path(), std::ios::binary);
      // When the file does not open, the text with its size stands in for its bytes. Such a file
      // is then compared by size and time stamp, which still shows that it was written to or
      // replaced.
      entry.bytes = in ? std::string(std::istreambuf_iterator<char>(in), {})
                       : "held, " + std::to_string(item.file_size()) + " bytes";
    }
    tree[std::filesystem::relative(item.path(), root).generic_string()] = entry;
  }
  return tree;
}

// A board of the tests' own: its host directory is drive H:, so the DOS names in a report are the
// same on every system.
class CheckedBoard : public ::testing::Test {
 protected:
  CheckedBoard() {
    // This also makes "boards", the parent of both, which is the directory that the snapshots in
    // check() are taken of.
    std::filesystem::create_directories(board);
    std::filesystem::create_directories(host);
  }

  // korvanix with `arguments`, as a sysop runs it in the board.
  testing::ProgramOutcome korvanix(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& host_drive) {
    // The program gets the environment of the test process without the variables that steer it,
    // because the expected reports state that KORVANIX_BOARD_NAME is not set and that H: is the
    // host directory. A value left in a developer's shell would otherwise change them.
    std::vector<std::string> environment;
    for (std::string& entry : testing::environment_entries()) {
      // Names are compared in upper case, so "vantrel=C:\" and "VANTREL=C:\" are both dropped. The
      // name is a string of its own, which stays valid when the entry is moved below.
      const std::string name = to_upper_ascii(std::string_view(entry).substr(0, entry.find('=')));
      if (name != "VANTREL" && name != "KORVANIX_BOARD_NAME" && !name.starts_with("KORVANIX_DRIVE_")) {
        environment.push_back(std::move(entry));
      }
    }
    // Added after the filter, so these are the only settings of their names. The first names the
    // host directory in DOS terms, and the second says which real directory drive H: stands for.
    environment.push_back("vantrel=H:\\");
    environment.push_back("KORVANIX_DRIVE_H=" + host_drive.string());
    // The files for the two outputs lie beside "boards" and not in it. Inside it they would show
    // up in the second snapshot of check() as a change to the board.
    return testing::run_program(KORVANIX_BINARY, board, environment, directory.path() / "stdout",
                                directory.path() / "stderr", arguments);
  }

  // The check, which must leave the board and the host directory as they were.
  testing::ProgramOutcome check(const std::filesystem::path& host_drive) {
    // The snapshot is of the parent of board and host, so it also notices something made next to
    // them, such as the missing "nowhere" directory that one test gives as the host drive.
    const Tree before = tree_of(directory.path() / "boards");
    testing::ProgramOutcome outcome = korvanix({"--check"}, host_drive);
    // A changed board is reported without ending the check, so the test still compares the report
    // and shows both failures at once.
    EXPECT_EQ(tree_of(directory.path() / "boards"), before) << "the check changed the board";
    // Only the report gets placeholders. The error output is left as the program wrote it, and the
    // tests compare it directly.
    outcome.out = with_placeholders(outcome.out);
    return outcome;
  }
  testing::ProgramOutcome check() { return check(host); }

  // The report with {board}, {host} and {boards} in place of the directories, "/" after them,
  // and on Windows, which leaves names in the case they are given, in upper case.
  std::string with_placeholders(std::string report) const {
    const std::filesystem::path boards = directory.path() / "boards";
    // The order matters: "boards" is the beginning of the other two paths, so replacing it first
    // would turn the board's path into "{boards}/board" and {board} would never appear. Inside the
    // loop the name directory is the path text of the pair and hides the member, which is why
    // boards is worked out before it.
    for (const auto& [directory, placeholder] :
         {std::pair{board.string(), std::string("{board}")},
          std::pair{host.string(), std::string("{host}")},
          std::pair{boards.string(), std::string("{boards}")}}) {
      // The form with the separator goes first, so that "\" after a directory on Windows becomes
      // "/" along with it. With the bare path first, the separator would stay behind and the
      // report would read "{board}\KORVANIX.CFG".
      for (const std::string& form : {directory + static_cast<char>(std::filesystem::path::preferred_separator),
                                      directory}) {
        const std::string replacement = form == directory ? placeholder : placeholder + "/";
        // The search goes on behind the text just put in, so a replacement is never searched again
        // and the loop ends for every report.
        for (std::size_t at = report.find(form); at != std::string::npos;
             at = report.find(form, at + replacement.size())) {
          report.replace(at, form.size(), replacement);
        }
      }
    }
    // Where file names do not differ in case the whole report is put in upper case, placeholders
    // included, and expected() does the same to the other side. Both must change together, or no
    // comparison would hold there.
    return testing::names_differ_in_case() ? report : to_upper_ascii(report);
  }
  std::string expected(std::string_view report) const {
    return testing::names_differ_in_case() ? std::string(report) : to_upper_ascii(report);
  }

  // Must stay declared before board and host, since members are initialised in the order of
  // declaration and both paths are built from this one.
  TempDirectory directory;
  const std::filesystem::path board = directory.path() / "boards" / "board";
  const std::filesystem::path host = directory.path() / "boards" / "host";
};

// The demo board, before its first run and after it, with one chart changed by hand since.
TEST_F(CheckedBoard, OnTheDemoBoardTellsWhichChartsARunMakesLeavesAloneAndReplaces) {
  // The constructor has made both directories empty, which remove() needs, as it does not delete a
  // directory with something in it. Each is then filled from the directory of the same name in the
  // demo board.
  for (const std::filesystem::path& part : {board, host}) {
    std::filesystem::remove(part);
    std::filesystem::copy(std::filesystem::path(DEMO_BOARD) / part.filename(), part,
                          std::filesystem::copy_options::recursive);
  }
  // The expected report is built from pieces because the two lock file lines, between this piece
  // and the next, differ before and after a run, as do the ends of the chart lines.
  const std::string start =
      "check: what a korvanix run in {board} would read and make; nothing is written\n"
      "board name: KORVANIX BBS (KORVANIX_BOARD_NAME is not set)\n"
      "host directory: H:\\ is {host} (vantrel=H:\\)\n";
  const std::string configuration =
      "work file: H:\\KORVANIX.TMP is {host}/KORVANIX.TMP, which a run makes anew\n"
      "configuration: korvanix.cfg is {board}/KORVANIX.CFG\n"
      "list mode: 3, the main list and the list of each conference: 5 charts to make\n"
      "configured conference: 0 No Conference\n"
      "configured conference: 1 Main Board\n"
      "configured conference: 3 Games\n"
      "configured conference: 7 Programming\n"
      "configured conference: 12 ANSI Art\n"
      "configured pre-file: 1 HEADER.ANS\n"
      "configured upload log: none, so the host's UDLOG0.TXT alone is read\n"
      "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 46 lines, 37 uploads, none skipped\n"
      "pre-file: HEADER.ANS is {board}/HEADER.ANS: 2 lines\n"
      "pre-files: 2 lines in front of every chart, which a caller's 80x25 screen has room for\n";
  // The second argument ends the line of KORVANIX.003 alone, the chart that the test changes by
  // hand, and the first ends the other four. Uploads and fillers add up to 10 in each chart, as in
  // 6 and 4 for KORVANIX.001.
  const auto charts = [](std::string_view main, std::string_view conference_3) {
    return "chart: KORVANIX.000 is {board}/KORVANIX.000: 10 uploads, newest 96-03-19 06:11; " +
           std::string(main) + "\n"
           "chart: KORVANIX.001 is {board}/KORVANIX.001: 6 uploads and 4 fillers, newest "
           "96-03-09 13:04; " + std::string(main) + "\n"
           "chart: KORVANIX.003 is {board}/KORVANIX.003: 10 uploads, newest 96-03-19 06:11; " +
           std::string(conference_3) + "\n"
           "chart: KORVANIX.007 is {board}/KORVANIX.007: 7 uploads and 3 fillers, newest "
           "96-03-15 07:55; " + std::string(main) + "\n"
           "chart: KORVANIX.012 is {board}/KORVANIX.012: 5 uploads and 5 fillers, newest "
           "96-03-17 16:10; " + std::string(main) + "\n";
  };
  // Uploads to a conference without an entry are reported, yet they are neither a warning nor a
  // skipped line, so the exit status stays 0.
  const std::string end =
      "unconfigured conference: 9: 3 uploads, in no chart\n"
      "result: exit status 0: a run would succeed without a warning or a skipped line\n";

  testing::ProgramOutcome outcome = check();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            expected(start +
                     "lock file: KORVANIX.LCK is {board}/KORVANIX.LCK, not there yet, a run makes it\n"
                     "lock file: H:\\KORVANIX.LCK is {host}/KORVANIX.LCK, not there yet, a run makes "
                     "it\n" +
                     configuration + charts("a run makes it", "a run makes it") + end));

  // A real run, outside check(), since it is meant to change the board: it leaves the charts and
  // the lock files that the second report finds. The test stops here if it fails, because
  // everything below builds on its charts.
  ASSERT_EQ(korvanix({}, host).exit_code, 0);
  // Written before check() takes its first snapshot, so the changed text counts as part of the
  // board and must still be there after the check, although a run would replace it.
  write_file(board / "KORVANIX.003", "changed by hand\r\n");
  outcome = check();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            expected(start +
                     "lock file: KORVANIX.LCK is {board}/KORVANIX.LCK, there, held by nobody\n"
                     "lock file: H:\\KORVANIX.LCK is {host}/KORVANIX.LCK, there, held by nobody\n" +
                     configuration +
                     charts("unchanged, a run leaves it alone", "a run replaces it") + end));
}

// A small board in list mode 1: conference 5 and its main chart.
class BrokenBoard : public CheckedBoard {
 protected:
  // The base class has already made the directories that these files go into. A test that needs
  // another configuration or log writes over them.
  BrokenBoard() {
    write_config({}, {});
    write_file(host / "UDLOG0.TXT", uploads);
  }

  // Writes the whole configuration anew, with one line for each name in the order given. An empty
  // list leaves an empty block, while an empty name still writes its key with nothing after it,
  // which the report numbers as an entry of its own.
  void write_config(const std::vector<std::string>& pre_files,
                    const std::vector<std::string>& upload_logs) {
    std::string text = "MAKE_LOG =1\r\nBEG_CON  =x\r\nCON_NUM  =5\r\nCON_NAM  =Games\r\n"
                       "END_CON  =x\r\nBEG_PRE  =x\r\n";
    for (const std::string& name : pre_files) text += "PRE_FiLE =" + name + "\r\n";
    text += "END_PRE  =x\r\nBEG_LOG  =x\r\n";
    for (const std::string& name : upload_logs) text += "LOG_FiLE =" + name + "\r\n";
    write_file(board / "KORVANIX.CFG", text + "END_LOG  =x\r\n");
  }

  // Both uploads are in conference 5, so the main chart has 2 uploads and 8 fillers, and the
  // newest is the second, 96-03-02 11:00. Tests that keep this log rely on these figures.
  static constexpr const char* uploads =
      "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b\r\n"
      "U 96-03-02 11:00 #2 Ann de Vries up ICE9603.ZIP conf:5 9b\r\n";

  // The report's first lines, on the small board before any run.
  static std::string start(std::string_view configured) {
    // Conference 0 is listed although the configuration written above has an entry for conference
    // 5 only. The text holds only while nobody has the locks and no run has made the lock files.
    return "check: what a korvanix run in {board} would read and make; nothing is written\n"
           "board name: KORVANIX BBS (KORVANIX_BOARD_NAME is not set)\n"
           "host directory: H:\\ is {host} (vantrel=H:\\)\n"
           "lock file: KORVANIX.LCK is {board}/KORVANIX.LCK, not there yet, a run makes it\n"
           "lock file: H:\\KORVANIX.LCK is {host}/KORVANIX.LCK, not there yet, a run makes it\n"
           "work file: H:\\KORVANIX.TMP is {host}/KORVANIX.TMP, which a run makes anew\n"
           "configuration: korvanix.cfg is {board}/KORVANIX.CFG\n"
           "list mode: 1, the main list: 1 chart to make\n"
           "configured conference: 0 No Conference\n"
           "configured conference: 5 Games\n" +
           std::string(configured);
  }
  static constexpr const char* nothing_configured =
      "configured pre-file: none\n"
      "configured upload log: none, so the host's UDLOG0.TXT alone is read\n";
};

// Four configured logs cover four cases: one not there, one that cannot be read, one that is read,
// and one already read under another spelling. Only the second gives a warning, and that alone
// makes the exit status 1.
TEST_F(BrokenBoard, NamesEachNodeLogsFateAndTheWarningARunGives) {
  // The last name is the host's own log in lower case, which a run reads anyway. Read a second
  // time, it would make the chart count 5 uploads instead of 2 + 1 = 3.
  write_config({}, {"H:\\UDLOG1.TXT", "H:\\UDLOG2.TXT", "H:\\UDLOG3.TXT", "H:\\udlog0.txt"});
  // A directory under the log's name is there but cannot be read as a file, which sets it apart
  // from UDLOG1.TXT, which is missing and passed over silently.
  std::filesystem::create_directory(host / "UDLOG2.TXT");
  write_file(host / "UDLOG3.TXT", "U 96-03-03 12:00 #3 Dex Holloway up DOOM2FAQ.ZIP conf:5 1b\r\n");
  const testing::ProgramOutcome outcome = check();
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(
      outcome.out,
      expected(start("configured pre-file: none\n"
                     "configured upload log: 1 H:\\UDLOG1.TXT\n"
                     "configured upload log: 2 H:\\UDLOG2.TXT\n"
                     "configured upload log: 3 H:\\UDLOG3.TXT\n"
                     "configured upload log: 4 H:\\udlog0.txt\n") +
               "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 2 lines, 2 uploads, none skipped\n"
               "upload log: H:\\UDLOG1.TXT is {host}/UDLOG1.TXT: not there, skipped without a word "
               "in a run\n"
               "upload log: H:\\UDLOG2.TXT is {host}/UDLOG2.TXT: not read: a run warns "
               "\"Path/File access error - H:\\UDLOG2.TXT\" and skips it\n"
               "upload log: H:\\UDLOG3.TXT is {host}/UDLOG3.TXT: 1 line, 1 upload, none skipped\n"
               "upload log: H:\\udlog0.txt is {host}/UDLOG0.TXT: the same file as H:\\UDLOG0.TXT, "
               "read once\n"
               "pre-files: none\n"
               "chart: KORVANIX.000 is {board}/KORVANIX.000: 3 uploads and 7 fillers, newest "
               "96-03-03 12:00; a run makes it\n"
               "warning: Path/File access error - H:\\UDLOG2.TXT\n"
               "result: exit status 1: a run would succeed with 1 warning\n"));
}

TEST_F(BrokenBoard, NamesTheFirstSkippedLinesOfALogAndWhyTheyBreakTheLayout) {
  write_file(host / "UDLOG0.TXT",
             "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b\r\n"
             "  96-03-01 10:05 #1 Juno Pike logged off\r\n"
             "U 96-03-02 11:00 up EARLY.ZIP conf:5\r\n"
             "U 96-03-02 11:05 #2 Ann de Vries up NOCONF.ZIP 9b\r\n"
             "U 96-03-02 11:06 #2 Ann conf:5 up LATE.ZIP\r\n"
             "U 96-03-02 11:07 #2 Ann de Vries up X conf:1234 9b\r\n"
             "U 96-03-02 11:08 #2 Ann de Vries up " + std::string(70000, 'X') + " conf:5\r\n"
             "U 96-03-03 12:00 #2 Ann de Vries up ICE9603.ZIP conf:5 9b\r\n"
             "U 96-03-03 12:01 #2 Ann de Vries up A conf:12345\r\n"
             "U 96-03-03 12:02 #2 Ann de Vries up B\r\n"
             "U 96-03-03 12:03 up C conf:5");
  const testing::ProgramOutcome outcome = check();
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.out,
            expected(start(nothing_configured) +
                     "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 11 lines, 2 uploads, 8 "
                     "skipped\n"
                     "skipped line: H:\\UDLOG0.TXT line 3: \" up \" before column 21\n"
                     "skipped line: H:\\UDLOG0.TXT line 4: no \"conf:\"\n"
                     "skipped line: H:\\UDLOG0.TXT line 5: \"conf:\" before \" up \" or less than 5 "
                     "columns after it\n"
                     "skipped line: H:\\UDLOG0.TXT line 6: a conference number of more than 3 "
                     "characters\n"
                     "skipped line: H:\\UDLOG0.TXT line 7: longer than 65,536 bytes\n"
                     "skipped line: H:\\UDLOG0.TXT: 3 more skipped lines\n"
                     "pre-files: none\n"
                     "chart: KORVANIX.000 is {board}/KORVANIX.000: 2 uploads and 8 fillers, newest "
                     "96-03-03 12:00; a run makes it\n"
                     "result: exit status 1: a run would succeed with 8 skipped lines\n"));
}

TEST_F(BrokenBoard, NamesConferencesWithoutAnEntryAndUploadsWithBytesATerminalActsOn) {
  write_file(host / "UDLOG0.TXT",
             std::string(uploads) +
                 "U 96-03-03 09:00 #1 Grimlock up PRIVATE.ZIP conf:9 1b\r\n"
                 "U 96-03-03 09:10 #1 A\x1b[2J Pike up EVIL.ZIP conf:5 1b\r\n"
                 "U 96-03-03 09:20 #1 Grimlock up UPDATE.ARJ conf:9 1b\r\n"
                 "U 96-03-03 09:30 #1 Grimlock up FAR.ZIP conf:250 1b\r\n"
                 "U 96-03-03 09:40 #1 Juno Pike up TAB\tBED.ZIP conf:0 1b\r\n");
  const testing::ProgramOutcome outcome = check();
  // Control bytes and conferences without an entry are remarks only, so the check ends as for a
  // sound board.
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out,
            expected(start(nothing_configured) +
                     "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 7 lines, 7 uploads, none "
                     "skipped\n"
                     "control bytes: H:\\UDLOG0.TXT line 4: an upload with bytes a terminal acts "
                     "on, which the charts show as \"?\"\n"
                     "control bytes: H:\\UDLOG0.TXT line 7: an upload with bytes a terminal acts "
                     "on, which the charts show as \"?\"\n"
                     "pre-files: none\n"
                     "chart: KORVANIX.000 is {board}/KORVANIX.000: 4 uploads and 6 fillers, newest "
                     "96-03-03 09:40; a run makes it\n"
                     "unconfigured conference: 9: 2 uploads, in no chart\n"
                     "unconfigured conference: outside 0 to 200: 1 upload, in no chart\n"
                     "result: exit status 0: a run would succeed without a warning or a skipped "
                     "line\n"));
}

TEST_F(BrokenBoard, CountsThePreFilesLinesThatPushTheChartFilesTopOffACallersScreen) {
  // GONE.ANS is never written, and unlike a missing upload log it gives a warning. The empty
  // fourth name is listed as configured but has no line of its own further down and gives no
  // warning.
  write_config({"HEAD.ANS", "NEWS.ANS", "GONE.ANS", "", "TAIL.ANS"}, {});
  write_file(board / "HEAD.ANS", "\x1b[1;33mWelcome\r\n\x1b[0mto the charts\r\n");
  // A bare LF and a bare CR each end a line here, which makes 2. The byte 0x1A ends the text, so
  // the line ends after it do not count; with them the file would have 5 lines.
  write_file(board / "NEWS.ANS", "News\nMore news\r\x1A" "SAUCE00\r\n\r\n\r\n");
  // Without a line end this adds no line to the sum, which is 2 + 2 + 0 = 4. The screen has room
  // for 2, so 2 go off the top.
  write_file(board / "TAIL.ANS", "and a line without its end");
  const testing::ProgramOutcome outcome = check();
  // The 1 comes from the missing pre-file. Too many lines in front of the charts are told in the
  // report but not counted as a warning.
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(
      outcome.out,
      expected(start("configured pre-file: 1 HEAD.ANS\n"
                     "configured pre-file: 2 NEWS.ANS\n"
                     "configured pre-file: 3 GONE.ANS\n"
                     "configured pre-file: 4 (empty)\n"
                     "configured pre-file: 5 TAIL.ANS\n"
                     "configured upload log: none, so the host's UDLOG0.TXT alone is read\n") +
               "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 2 lines, 2 uploads, none skipped\n"
               "pre-file: HEAD.ANS is {board}/HEAD.ANS: 2 lines\n"
               "pre-file: NEWS.ANS is {board}/NEWS.ANS: 2 lines\n"
               "pre-file: GONE.ANS is {board}/GONE.ANS: not read: a run warns \"File not found - "
               "GONE.ANS\" and leaves it out\n"
               "pre-file: TAIL.ANS is {board}/TAIL.ANS: 0 lines and a last one without a line "
               "end, which the next file goes on from\n"
               "pre-files: 4 lines in front of every chart, 2 more than a caller's 80x25 screen "
               "has room for, so the top of every chart file goes off it\n"
               "chart: KORVANIX.000 is {board}/KORVANIX.000: 2 uploads and 8 fillers, newest "
               "96-03-02 11:00, 2 lines off the top of a caller's screen; a run makes it\n"
               "warning: File not found - GONE.ANS\n"
               "result: exit status 1: a run would succeed with 1 warning\n"));
}

// What a run would end with ends the check the same way, after what it found before.
TEST_F(BrokenBoard, EndsAsARunWouldWithoutKorvanixCfgOrWithoutTheHostDirectory) {
  // The locks and the work file are reported before the configuration is read, so their lines
  // still appear, and the report then goes straight to its result.
  std::filesystem::remove(board / "KORVANIX.CFG");
  testing::ProgramOutcome outcome = check();
  EXPECT_EQ(outcome.exit_code, 255);
  // The error output carries the same two parts as the result line, the message and then the name
  // it is about, each on a line of its own.
  EXPECT_EQ(outcome.err, "File not found\nkorvanix.cfg\n");
  EXPECT_EQ(outcome.out,
            expected("check: what a korvanix run in {board} would read and make; nothing is "
                     "written\n"
                     "board name: KORVANIX BBS (KORVANIX_BOARD_NAME is not set)\n"
                     "host directory: H:\\ is {host} (vantrel=H:\\)\n"
                     "lock file: KORVANIX.LCK is {board}/KORVANIX.LCK, not there yet, a run makes "
                     "it\n"
                     "lock file: H:\\KORVANIX.LCK is {host}/KORVANIX.LCK, not there yet, a run "
                     "makes it\n"
                     "work file: H:\\KORVANIX.TMP is {host}/KORVANIX.TMP, which a run makes anew\n"
                     "result: exit status 255: a run would end with \"File not found\" and "
                     "korvanix.cfg\n"));

  // The configuration is still missing here, but the report ends at the host directory, before the
  // first lock file line, so only the path is named. The snapshots in check() also show that the
  // missing directory is not made.
  outcome = check(directory.path() / "boards" / "nowhere");
  EXPECT_EQ(outcome.exit_code, 255);
  EXPECT_EQ(outcome.err, "Path not found\nH:\\KORVANIX.LCK\n");
  EXPECT_EQ(outcome.out,
            expected("check: what a korvanix run in {board} would read and make; nothing is "
                     "written\n"
                     "board name: KORVANIX BBS (KORVANIX_BOARD_NAME is not set)\n"
                     "host directory: H:\\ is {boards}/nowhere (vantrel=H:\\)\n"
                     "result: exit status 255: a run would end with \"Path not found\" and "
                     "H:\\KORVANIX.LCK\n"));
}

// A run that holds both directories holds up no check, which says so.
TEST_F(BrokenBoard, NeitherWaitsForNorTakesTheLocksThatARunHolds) {
  // This run makes the chart, which is why the report below calls it unchanged, and it has let go
  // of both locks by the time it ends.
  ASSERT_EQ(korvanix({}, host).exit_code, 0);
  // The test process holds both locks until the end of the test, so a check that waited for them
  // would never get them. No waiting time is needed, as nobody else holds them now. On Windows the
  // snapshots then take the lock files by size, as tree_of() cannot read them.
  const DirectoryLocks run({board.string() + "/", host.string() + "/"}, std::chrono::milliseconds(0));
  const testing::ProgramOutcome outcome = check();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // Written out in full because start() has the lock files as not there yet. A held lock changes
  // only those two lines: the rest is read and reported as usual, and the exit status stays 0.
  EXPECT_EQ(outcome.out,
            expected("check: what a korvanix run in {board} would read and make; nothing is "
                     "written\n"
                     "board name: KORVANIX BBS (KORVANIX_BOARD_NAME is not set)\n"
                     "host directory: H:\\ is {host} (vantrel=H:\\)\n"
                     "lock file: KORVANIX.LCK is {board}/KORVANIX.LCK, held now by a run or a "
                     "korvacfg save, which a run started now waits for\n"
                     "lock file: H:\\KORVANIX.LCK is {host}/KORVANIX.LCK, held now by a run or a "
                     "korvacfg save, which a run started now waits for\n"
                     "work file: H:\\KORVANIX.TMP is {host}/KORVANIX.TMP, which a run makes anew\n"
                     "configuration: korvanix.cfg is {board}/KORVANIX.CFG\n"
                     "list mode: 1, the main list: 1 chart to make\n"
                     "configured conference: 0 No Conference\n"
                     "configured conference: 5 Games\n" +
                     std::string(nothing_configured) +
                     "upload log: H:\\UDLOG0.TXT is {host}/UDLOG0.TXT: 2 lines, 2 uploads, none "
                     "skipped\n"
                     "pre-files: none\n"
                     "chart: KORVANIX.000 is {board}/KORVANIX.000: 2 uploads and 8 fillers, newest "
                     "96-03-02 11:00; unchanged, a run leaves it alone\n"
                     "result: exit status 0: a run would succeed without a warning or a skipped "
                     "line\n"));
}

}  // namespace
}  // namespace korvanix
