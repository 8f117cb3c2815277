#include "store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/run_time_error.h"
#include "editors.h"
#include "lock/directory_lock.h"
#include "main_screen.h"
#include "manager_harness.h"
#include "support/error_of.h"

namespace korvanix {
namespace {

using testing::crlf;
using testing::empty_config;
using testing::error_of;
using testing::ManagerBoard;
using testing::RunEnd;
using testing::ScreenRows;
using testing::ThrownError;

const ScreenRows missing_file_dialog_screen = {
    "",
    " +------------------------------------------------------------+",
    " | The stated Config-File was not found in this Directory !!! |",
    " | Please check if U typed in the right Path and Name of File |",
    " +------------------------------------------------------------+",
    " Do You wish to create KORVANIX.CFG as a Config-File (Y/N) ?",
};

TEST_F(ManagerBoard, LeavesAFileNamedVntpathBatAlone) {
  testing::write_file(directory_.path() / "VNTPATH.BAT", "@echo C:\\ELSEWHERE\r\n");
  keys_.expect_screen(missing_file_dialog_screen).press(character_key('n'));
  EXPECT_EQ(Manager(screen_, keys_).run(), Outcome::end);
  keys_.finish();
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"VNTPATH.BAT", "host"}));
  EXPECT_EQ(testing::read_file(directory_.path() / "VNTPATH.BAT"), "@echo C:\\ELSEWHERE\r\n");
}

TEST_F(ManagerBoard, LoadReadsTheFileALineAtATimeWithLongLinesCut) {
  const std::string long_value(100000, 'x');
  write_config(crlf({"MAKE_LOG =2" + long_value, "BEG_PRE  =", "PRE_FiLE =" + long_value,
                     "PRE_FiLE =B.ANS"}));
  const auto tables = load_config("C:\\HOST\\");
  ASSERT_TRUE(tables.has_value());
  EXPECT_EQ(tables->list_mode, 2);
  EXPECT_EQ(tables->pre_file_count, 2);
  EXPECT_EQ(tables->pre_file_list[0], long_value.substr(0, 65536 - 10));
  EXPECT_EQ(tables->pre_file_list[1], "B.ANS");
}

TEST_F(ManagerBoard, MissingFileDialogEndsOnAnyKeyButYAndCreatesNothing) {
  for (const Key& key : {character_key('n'), character_key('N'), enter_key(),
                         scan_code_key(scan_code::f1)}) {
    Screen screen;
    testing::ScriptedKeys keys(screen);
    keys.expect_screen(missing_file_dialog_screen).press(key).expect_screen(
        missing_file_dialog_screen);
    EXPECT_EQ(Manager(screen, keys).run(), Outcome::end);
    keys.finish();
    EXPECT_EQ(board_entries(), (std::vector<std::string>{"host"}));
  }
}

TEST_F(ManagerBoard, MissingFileDialogYCreatesTheEmptyConfigurationAndRestarts) {
  keys_.expect_screen(missing_file_dialog_screen)
      .then([this] { EXPECT_EQ(board_entries(), (std::vector<std::string>{"host"})); })
      .type("y")
      .expect_screen(testing::empty_config_main_screen);
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(config(), empty_config);
  // The lock file of the directory, which every write of the file holds, stays.
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"KORVANIX.CFG", "KORVANIX.LCK", "host"}));
  EXPECT_EQ(testing::read_file(directory_.path() / "KORVANIX.LCK"), "");
}

TEST_F(ManagerBoard, ConfigurationThatIsADirectoryGetsTheDialogAndYIsARunTimeError) {
  std::filesystem::create_directory(directory_.path() / "KORVANIX.CFG");
  keys_.expect_screen(missing_file_dialog_screen).type("Y");
  EXPECT_EQ(error_of([this] { run(); }), ThrownError("Path/File access error", "KORVANIX.CFG"));
  EXPECT_TRUE(std::filesystem::is_directory(directory_.path() / "KORVANIX.CFG"));
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"KORVANIX.CFG", "KORVANIX.LCK", "host"}));
}

// A hand-made file: keys in mixed case, descriptions unpadded and out of order, names in lower
// case with a gap, a comment, junk and a second entry for conference 7.
const std::string hand_made_config = crlf({
    "; written by hand",
    "make_log =2",
    "BEG_CON  =",
    "CON_NUM  =12",
    "con_nam  =ANSI Art",
    "CON_NUM  =7",
    "CON_NAM  =Old Seven",
    "CON_NUM  =7",
    "CON_NAM  =Programming and more",
    "junk line",
    "END_CON  =",
    "BEG_PRE  =",
    "PRE_FiLE =c:\\bbs\\header.ans",
    "pre_file =",
    "PRE_FiLE =  footer.ans",
    "END_PRE  =",
    "BEG_LOG  =",
    "LOG_FiLE =c:\\host\\udlog0.txt",
    "LOG_FiLE =c:\\node2\\udlog1.txt",
    "END_LOG  =",
});

