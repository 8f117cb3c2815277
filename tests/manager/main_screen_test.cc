#include "main_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/run_time_error.h"
#include "manager_harness.h"
#include "support/error_of.h"

namespace korvanix {
namespace {

using testing::crlf;
using testing::error_of;
using testing::ManagerBoard;
using testing::RunEnd;
using testing::screen_text;
using testing::ScreenRows;
using testing::ThrownError;

const std::string title(manager_title);
const std::string prompt = "YOUR WiSH iS MY COMMAND (C, L, P, S or X):";

// Written by hand, not by the manager: descriptions unpadded, a pre-file in lower case.
const std::string board_config = crlf({
    ";This is the Config File for Quintor V.`s Korvanix",
    "",
    "MAKE_LOG =3",
    "",
    "BEG_CON  =Beginning of the CONFS-Setup",
    "CON_NUM  =12",
    "CON_NAM  =ANSI Art",
    "CON_NUM  =5",
    "CON_NAM  =Five",
    "END_CON  =Ending of the CONFS-Setup",
    "",
    "BEG_PRE  =Beginning of the PREFiLE-Setup",
    "PRE_FiLE =header.ans",
    "END_PRE  =Ending of the PREFiLE-Setup",
    "",
    "BEG_LOG  =Beginning of the LOGFiLE-Setup",
    "END_LOG  =Ending of the LOGFiLE-Setup",
    "",
    "Do NOT alter this File by HAND !!!!",
});

const ScreenRows board_main_screen = {
    title,
    "",
    "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : ALL",
    "",
    "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
    " 1) C:\\HOST\\UDLOG0.TXT",
    "",
    "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :",
    " 1) header.ans",
    "",
    "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :",
    "Num:   5   Name: Five                   Num:  12   Name: ANSI Art",
    "",
    "", "", "", "", "", "", "", "", "",
    prompt,
};

TEST_F(ManagerBoard, MainScreenShowsTheLoadedConfiguration) {
  write_config(board_config);
  keys_.expect_screen(board_main_screen).expect_cursor(24, 1, CursorVisibility::hidden);
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(screen_.row_text(12).substr(40), "Num:  12   Name: ANSI Art" + std::string(15, ' '));
}

TEST_F(ManagerBoard, MainScreenWithoutPreFilesOrConferencesShowsTheHints) {
  write_config(testing::empty_config);
  keys_.expect_screen(testing::empty_config_main_screen);
  EXPECT_EQ(run(), RunEnd::script_ended);
}

TEST(MainScreen, WithoutUploadLogsAskForOne) {
  Screen screen;
  testing::ScriptedKeys keys(screen);
  Console console(screen, keys);
  ManagerConfig tables;
  tables.list_mode = 7;
  tables.conference_count = 1;
  tables.conference_name_table[9] = std::string(13, ' ');
  draw_main_screen(console, tables);
  EXPECT_EQ(screen_text(screen),
            screen_text({
                "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE :",
                "",
                "NO UD(L)OG?.TXT FiLE iS CONFiGURED ... DO iT NOW ! PRESS `L`",
                "",
                "",
                "THERE ARE NO (P)RE-FiLES CONFiGURED ... DO iT NOW BY PRESSiNG `P`",
                "",
                "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :",
                "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                prompt,
            }));
}

TEST_F(ManagerBoard, EntriesEndingInColumnFiftySixOrLaterEndTheLine) {
  const std::string to_55(37, 'b');  // " 2) " and these from column 15 end in column 55
  const std::string to_56(52, 'c');  // " 4) " and these from column 1 end in column 56
  const std::string to_56_again(52, 'e');
  write_config(crlf({"BEG_PRE  =", "PRE_FiLE =A.ANS", "PRE_FiLE =" + to_55, "PRE_FiLE =D.ANS",
                     "PRE_FiLE =" + to_56, "PRE_FiLE =" + to_56_again, "END_PRE  =",
                     "BEG_LOG  =", "LOG_FiLE =" + to_56, "END_LOG  ="}));
  keys_.expect_screen({
      title,
      "",
      "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : NONE",
      "",
      "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
      " 1) " + to_56,
      "",
      "",
      "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :",
      " 1) A.ANS      2) " + to_55 + "  3) D.ANS",
      " 4) " + to_56,
      " 5) " + to_56_again,
      "",
      "",
      "PLEASE CONFiGURE SOME (C)ONFERENCES iMMEDiATELY ... BY PRESSiNG `C`",
      "", "", "", "", "", "", "",
      prompt,
  });
  EXPECT_EQ(run(), RunEnd::script_ended);
}

TEST_F(ManagerBoard, LongConferenceListScrollsAndThePromptOverwritesRowTwentyThree) {
  std::string conferences;
  for (int number = 1; number <= 40; ++number) {
    conferences += crlf({"CON_NUM  =" + std::to_string(number),
                         "CON_NAM  =Conf " + std::to_string(number)});
  }
  write_config(crlf({"MAKE_LOG =1", "BEG_PRE  =", "PRE_FiLE =HEADER.ANS", "END_PRE  =",
                     "BEG_CON  ="}) + conferences + crlf({"END_CON  ="}));
  ScreenRows rows = {" 1) HEADER.ANS", "", "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :"};
  for (int left = 1; left < 40; left += 2) {
    char row[81];
    std::snprintf(row, sizeof row, "Num: %3d   Name: Conf %-8d          Num: %3d   Name: Conf %d",
                  left, left, left + 1, left + 1);
    rows.push_back(row);
  }
  rows[22] = prompt + rows[22].substr(prompt.size());
  keys_.expect_screen(rows).expect_cursor(24, 1, CursorVisibility::hidden);
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(screen_.row_text(23).substr(42, 8), "m:  40  ");
  EXPECT_EQ(screen_.scroll_count(), 8);
}

TEST_F(ManagerBoard, XEndsAtOnceWithoutTouchingAnyFile) {
  write_config(board_config);
  keys_.press(scan_code_key(scan_code::f1))
      .press(scan_code_key(scan_code::down))
      .type("q7 ")
      .enter()
      .expect_screen(board_main_screen)
      .type("x");
  keys_.expect_screen(board_main_screen);
  EXPECT_EQ(run(), RunEnd::program_ended);
  EXPECT_EQ(config(), board_config);
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"KORVANIX.CFG", "host"}));
}

