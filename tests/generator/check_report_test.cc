/*
 * Compares the wording of the check's report with fixed text, and tests the counts that the report
 * quotes. The long test fills in findings by hand, passes them to one render function after
 * another and joins the pieces in the order of the report, so wording, order and plurals are all
 * compared at once. The shorter tests cover the wordings that one report cannot hold together,
 * such as a run without charts or one that fails. The last ones work out values from raw input:
 * rows lost off a screen, line ends across pieces, and uploads among fillers.
 */
#include "check_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/generator_config.h"
#include "select.h"

namespace korvanix {
namespace {

// Reads the settings from configuration text, so the report starts from what the real reader
// yields. Three details show up later: list mode 7 is reported "as 2", the escape byte in the name
// of conference 5 becomes "?", and the second pre-file, which has no name, is listed as "(empty)".
// Conference 0 is not in this text, yet the report lists it as "No Conference".
GeneratorConfig two_conferences() {
  GeneratorConfig config = read_generator_config(
      "MAKE_LOG =7\r\nBEG_CON  =x\r\nCON_NUM  =5\r\nCON_NAM  =Games\x1b[5m\r\n"
      "CON_NUM  =12\r\nCON_NAM  =ANSI Art\r\nEND_CON  =x\r\n"
      "BEG_PRE  =x\r\nPRE_FiLE =C:\\BBS\\HEAD.ANS\r\nPRE_FiLE =\r\nEND_PRE  =x\r\n"
      "BEG_LOG  =x\r\nLOG_FiLE =C:\\NODE1\\UDLOG1.TXT\r\nEND_LOG  =x\r\n");
  return config;
}

// Every part of a report, of findings of each kind, as the check writes them one after another.
TEST(CheckReport, ShowsEveryFindingOnALineOfItsOwnLedByWhatItIsAbout) {
  using enum platform::LockFileState;
  // The totals are larger than the lists of examples on purpose: 7 skipped lines with 5 described
  // leave "2 more skipped lines", and 6 uploads with control bytes with 5 line numbers leave "1
  // more uploads". The 120 lines need not be the sum of 100 uploads and 7 skipped, since the
  // report prints each number as given.
  LogFindings host_log{120, 100, 7, {}, 6, {12, 13, 20, 31, 40}};
  // Five different faults, so that each one's wording appears once in the expected text.
  host_log.first_skipped = {{3, LineFault::no_conference_marker},
                            {9, LineFault::line_too_long},
                            {10, LineFault::marker_before_column_21},
                            {11, LineFault::conference_number_too_long},
                            {15, LineFault::conference_marker_too_close}};
  // One log for each way of opening, and a second one read without a skipped line, which must say
  // "none skipped". The missing log has no host path, which gives the wording for an unmapped
  // drive. The fourth has the same host path as the first under another name, and its last string
  // is the name that the report refers back to.
  const std::vector<UploadLogFinding> logs = {
      {{"/SRV/BBS\\UDLOG0.TXT", "/srv/bbs/udlog0.txt"}, LogOpening::read, "", "", host_log},
      {{"C:\\NODE1\\UDLOG1.TXT", std::nullopt}, LogOpening::missing, "", "", {}},
      {{"/SRV/BBS\\NODE2\\UDLOG2.TXT", "/srv/bbs/node2/UDLOG2.TXT"},
       LogOpening::unreadable,
       "Permission denied - /SRV/BBS\\NODE2\\UDLOG2.TXT",
       "",
       {}},
      {{"/srv/bbs/UDLOG0.TXT", "/srv/bbs/udlog0.txt"},
       LogOpening::read_already,
       "",
       "/SRV/BBS\\UDLOG0.TXT",
       {}},
      {{"/SRV/BBS\\UDLOG3.TXT", "/srv/bbs/UDLOG3.TXT"}, LogOpening::read, "", "",
       {2, 2, 0, {}, 0, {}}},
  };
  // The line counts 2, 0 and 1 add up to the 3 that is passed to render_pre_files as the total.
  // The second has an empty name, hence the two blanks after "pre-file:" in the expected text. The
  // third ends within a line, so its single line end is reported along with an unfinished last
  // line.
  std::vector<PreFileFinding> pre_files = {
      {{"C:\\BBS\\HEAD.ANS", "/srv/dos-c/BBS/head.ans"}, "", 2, false},
      {{"", "/srv/bbs/bulletins"}, "Path/File access error - ", 0, false},
      {{"TAIL\x1b.ANS", "/srv/bbs/bulletins/TAIL\x1b.ANS"}, "", 1, true},
  };
  // The braces set every count to zero, so conferences without uploads stay out of the report.
  // Conference 5 has 40 uploads but is configured, so it must not appear either; 9 and 200 must,
  // 200 being the last index of the array.
  std::array<std::uint64_t, highest_conference_number + 1> by_conference{};
  by_conference[5] = 40;
  by_conference[9] = 3;
  by_conference[200] = 1;
  const GeneratorConfig config = two_conferences();
  // Within this test `free` means the lock state that the using enum brings into scope, which
  // hides the C library function of that name. The pieces are joined without separators, so each
  // one has to end its own last line.
  const std::string report =
      render_check_start({"/srv/bbs/bulletins", "Caf\x82 Noir", true}) +
      render_host_directory({"/SRV/BBS\\", "/srv/bbs"}, "/srv/bbs") +
      render_lock_files({{{"KORVANIX.LCK", "/srv/bbs/bulletins/KORVANIX.LCK"}, free},
                         {{"/SRV/BBS\\KORVANIX.LCK", "/srv/bbs/KORVANIX.LCK"}, held}},
                        {"/SRV/BBS\\KORVANIX.TMP", "/srv/bbs/KORVANIX.TMP"}) +
      render_configuration({"korvanix.cfg", "/srv/bbs/bulletins/KORVANIX.CFG"}, config, 2) +
      render_upload_logs(logs) + render_pre_files(pre_files, 3, true) +
      render_stale_temporary_chart({"KORVANIX.DEL", "/srv/bbs/bulletins/korvanix.del"}) +
      render_chart({{"KORVANIX.005", "/srv/bbs/bulletins/KORVANIX.005"},
                    10, "26-03-19 06:11", 1, ChartFate::left_alone}) +
      render_chart({{"KORVANIX.012", "/srv/bbs/bulletins/KORVANIX.012"},
                    1, "99-12-31 23:59", 0, ChartFate::replaced}) +
      render_unconfigured_conferences(by_conference, 2, config.conference_name_table) +
      render_warnings({"Permission denied - /SRV/BBS\\NODE2\\UDLOG2.TXT",
                       "Path/File access error - "}) +
      render_result(2, 7);
  // The whole text is compared, so a piece that moves or changes by one byte fails the test.
  // Escape bytes appear as "?", while the \x82 of the board name stays as it is.
  EXPECT_EQ(
      report,
      "check: what a korvanix run in /srv/bbs/bulletins would read and make; nothing is written\n"
      "board name: Caf\x82 Noir (from KORVANIX_BOARD_NAME)\n"
      "host directory: /SRV/BBS\\ is /srv/bbs (vantrel=/srv/bbs)\n"
      "lock file: KORVANIX.LCK is /srv/bbs/bulletins/KORVANIX.LCK, there, held by nobody\n"
      "lock file: /SRV/BBS\\KORVANIX.LCK is /srv/bbs/KORVANIX.LCK, held now by a run or a "
      "korvacfg save, which a run started now waits for\n"
      "work file: /SRV/BBS\\KORVANIX.TMP is /srv/bbs/KORVANIX.TMP, which a run makes anew\n"
      "configuration: korvanix.cfg is /srv/bbs/bulletins/KORVANIX.CFG\n"
      "list mode: 7, as 2: the list of each conference: 2 charts to make\n"
      "configured conference: 0 No Conference\n"
      "configured conference: 5 Games?[5m\n"
      "configured conference: 12 ANSI Art\n"
      "configured pre-file: 1 C:\\BBS\\HEAD.ANS\n"
      "configured pre-file: 2 (empty)\n"
      "configured upload log: 1 C:\\NODE1\\UDLOG1.TXT\n"
      "upload log: /SRV/BBS\\UDLOG0.TXT is /srv/bbs/udlog0.txt: 120 lines, 100 uploads, 7 "
      "skipped\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT line 3: no \"conf:\"\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT line 9: longer than 65,536 bytes\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT line 10: \" up \" before column 21\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT line 11: a conference number of more than 3 "
      "characters\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT line 15: \"conf:\" before \" up \" or less than 5 "
      "columns after it\n"
      "skipped line: /SRV/BBS\\UDLOG0.TXT: 2 more skipped lines\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT line 12: an upload with bytes a terminal acts on, "
      "which the charts show as \"?\"\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT line 13: an upload with bytes a terminal acts on, "
      "which the charts show as \"?\"\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT line 20: an upload with bytes a terminal acts on, "
      "which the charts show as \"?\"\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT line 31: an upload with bytes a terminal acts on, "
      "which the charts show as \"?\"\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT line 40: an upload with bytes a terminal acts on, "
      "which the charts show as \"?\"\n"
      "control bytes: /SRV/BBS\\UDLOG0.TXT: 1 more uploads with such bytes\n"
      "upload log: C:\\NODE1\\UDLOG1.TXT is on drive C:, which KORVANIX_DRIVE_C does not map: "
      "not there, skipped without a word in a run\n"
      "upload log: /SRV/BBS\\NODE2\\UDLOG2.TXT is /srv/bbs/node2/UDLOG2.TXT: not read: a run "
      "warns \"Permission denied - /SRV/BBS\\NODE2\\UDLOG2.TXT\" and skips it\n"
      "upload log: /srv/bbs/UDLOG0.TXT is /srv/bbs/udlog0.txt: the same file as "
      "/SRV/BBS\\UDLOG0.TXT, read once\n"
      "upload log: /SRV/BBS\\UDLOG3.TXT is /srv/bbs/UDLOG3.TXT: 2 lines, 2 uploads, none "
      "skipped\n"
      "pre-file: C:\\BBS\\HEAD.ANS is /srv/dos-c/BBS/head.ans: 2 lines\n"
      "pre-file:  is /srv/bbs/bulletins: not read: a run warns \"Path/File access error - \" and "
      "leaves it out\n"
      "pre-file: TAIL?.ANS is /srv/bbs/bulletins/TAIL?.ANS: 1 line and a last one without a line "
      "end, which the next file goes on from\n"
      "pre-files: 3 lines in front of every chart, 1 more than a caller's 80x25 screen has room "
      "for, so the top of every chart file goes off it\n"
      "temporary chart: KORVANIX.DEL is /srv/bbs/bulletins/korvanix.del, left by an earlier "
      "version, which the first chart a run makes removes\n"
      "chart: KORVANIX.005 is /srv/bbs/bulletins/KORVANIX.005: 10 uploads, newest 26-03-19 "
      "06:11, 1 line off the top of a caller's screen; unchanged, a run leaves it alone\n"
      "chart: KORVANIX.012 is /srv/bbs/bulletins/KORVANIX.012: 1 upload and 9 fillers, newest "
      "99-12-31 23:59; a run replaces it\n"
      "unconfigured conference: 9: 3 uploads, in no chart\n"
      "unconfigured conference: 200: 1 upload, in no chart\n"
      "unconfigured conference: outside 0 to 200: 2 uploads, in no chart\n"
      "warning: Permission denied - /SRV/BBS\\NODE2\\UDLOG2.TXT\n"
      "warning: Path/File access error - \n"
      "result: exit status 1: a run would succeed with 2 warnings and 7 skipped lines\n");
}

// The optional name decides between the two wordings of list mode 0: without it there is nothing
// to link, with it the leftover chart is joined and deleted.
TEST(CheckReport, SaysWhyARunMakesNoChartAndWhatIsLeftOfAFailedOne) {
  EXPECT_EQ(render_no_charts(3, std::nullopt), "chart: none, since no conference is configured\n");
  EXPECT_EQ(render_no_charts(0, std::nullopt),
            "chart: none in list mode 0, and no KORVANIX.DEL to link\n");
  EXPECT_EQ(render_no_charts(0, ShownName{"KORVANIX.DEL", "/b/KORVANIX.DEL"}),
            "chart: none in list mode 0, but KORVANIX.DEL is /b/KORVANIX.DEL, left by an earlier "
            "version, which a run joins behind the pre-files into KORVANIX.0-2 and deletes\n");
  // With no pre-files at all, the last argument alone picks the wording: false says that no chart
  // file is made, true that there are no pre-files.
  EXPECT_EQ(render_pre_files({}, 0, false),
            "pre-files: none joined, since a run makes no chart file\n");
  EXPECT_EQ(render_pre_files({}, 0, true), "pre-files: none\n");
  // Two lines are the most that still fit: 2 and the chart's 22 fill the 24 rows.
  EXPECT_EQ(render_pre_files({{{"A.ANS", "/b/A.ANS"}, "", 2, false}}, 2, true),
            "pre-file: A.ANS is /b/A.ANS: 2 lines\n"
            "pre-files: 2 lines in front of every chart, which a caller's 80x25 screen has room "
            "for\n");
  // Without an upload there is no newest stamp, so the empty string must leave out the "newest"
  // part altogether.
  EXPECT_EQ(render_chart({{"KORVANIX.000", "/b/KORVANIX.000"}, 0, "", 0, ChartFate::made}),
            "chart: KORVANIX.000 is /b/KORVANIX.000: no upload, 10 fillers; a run makes it\n");
  // An error with a file name has the name added after the quoted message; the next case has none
  // and ends at the quote.
  EXPECT_EQ(render_failed_result(RunTimeError("File not found", "korvanix.cfg")),
            "result: exit status 255: a run would end with \"File not found\" and korvanix.cfg\n");
  EXPECT_EQ(render_failed_result(RunTimeError("Environment variable vantrel is not set")),
            "result: exit status 255: a run would end with \"Environment variable vantrel is not "
            "set\"\n");
}

// Modes outside 0 to 3 are reported with their own number and the mode they act as, here -4 as 2.
TEST(CheckReport, ListModesAndResultsInTheirWords) {
  const struct {
    int list_mode;
    std::string_view text;
  } modes[] = {
      {0, "list mode: 0, no chart: 0 charts to make\n"},
      {1, "list mode: 1, the main list: 0 charts to make\n"},
      {2, "list mode: 2, the list of each conference: 0 charts to make\n"},
      {3, "list mode: 3, the main list and the list of each conference: 0 charts to make\n"},
      {-4, "list mode: -4, as 2: the list of each conference: 0 charts to make\n"},
  };
  for (const auto& mode : modes) {
    GeneratorConfig config;
    config.list_mode = mode.list_mode;
    // The number of charts is the last argument and is not worked out from the mode, which is why
    // mode 1 is expected with "0 charts to make".
    const std::string text = render_configuration({"korvanix.cfg", "/b/KORVANIX.CFG"}, config, 0);
    // Searches for the one line, since the configuration's text may hold others around it.
    EXPECT_NE(text.find(mode.text), std::string::npos) << text;
  }
  EXPECT_EQ(render_result(0, 0),
            "result: exit status 0: a run would succeed without a warning or a skipped line\n");
  EXPECT_EQ(render_result(1, 0), "result: exit status 1: a run would succeed with 1 warning\n");
  EXPECT_EQ(render_result(0, 1),
            "result: exit status 1: a run would succeed with 1 skipped line\n");
  // The status tells whether there was a warning or a skipped line, not how many: 3 of either
  // still give 1.
  EXPECT_EQ(check_exit_status(0, 0), 0);
  EXPECT_EQ(check_exit_status(3, 0), 1);
  EXPECT_EQ(check_exit_status(0, 3), 1);
}

// A caller's screen keeps 24 rows above the prompt: two lines of pre-files fit above the 22 of
// the chart, and a heading of more than 80 columns takes a row more.
TEST(CheckReport, CountsTheLinesOfAChartFileThatGoOffTheTopOfACallersScreen) {
  // A heading takes one row for each 80 columns begun, and the rows beyond 24 go off. With 24
  // lines, a heading of 80 columns loses nothing, 81 makes 25 rows and loses 1, and 161 makes 26
  // and loses 2. The 22-line cases leave rows free and must give 0, not a negative number.
  const struct {
    // Lines of the whole file, those of the pre-files included.
    std::uint64_t chart_file_lines;
    std::size_t heading;
    int off;
  } cases[] = {
      {22, 40, 0}, {24, 40, 0}, {25, 40, 1}, {30, 79, 6}, {24, 80, 0},
      {24, 81, 1}, {24, 161, 2}, {22, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines_off_caller_screen(c.chart_file_lines, c.heading), c.off)
        << c.chart_file_lines << " " << c.heading;
  }
}

// A carriage return and the line feed after it are one line end even when a piece ends between
// them, so the count has to remember the last byte from one add to the next. In "a\n\rb\r\r\n" the
// ends are \n, \r, \r and \r\n, 4 in all; the four pieces of one byte give \r, \r\n and \n, 3 in
// all.
TEST(LineEndCount, CountsLineEndsAsTheLineReaderEndsLinesAcrossPieces) {
  const struct {
    std::vector<std::string_view> pieces;
    std::uint64_t line_ends;
    // Whether the bytes after the last line end, if there are some, leave a line unfinished.
    bool within_line;
  } cases[] = {
      {{}, 0, false},
      {{"a\r\nb\r\n"}, 2, false},
      {{"a\r", "\nb"}, 1, true},
      {{"a\n\rb\r\r\n"}, 4, false},
      {{"\r", "\r", "\n", "\n"}, 3, false},
      {{"x"}, 0, true},
  };
  for (const auto& c : cases) {
    // Each case needs a new count, as the state kept between pieces would otherwise run on into
    // the next case.
    LineEndCount count;
    for (const std::string_view piece : c.pieces) count.add(piece);
    EXPECT_EQ(count.line_ends(), c.line_ends) << ::testing::PrintToString(c.pieces);
    EXPECT_EQ(count.ends_within_line(), c.within_line) << ::testing::PrintToString(c.pieces);
  }
}

TEST(EntriesShown, CountsTheUploadsAmongTheFillersAndGivesTheNewestStampAsTheLogWritesIt) {
  ChartEntries entries;
  // Starts with fillers in every slot, which must count as no upload and give no stamp.
  entries.fill(split_chart_entry(filler_record));
  EXPECT_EQ(entries_shown(entries), (EntriesShown{0, ""}));
  // The first three columns are the conference number, the next ten the stamp as year, month, day,
  // hour and minute, and \xFF ends the uploader name. The literal is split because a hex escape
  // would otherwise take in the "A" or "B" that follows.
  entries[0] = split_chart_entry("5  2603190611Juno\xFF" "A.ZIP");
  entries[1] = split_chart_entry("5  9912312359Ann\xFF" "B.ZIP");
  // The entry holds its date day first, "19-03-26", and the stamp is expected year first. The
  // newest is 26, in the first slot, although 99 is the larger number, since the years 00 to 79
  // come after 1999.
  EXPECT_EQ(entries_shown(entries), (EntriesShown{2, "26-03-19 06:11"}));
}

}  // namespace
}  // namespace korvanix
