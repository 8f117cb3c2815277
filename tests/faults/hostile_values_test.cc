// Pre-file, upload-log and conference values that a shell would act on, names that climb out of
// the board with "..", absolute paths and names longer than any file system allows: nothing is
// run, nothing but the named files is read, nothing but the chart files and the work file is
// written, and the charts are still made.

#include <sys/stat.h>

#include "board.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr std::string_view outside_pre_file = "\x1b[35mfrom outside the board\x1b[0m\r\n";

class HostileValues : public BoardTest {
 protected:
  HostileValues() {
    write_file(outside / "SECRET.ANS", outside_pre_file);
    write_file(outside / "NODE.TXT", upload_log({5}, 600));
    // Whatever a shell or command interpreter would start, from the path or by name, leaves a
    // mark.
    for (const char* name : {"sh", "bash", "dash", "copy", "COMMAND.COM", "cmd", "echo", "touch",
                             "tee", "cat", "rm"}) {
      write_file(traps / name, "#!/bin/sh\necho \"$0 $*\" >>" + (root.path() / "TRAPPED").string() + "\n");
      std::filesystem::permissions(traps / name, std::filesystem::perms(0755));
    }
    write_file(board / "KORVANIX.CFG", config_text(3, {{5, "a&b|c;d>e\"f'g"}, {7, "$(touch PWN)"}},
                                                   pre_files(), upload_logs()));
  }

  std::vector<std::string> pre_files() const {
    return {"HEAD.ANS & touch PWNED", "HEAD.ANS | tee PWNED", "HEAD.ANS; touch PWNED", ">PWNED",
            "\"HEAD.ANS\"", "..\\outside\\SECRET.ANS", (outside / "SECRET.ANS").string(),
            std::string(300, 'P'), "$(touch PWNED)", "`touch PWNED`"};
  }
  std::vector<std::string> upload_logs() const {
    return {"..\\outside\\NODE.TXT", "UDLOG1.TXT && touch PWNED", std::string(300, 'L'),
            (outside / "NODE.TXT").string()};
  }

  Launch trapped(Launch launch) const {
    launch.environment.push_back("PATH=" + traps.string());
    launch.environment.push_back("COMSPEC=" + (traps / "COMMAND.COM").string());
    launch.environment.push_back("SHELL=" + (traps / "sh").string());
    return launch;
  }

  const std::filesystem::path outside = root.path() / "outside";
  const std::filesystem::path traps = root.path() / "traps";
};

// What a run reports: the configured logs that are there (or cannot be looked up) but cannot be
// read, then the pre-files that cannot be read, once each, as the first chart meets them.
std::string expected_report() {
  std::string report = "Path/File access error - " + std::string(300, 'L') + "\n";
  for (const std::string_view name : {"HEAD.ANS & touch PWNED", "HEAD.ANS | tee PWNED",
                                      "HEAD.ANS; touch PWNED", ">PWNED", "\"HEAD.ANS\""}) {
    report += "File not found - " + std::string(name) + "\n";
  }
  report += "Path/File access error - " + std::string(300, 'P') + "\n";
  report += "File not found - $(touch PWNED)\nFile not found - `touch PWNED`\n";
  return report;
}

TEST_F(HostileValues, GeneratorRunsNothingTouchesOnlyItsOwnFilesAndMakesTheCharts) {
  const Snapshot before = tree();
  const Ending ending = run(trapped(generator()));
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(ending.out, "KORVANIX.000\nKORVANIX.005\nKORVANIX.007\n");
  EXPECT_EQ(ending.err, expected_report());
  for (const char* name : {"KORVANIX.000", "KORVANIX.005", "KORVANIX.007"}) {
    SCOPED_TRACE(name);
    const std::string chart = board_file(name);
    EXPECT_TRUE(chart.starts_with(std::string(outside_pre_file) + std::string(outside_pre_file)));
    EXPECT_TRUE(ends_in_whole_chart(chart));
  }
  EXPECT_NE(board_file("KORVANIX.005").find("a&b|c;d>e\"f'g"), std::string::npos);
  EXPECT_NE(board_file("KORVANIX.005").find("FILE0600.ZIP"), std::string::npos)
      << "the upload of the log outside the board is missing";
  Snapshot expected = before;
  for (const char* name : {"board/KORVANIX.000", "board/KORVANIX.005", "board/KORVANIX.007"}) {
    expected = with_changes(expected, {{name, entry_of(tree(), name)}});
  }
  expected = with_changes(expected, {{"host/KORVANIX.TMP", entry_of(tree(), "host/KORVANIX.TMP")},
                                     board_lock_file_made, host_lock_file_made});
  EXPECT_EQ(differences(expected, tree()), "");
}

TEST_F(HostileValues, ManagerShowsAndSavesThemWithoutRunningAnything) {
  const Snapshot before = tree();
  {
    TerminalSession session(trapped(manager()));
    ASSERT_TRUE(session.wait_for("YOUR WiSH iS MY COMMAND"));
    session.type("X");
    EXPECT_EQ(session.wait().exit_code, 0);
  }
  EXPECT_EQ(differences(before, tree()), "");
  {
    TerminalSession session(trapped(manager()));
    ASSERT_TRUE(session.wait_for("YOUR WiSH iS MY COMMAND"));
    session.type("S");
    ASSERT_TRUE(session.wait_for("Which List-File do you wish to generate ?"));
    session.type("1");
    ASSERT_TRUE(session.wait_for("Are all Datas correct (Y/N)"));
    session.type("Y");
    ASSERT_TRUE(session.wait_for("YOUR WiSH iS MY COMMAND"));
    session.type("X");
    EXPECT_EQ(session.wait().exit_code, 0);
  }
  const std::string saved = board_file("KORVANIX.CFG");
  EXPECT_NE(saved.find("MAKE_LOG =1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("PRE_FiLE =HEAD.ANS & TOUCH PWNED\r\n"), std::string::npos);
  EXPECT_EQ(differences(with_changes(before, {{"board/KORVANIX.CFG", saved}, board_lock_file_made}),
                        tree()),
            "");
  // The saved names, now in upper case, still name the same files for the generator.
  const Ending ending = run(trapped(generator()));
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(ending.out, "KORVANIX.000\n");
  EXPECT_TRUE(board_file("KORVANIX.000").starts_with(std::string(outside_pre_file)));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "TRAPPED"));
}

}  // namespace
}  // namespace korvanix::faults
