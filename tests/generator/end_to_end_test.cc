// Runs the built korvanix program in a board directory of its own, as a sysop's cron job does.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <variant>

#include "platform/platform.h"
#include "support/large_file.h"
#include "support/temp_directory.h"
#include "support/test_system.h"
#include "text/ascii.h"
#include "text/text_lines.h"

namespace korvanix {
namespace {

using testing::read_file;
using testing::TempDirectory;
using testing::write_file;
using testing::write_large_file;

// Runs korvanix in `board` with `vantrel` set to `host` (unset when empty), standard input from
// the null device and both outputs captured.
testing::ProgramOutcome run_korvanix(const std::filesystem::path& board, const std::string& host) {
  // The environment is copied at each call, so a ScopedEnvironment that a test sets beforehand
  // reaches the program.
  std::vector<std::string> environment;
  for (std::string& entry : testing::environment_entries()) {
    // "vantrel=" has 8 characters. An entry in any letter case is left out, so a setting of the
    // machine that runs the tests can neither reach the program nor stand beside the one added
    // below.
    if (!equal_ignoring_case(std::string_view(entry).substr(0, 8), "vantrel=")) {
      environment.push_back(std::move(entry));
    }
  }
  if (!host.empty()) environment.push_back("vantrel=" + host);
  // Both outputs are captured beside the board directory and not in it, because a test counts the
  // files in the board.
  return testing::run_program(KORVANIX_BINARY, board, environment, board.parent_path() / "stdout",
                              board.parent_path() / "stderr");
}

// Conference 12 stands ahead of 5 here, yet the program names the charts in rising order. Tests
// change this text by finding exact pieces such as "MAKE_LOG =3" or "END_LOG"; if a piece is no
// longer found, find() gives npos and replace() throws.
const char* const board_config =
    ";This is the Config File for Quintor V.`s Korvanix\r\n\r\nMAKE_LOG =3\r\n\r\n"
    "BEG_CON  =Beginning of the CONFS-Setup\r\n"
    "CON_NUM  =12\r\nCON_NAM  =ANSI Art\r\nCON_NUM  =5\r\nCON_NAM  =Games\r\n"
    "END_CON  =Ending of the CONFS-Setup\r\n\r\n"
    "BEG_PRE  =Beginning of the PREFiLE-Setup\r\nPRE_FiLE =HEAD.ANS\r\n"
    "END_PRE  =Ending of the PREFiLE-Setup\r\n\r\n"
    "BEG_LOG  =Beginning of the LOGFiLE-Setup\r\nEND_LOG  =Ending of the LOGFiLE-Setup\r\n\r\n"
    "Do NOT alter this File by HAND !!!!\r\n";

// Conferences 5 and 12 are named in board_config and 9 is not, so SECRET.ZIP reaches the work file
// but no chart.
const char* const host_log =
    "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 100b\r\n"
    "U 96-03-02 11:00 #2 Ann de Vries up ICE9603.ZIP conf:12 9b\r\n"
    "U 96-03-03 12:00 #2 Ann de Vries up SECRET.ZIP conf:9 9b\r\n"
    "  96-03-03 12:05 #2 Ann de Vries logged off\r\n";

// Sets up a board directory with configuration and pre-file and a host directory with the upload
// log, side by side in one temporary directory. write_file makes the missing directories.
class Board : public ::testing::Test {
 protected:
  Board() {
    write_file(board / "KORVANIX.CFG", board_config);
    // The text of the pre-file ends at the 0x1A; the SAUCE00 behind it must not turn up in a
    // chart.
    write_file(board / "HEAD.ANS",
               "\x1b[1mHEAD\r\n\x1A"
               "SAUCE00");
    write_file(host / "UDLOG0.TXT", host_log);
  }

  std::string chart(std::string_view name) { return read_file(board / std::string(name)); }