TEST_F(ManagerBoard, CommandKeysWorkInEitherCase) {
  write_config(board_config);
  const struct {
    char key;
    const char* first_row;
  } commands[] = {
      {'s', "Here U can toggle the List-Generate.Funktion..."},
      {'S', "Here U can toggle the List-Generate.Funktion..."},
      {'l', "Here U can modify the Log-File-Names..."},
      {'c', "Here U can modify the Conf-File-Names and Nums..."},
      {'p', "Here U can modify the Pre-File-Names..."},
      {'P', "Here U can modify the Pre-File-Names..."},
  };
  for (const auto& command : commands) {
    Screen screen;
    testing::ScriptedKeys keys(screen);
    keys.type(std::string(1, command.key));
    EXPECT_THROW(Manager(screen, keys).run(), testing::ScriptEnded);
    EXPECT_EQ(screen.row_text(1).substr(0, std::string_view(command.first_row).size()),
              command.first_row)
        << command.key;
  }
}

TEST_F(ManagerBoard, MissingHostInstallationFileIsFileNotFoundBeforeAnythingElse) {
  std::filesystem::remove(directory_.path() / "host" / "QORLIND.CF0");
  EXPECT_EQ(error_of([this] { run(); }), ThrownError("File not found", "C:\\HOST\\QORLIND.CF0"));
  EXPECT_EQ(screen_text(screen_), screen_text(ScreenRows{}));
  EXPECT_EQ(board_entries(), (std::vector<std::string>{"host"}));
}