const std::string hand_made_config_as_saved = crlf({
    ";This is the Config File for Quintor V.`s Korvanix",
    "",
    "MAKE_LOG =2",
    "",
    "BEG_CON  =Beginning of the CONFS-Setup",
    "CON_NUM  =7",
    "CON_NAM  =Programming a",
    "CON_NUM  =12",
    "CON_NAM  =ANSI Art     ",
    "END_CON  =Ending of the CONFS-Setup",
    "",
    "BEG_PRE  =Beginning of the PREFiLE-Setup",
    "PRE_FiLE =C:\\BBS\\HEADER.ANS",
    "PRE_FiLE =  FOOTER.ANS",
    "END_PRE  =Ending of the PREFiLE-Setup",
    "",
    "BEG_LOG  =Beginning of the LOGFiLE-Setup",
    "LOG_FiLE =C:\\HOST\\UDLOG0.TXT",
    "LOG_FiLE =C:\\NODE2\\UDLOG1.TXT",
    "END_LOG  =Ending of the LOGFiLE-Setup",
    "",
    "Do NOT alter this File by HAND !!!!",
});

TEST_F(ManagerBoard, AbandonedEditRewritesTheFilePaddedUpperCasedAndClosedUp) {
  write_config(hand_made_config);
  keys_.type("P1").enter().expect_screen({
      std::string(manager_title),
      "",
      "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : CONF",
      "",
      "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
      " 1) C:\\HOST\\UDLOG0.TXT       2) C:\\NODE2\\UDLOG1.TXT",
      "",
      "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :",
      " 1) C:\\BBS\\HEADER.ANS        2)   FOOTER.ANS",
      "",
      "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :",
      "Num:   7   Name: Programming a          Num:  12   Name: ANSI Art",
      "", "", "", "", "", "", "", "", "", "",
      "YOUR WiSH iS MY COMMAND (C, L, P, S or X):",
  });
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(config(), hand_made_config_as_saved);
}

TEST_F(ManagerBoard, SaveReplacesTheFileUnderItsOwnSpellingAndLeavesNoTemporaryFile) {
  testing::write_file(directory_.path() / "korvanix.cfg", hand_made_config);
  keys_.type("C").type("   ").enter().press(control_key('\t')).expect_screen({"Here U can modify the "
                                                                  "Conf-File-Names and Nums...",
                                                                  "Which Conference do you wish "
                                                                  "to set up ? (1-200)",
                                                                  ":"});
  keys_.type("7").enter().enter();
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"KORVANIX.LCK", "host", "korvanix.cfg"}));
  EXPECT_EQ(testing::read_file(directory_.path() / "korvanix.cfg"), hand_made_config_as_saved);
}

// While another run holds the directory, the save waits, says so once a second has gone by, and
// goes on as usual when the other run ends.
TEST_F(ManagerBoard, SaveWaitsForAnotherRunInTheDirectoryAndSaysSo) {
  write_config(empty_config);
  auto holder = std::make_unique<DirectoryLocks>(std::vector<std::string>{""}, run_wait_limit);
  std::thread release;
  keys_.type("C").then([&] {
    release = std::thread([&holder] {
      std::this_thread::sleep_for(long_lock_wait + std::chrono::milliseconds(500));
      holder.reset();
    });
  });
  keys_.type("7").enter().enter().expect_screen(testing::empty_config_main_screen);
  EXPECT_EQ(run(), RunEnd::script_ended);
  release.join();
  ASSERT_EQ(keys_.shown().size(), 1u);
  EXPECT_EQ(keys_.shown().front(), testing::screen_text(ScreenRows{
      "Here U can modify the Conf-File-Names and Nums...",
      "Which Conference do you wish to set up ? (1-200)",
      ":7",
      "Please enter new Description for Conf 7  old Desc. was :Empty",
      std::string(abort_hint),
      ":",
      "|-------------|",
      " Waiting for another run in this directory to end ... (Ctrl-C quits)",
  }));
  EXPECT_NE(config().find("\r\nLOG_FiLE =C:\\HOST\\UDLOG0.TXT\r\n"), std::string::npos)
      << "the save that waited was not written";
}

TEST_F(ManagerBoard, FileBeyondTheTablesEndsTheLoadWithSubscriptOutOfRange) {
  std::string ten_logs;
  for (int log = 0; log < 10; ++log) ten_logs += crlf({"LOG_FiLE =UDLOG" + std::to_string(log)});
  for (const std::string& text :
       {crlf({"BEG_CON  =", "CON_NUM  =201", "CON_NAM  =Too far"}),
        crlf({"BEG_LOG  ="}) + ten_logs}) {
    write_config(text);
    Screen screen;
    testing::ScriptedKeys keys(screen);
    EXPECT_EQ(error_of([&] { Manager(screen, keys).run(); }),
              ThrownError("Subscript out of range"));
    EXPECT_EQ(testing::screen_text(screen), testing::screen_text({std::string(manager_title)}));
    EXPECT_EQ(config(), text);
  }
}

}  // namespace
}  // namespace korvanix