  TempDirectory directory;
  // Declared after directory, since members are initialised in that order and both paths are built
  // from it.
  const std::filesystem::path board = directory.path() / "board";
  const std::filesystem::path host = directory.path() / "host";
};

TEST_F(Board, MakesTheChartFileOfEveryNamedListBehindThePreFile) {
  write_file(board / "VNTPATH.BAT", "@echo /elsewhere\r\n");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "KORVANIX.000\nKORVANIX.005\nKORVANIX.012\n");
  EXPECT_EQ(outcome.err, "");
  for (const char* name : {"KORVANIX.000", "KORVANIX.005", "KORVANIX.012"}) {
    const std::string bytes = chart(name);
    // The chart's first escape follows the pre-file's last CR LF at once, which shows that the
    // 0x1A and the SAUCE bytes were dropped.
    EXPECT_TRUE(bytes.starts_with("\x1b[1mHEAD\r\n\x1b[31m")) << name;
    EXPECT_TRUE(bytes.ends_with("\r\n\x01\r\n")) << name;
  }
  EXPECT_NE(chart("KORVANIX.000").find("ICE9603.ZIP"), std::string::npos);
  EXPECT_NE(chart("KORVANIX.000").find("TYRIAN.ZIP"), std::string::npos);
  // An upload to a conference without a name is left out of the main chart as well.
  EXPECT_EQ(chart("KORVANIX.000").find("SECRET.ZIP"), std::string::npos);
  EXPECT_EQ(chart("KORVANIX.005").find("ICE9603.ZIP"), std::string::npos);
  EXPECT_EQ(read_file(host / "KORVANIX.TMP").substr(0, 15), "5  9603011000Ju");
  EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.DEL"));
  EXPECT_EQ(read_file(board / "VNTPATH.BAT"), "@echo /elsewhere\r\n");
}

// What the board's readers and mirrors see of a chart file between runs.
struct ChartFileState {
  std::string bytes;
  // Tells a new file put at the name from the old one written over in place.
  platform::FileIdentity identity;
  std::filesystem::file_time_type written;
  bool operator==(const ChartFileState&) const = default;
};

const std::string chart_names[] = {"KORVANIX.000", "KORVANIX.005", "KORVANIX.012"};

class BoardRunAgain : public Board {
 protected:
  // The first run, with its charts' time stamps set an hour back, so a chart written again in
  // the same tick of the clock still shows.
  void first_run() {
    // A failed ASSERT returns from this function, which GoogleTest permits only where the return
    // type is void; the result is therefore kept in a member.
    ASSERT_EQ(run_korvanix(board, host.string()).exit_code, 0);
    for (const std::string& name : chart_names) {
      const auto path = board / name;
      std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    }
    // Taken after the stamps are set back, or untouched charts would seem to have changed.
    before = states();
  }

  std::map<std::string, ChartFileState> states() {
    std::map<std::string, ChartFileState> charts;
    for (const std::string& name : chart_names) {
      auto opened = platform::open_to_read(board / name);
      EXPECT_TRUE(std::holds_alternative<platform::ReadableFile>(opened)) << name;
      charts[name] = {chart(name), std::get<platform::ReadableFile>(opened).identity,
                      std::filesystem::last_write_time(board / name)};
    }
    return charts;
  }

  // Runs again and gives the names of the chart files that changed in any way.
  std::vector<std::string> changed_by_next_run() {
    const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "KORVANIX.000\nKORVANIX.005\nKORVANIX.012\n");
    const auto after = states();
    std::vector<std::string> changed;
    for (const std::string& name : chart_names) {
      // first_run() must have filled this map; at() throws for a name it lacks.
      const ChartFileState& old = before.at(name);
      const ChartFileState& now = after.at(name);
      if (now == old) continue;
      changed.push_back(name);
      // A changed chart has to differ in all three ways: a new file at the name, so that someone
      // still reading the old one does not see it change, with a new time and other bytes.
      EXPECT_NE(now.identity, old.identity) << name << " was rewritten in place";
      EXPECT_NE(now.written, old.written) << name;
      EXPECT_NE(now.bytes, old.bytes) << name << " was replaced with the same bytes";
    }
    EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.DEL"));
    return changed;
  }