const std::string two_pre_files = crlf({
    "MAKE_LOG =1",
    "BEG_CON  =",
    "CON_NUM  =3",
    "CON_NAM  =Games",
    "END_CON  =",
    "BEG_PRE  =",
    "PRE_FiLE =HEADER.ANS",
    "PRE_FiLE =MIDDLE.ANS",
    "END_PRE  =",
});

// The lines of a saved file that start with `key`, in order.
std::vector<std::string> saved_lines(const std::string& file, std::string_view key) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = file.substr(start, end - start);
    if (line.starts_with(key)) lines.push_back(line);
  }
  return lines;
}

// The editors get the file check of the disk; what they give back is saved, and the manager
// starts again with the file as saved: names upper-cased, the lists closed up.
TEST_F(ManagerBoard, AnEditIsSavedAndTheManagerStartsAgainWithTheFileAsSaved) {
  write_config(two_pre_files);
  testing::write_file(directory_.path() / "MIDDLE.ANS", "middle");
  keys_.type("L2")
      .type("c:\\node2\\udlog1.txt")
      .enter()
      .then([this] { EXPECT_EQ(screen_.row_text(8).substr(0, 11), "!!! WARNiNG"); })
      .type("y")
      .expect_screen({
          title,
          "",
          "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : MAiN",
          "",
          "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
          " 1) C:\\HOST\\UDLOG0.TXT       2) C:\\NODE2\\UDLOG1.TXT",
          "",
          "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :",
          " 1) HEADER.ANS               2) MIDDLE.ANS",
          "",
          "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :",
          "Num:   3   Name: Games",
          "", "", "", "", "", "", "", "", "", "",
          prompt,
      })
      .type("P5")
      .type("middle.*")
      .enter()
      .then([this] { EXPECT_EQ(screen_.row_text(8), std::string(screen_columns, ' ')); })
      .type("Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "LOG_FiLE"),
            (std::vector<std::string>{"LOG_FiLE =C:\\HOST\\UDLOG0.TXT",
                                      "LOG_FiLE =C:\\NODE2\\UDLOG1.TXT"}));
  EXPECT_EQ(saved_lines(config(), "PRE_FiLE"),
            (std::vector<std::string>{"PRE_FiLE =HEADER.ANS", "PRE_FiLE =MIDDLE.ANS",
                                      "PRE_FiLE =MIDDLE.*"}));
  // Each entry fills its zone exactly, so the zone advance goes on to the zone after the next.
  EXPECT_EQ(screen_.row_text(9).substr(0, 68),
            " 1) HEADER.ANS               2) MIDDLE.ANS               3) MIDDLE.*");
}

TEST_F(ManagerBoard, AnEditThatChangesNothingIsSavedAllTheSame) {
  write_config(two_pre_files);
  keys_.type("S1Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "MAKE_LOG"), (std::vector<std::string>{"MAKE_LOG =1"}));
  EXPECT_EQ(saved_lines(config(), "CON_NAM"), (std::vector<std::string>{"CON_NAM  =Games        "}));
  EXPECT_NE(config(), two_pre_files);
}

TEST_F(ManagerBoard, RestartRunsEveryStartUpStepAgain) {
  write_config(board_config);
  keys_.type("S2")
      .then([this] { std::filesystem::remove(directory_.path() / "host" / "QORLIND.CF0"); })
      .type("Y");
  EXPECT_EQ(error_of([this] { run(); }),
            ThrownError(error_name::file_not_found, "C:\\HOST\\QORLIND.CF0"));
  EXPECT_NE(config().find("MAKE_LOG =2\r\n"), std::string::npos);
  EXPECT_EQ(screen_.row_text(9).substr(0, 27), "Are all Datas correct (Y/N)");
}

}  // namespace
}  // namespace korvanix