  std::map<std::string, ChartFileState> before;
};

TEST_F(BoardRunAgain, OverTheSameInputsLeavesEveryChartFileAsItWas) {
  first_run();
  EXPECT_EQ(changed_by_next_run(), std::vector<std::string>{});
}

TEST_F(BoardRunAgain, AfterANewUploadChangesExactlyTheMainChartAndItsConferencesChart) {
  first_run();
  // Only a conf:5 line is added, so conference 12 must keep its file; the main list takes in every
  // named conference and changes too.
  write_file(host / "UDLOG0.TXT",
             read_file(host / "UDLOG0.TXT") + "U 96-03-04 09:00 #1 Juno Pike up NEW.ZIP conf:5 1b\r\n");
  EXPECT_EQ(changed_by_next_run(), (std::vector<std::string>{"KORVANIX.000", "KORVANIX.005"}));
  EXPECT_NE(chart("KORVANIX.005").find("NEW.ZIP"), std::string::npos);
}

TEST_F(BoardRunAgain, AfterAPreFileChangesChangesEveryChart) {
  first_run();
  write_file(board / "HEAD.ANS", "\x1b[1mHEAD, NEW\r\n\x1A" "SAUCE00");
  EXPECT_EQ(changed_by_next_run(),
            (std::vector<std::string>{"KORVANIX.000", "KORVANIX.005", "KORVANIX.012"}));
  EXPECT_TRUE(chart("KORVANIX.012").starts_with("\x1b[1mHEAD, NEW\r\n\x1b[31m"));
}

TEST_F(BoardRunAgain, ReplacesAChartFileOfTheSameSizeWithOtherBytes) {
  first_run();
  const std::string made = before.at("KORVANIX.012").bytes;
  std::string other = made;
  // Flipping the lowest bit of a middle byte keeps the size. With the time set back too, only a
  // comparison of the bytes can tell that the chart is not the one the program would make.
  other[other.size() / 2] ^= 1;
  write_file(board / "KORVANIX.012", other);
  std::filesystem::last_write_time(board / "KORVANIX.012", before.at("KORVANIX.012").written);
  // The saved state must describe the altered file now on disk, since that is what the next run is
  // measured against.
  before["KORVANIX.012"].bytes = other;
  EXPECT_EQ(changed_by_next_run(), std::vector<std::string>{"KORVANIX.012"});
  EXPECT_EQ(chart("KORVANIX.012"), made);
}

TEST_F(Board, HeadingsNameTheBoardThatTheEnvironmentNames) {
  const struct {
    // nullptr leaves the variable unset, which gives the default name. Blanks alone give "?".
    // Otherwise the UTF-8 text loses its outer blanks and becomes code page 437, where the
    // accented e is 0x82 and the heart 0x03.
    const char* setting;
    // The indent centres the heading as (80 - length) / 2 + 1, rounded down before the 1 is added:
    // 35 characters give 23, 24 give 29 and 33 give 24. The length is that of the text after its
    // change to one byte a character.
    std::size_t indent;
    std::string heading;
  } cases[] = {
      {nullptr, 23, "at [KORVANIX BBS] on Conference : 5"},
      {" \t ", 29, "at [?] on Conference : 5"},
      {"  Caf\xC3\xA9 \xE2\x99\xA5 BBS ", 24, "at [Caf\x82 \x03 BBS] on Conference : 5"},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment name("KORVANIX_BOARD_NAME", c.setting);
    ASSERT_EQ(run_korvanix(board, host.string()).exit_code, 0);
    const std::vector<std::string> lines = split_text_lines(chart("KORVANIX.005"));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[6], std::string(c.indent, ' ') + c.heading) << c.heading;
  }
}

TEST_F(Board, UploadsOfThisCenturyAreShownAboveThoseOf1999) {
  write_file(host / "UDLOG0.TXT",
             read_file(host / "UDLOG0.TXT") +
                 "U 99-12-31 23:59 #1 Juno Pike up OLD99.ZIP conf:5 1b\r\n"
                 "U 26-12-01 08:00 #1 Juno Pike up NEW26.ZIP conf:5 1b\r\n"
                 "U 00-01-01 00:00 #1 Juno Pike up NEW00.ZIP conf:5 1b\r\n");
  ASSERT_EQ(run_korvanix(board, host.string()).exit_code, 0);
  const std::vector<std::string> lines = split_text_lines(chart("KORVANIX.005"));
  ASSERT_GT(lines.size(), 14u);
  // Rows start at index 10, newest first, and show the day before the month: 26-12-01 is printed
  // as 01-12-26. Years 26 and 00 count as later than 99.
  const std::string rows[] = {"01-12-26", "01-01-00", "31-12-99", "01-03-96"};
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_NE(lines[10 + row].find(rows[row]), std::string::npos) << lines[10 + row];
  }
  EXPECT_TRUE(read_file(host / "KORVANIX.TMP")
                  .ends_with("5  9912312359Juno Pike\xFFOLD99.ZIP\r\n"
                             "5  2612010800Juno Pike\xFFNEW26.ZIP\r\n"
                             "5  0001010000Juno Pike\xFFNEW00.ZIP\r\n"));
}

// Callers' names, file names, stamps and conference numbers holding what a terminal acts on:
// screen clears, an ANSI.SYS key reassignment, BEL, BS, TAB, VT, FF and DEL. The chart rows show
// each such byte as "?", while the work file keeps the log's bytes.
TEST_F(Board, BytesThatATerminalActsOnAreQuestionMarksInTheChartRowsAndKeptInTheWorkFile) {
  write_file(host / "UDLOG0.TXT",
             std::string(host_log) +
                 "U 96-03-05 1\x1B:00 #1 Bell\x07Ring\x7F" "er up A\x1B[2JB.ZIP conf:5\x1B 1b\r\n"
                 "U 96-\x1B[-\x07\x7F \t\x0B:\x0C\x08 #1 \x1B[2J Pike up "
                 "\x1B[0;59;\"format c:\";13p conf:5 1b\r\n");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  // Stamps are taken by position and their separators dropped, whatever the bytes: "1\x1B:00"
  // becomes "1\x1B" and "00". The literals are split where a following letter or digit, such as
  // the e of "er", would be read as part of the hex escape.
  EXPECT_TRUE(read_file(host / "KORVANIX.TMP")
                  .ends_with("5\x1B 9603051\x1B" "00Bell\x07Ring\x7F" "er\xFF" "A\x1B[2JB.ZIP\r\n"
                             "5  96\x1B[\x07\x7F\t\x0B\x0C\x08\x1B[2J Pike\xFF"
                             "\x1B[0;59;\"format c:\";13p\r\n"));
  const std::vector<std::string> lines = split_text_lines(chart("KORVANIX.005"));
  ASSERT_GT(lines.size(), 13u);
  // TYRIAN.ZIP of 1 March stands above the upload of 5 March, whose stamp holds a control byte.
  EXPECT_EQ(lines[10],
            "\x1B[0;0;33m\xBA \x1B[0;32m" "01-03-96"
            "\x1B[0;0;33m \xBA \x1B[1;32m" "10:00"
            "\x1B[0;0;33m \xBA \x1B[1;36m" "Juno Pike          "
            "\x1B[0;0;33m \xBA \x1B[0;36m" "TYRIAN.ZIP  "
            "\x1B[0;0;33m \xBA \x1B[1;35m" "005"
            "\x1B[0;0;33m \xBA \x1B[1;34m" "Games        "
            "\x1B[0;0;33m \xBA");
  // The conference "5\x1B" still counts as conference 5 and its name is found, but the number
  // column shows both bytes, filled up with one zero to "05?".
  EXPECT_EQ(lines[11],
            "\x1B[0;0;33m\xBA \x1B[0;32m" "05-03-96"
            "\x1B[0;0;33m \xBA \x1B[1;32m" "1?:00"
            "\x1B[0;0;33m \xBA \x1B[1;36m" "Bell?Ring?er       "
            "\x1B[0;0;33m \xBA \x1B[0;36m" "A?[2JB.ZIP  "
            "\x1B[0;0;33m \xBA \x1B[1;35m" "05?"
            "\x1B[0;0;33m \xBA \x1B[1;34m" "Games        "
            "\x1B[0;0;33m \xBA");
  EXPECT_EQ(lines[12],
            "\x1B[0;0;33m\xBA \x1B[0;32m" "?\?-?[-96"
            "\x1B[0;0;33m \xBA \x1B[1;32m" "??:??"
            "\x1B[0;0;33m \xBA \x1B[1;36m" "?[2J Pike          "
            "\x1B[0;0;33m \xBA \x1B[0;36m" "?[0;59;\"format c:\";13p"
            "\x1B[0;0;33m \xBA \x1B[1;35m" "005"
            "\x1B[0;0;33m \xBA \x1B[1;34m" "Games        "
            "\x1B[0;0;33m \xBA");
}

TEST_F(Board, MissingConfigurationEndsTheRunBeforeTheWorkFileIsTouched) {
  std::filesystem::remove(board / "KORVANIX.CFG");
  write_file(host / "KORVANIX.TMP", "old work file\r\n");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 255);
  // The message comes first and the file name on a line of its own. The work file keeps its old
  // text because the configuration is read before the work file is made anew.
  EXPECT_EQ(outcome.err, "File not found\nkorvanix.cfg\n");
  EXPECT_EQ(read_file(host / "KORVANIX.TMP"), "old work file\r\n");
}

TEST_F(Board, UnsetVantrelEndsTheRunAndWritesNothing) {
  const testing::ProgramOutcome outcome = run_korvanix(board, "");
  EXPECT_EQ(outcome.exit_code, 255);
  EXPECT_EQ(outcome.err, "Environment variable vantrel is not set\n");
  // The two entries are the configuration and the HEAD.ANS that the fixture wrote.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(board), {}), 2);
}

TEST_F(Board, MissingUploadLogIsFileNotFound) {
  std::filesystem::remove(host / "UDLOG0.TXT");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 255);
  EXPECT_TRUE(outcome.err.starts_with("File not found\n")) << outcome.err;
  EXPECT_EQ(read_file(host / "KORVANIX.TMP"), "");
  EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.000"));
}

// Every chart meets the missing pre-file, the first one twice; a cron mail gets one line of it.
TEST_F(Board, EachWarningIsWrittenOnceHoweverManyChartsMeetIt) {
  std::string config = board_config;
  // A length of 0 makes replace() insert in front of the found text. With conferences 1 and 3
  // there are five charts, and three bad pre-file entries in each would make 15 warnings where two
  // are expected.
  config.replace(config.find("CON_NUM  =12"), 0,
                 "CON_NUM  =1\r\nCON_NAM  =Main\r\nCON_NUM  =3\r\nCON_NAM  =Art\r\n");
  config.replace(config.find("PRE_FiLE =HEAD.ANS"), 0,
                 "PRE_FiLE =GONE.ANS\r\nPRE_FiLE =ADIR\r\nPRE_FiLE =GONE.ANS\r\n");
  write_file(board / "KORVANIX.CFG", config);
  std::filesystem::create_directory(board / "ADIR");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "KORVANIX.000\nKORVANIX.001\nKORVANIX.003\nKORVANIX.005\nKORVANIX.012\n");
  EXPECT_EQ(outcome.err, "File not found - GONE.ANS\nPath/File access error - ADIR\n");
  for (const char* name : {"KORVANIX.000", "KORVANIX.001", "KORVANIX.003", "KORVANIX.005",
                           "KORVANIX.012"}) {
    EXPECT_TRUE(chart(name).starts_with("\x1b[1mHEAD\r\n\x1b[31m")) << name;
  }
}

TEST_F(Board, ListModeZeroOnlyCollectsAndLinksALeftOverChart) {
  std::string config = board_config;
  config.replace(config.find("MAKE_LOG =3"), 11, "MAKE_LOG =0");
  write_file(board / "KORVANIX.CFG", config);
  EXPECT_EQ(run_korvanix(board, host.string()).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.0-2"));
  EXPECT_TRUE(std::filesystem::exists(host / "KORVANIX.TMP"));

  write_file(board / "KORVANIX.DEL", "left over\r\n");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "");
  // The left-over chart is linked as list -2, whose file name ends in 0-2, with the pre-file in
  // front as for a normal chart.
  EXPECT_EQ(chart("KORVANIX.0-2"), "\x1b[1mHEAD\r\nleft over\r\n");
  EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.DEL"));
}

TEST_F(Board, ReadsTheConfiguredNodeLogsBesidesTheHostLog) {
  std::string config = board_config;
  config.replace(config.find("END_LOG"), 0,
                 "LOG_FiLE =N:\\UDLOG1.TXT\r\nLOG_FiLE =N:\\UDLOG2.TXT\r\n");
  write_file(board / "KORVANIX.CFG", config);
  // The lower-case file is found through N:\UDLOG1.TXT, with N: mapped to this directory;
  // UDLOG2.TXT has no file at all.
  write_file(directory.path() / "node" / "udlog1.txt",
             "U 96-03-01 11:00 #2 Node Two up NODE2.ZIP conf:5 1b\r\n");
  testing::ScopedEnvironment drive("KORVANIX_DRIVE_N", directory.path() / "node");
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "") << "the log of a node that never ran is left out without a word";
  EXPECT_EQ(read_file(host / "KORVANIX.TMP"),
            "5  9603011000Juno Pike\xFFTYRIAN.ZIP\r\n"
            "5  9603011100Node Two\xFFNODE2.ZIP\r\n"
            "12 9603021100Ann de Vries\xFF"
            "ICE9603.ZIP\r\n"
            "9  9603031200Ann de Vries\xFFSECRET.ZIP\r\n");
  EXPECT_NE(chart("KORVANIX.005").find("NODE2.ZIP"), std::string::npos);
}

// An upload log and a pre-file of more than 4 GiB (their text ends at the 0x1A in front of the
// hole) and a left-over work file as large: read, joined and made anew, on 32-bit systems too.
TEST_F(Board, FilesOfMoreThanFourGigabytesAreReadJoinedAndMadeAnew) {
  if (!write_large_file(host / "UDLOG0.TXT", std::string(host_log) + "\x1A") ||
      !write_large_file(board / "HEAD.ANS", "\x1b[1mHEAD\r\n\x1A") ||
      !write_large_file(host / "KORVANIX.TMP", "old work file\r\n")) {
    GTEST_SKIP() << "the file system here holds no file of " << testing::large_file_size
                 << " bytes";
  }
  const testing::ProgramOutcome outcome = run_korvanix(board, host.string());
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(chart("KORVANIX.000").starts_with("\x1b[1mHEAD\r\n\x1b[31m"));
  EXPECT_NE(chart("KORVANIX.012").find("ICE9603.ZIP"), std::string::npos);
  // Checked before the work file is read, so that one still over 4 GiB stops the test and is not
  // loaded into memory.
  ASSERT_LT(std::filesystem::file_size(host / "KORVANIX.TMP"), 1000u);
  EXPECT_EQ(read_file(host / "KORVANIX.TMP"),
            "5  9603011000Juno Pike\xFFTYRIAN.ZIP\r\n"
            "12 9603021100Ann de Vries\xFF"
            "ICE9603.ZIP\r\n"
            "9  9603031200Ann de Vries\xFFSECRET.ZIP\r\n");
}

}  // namespace
}  // namespace korvanix
