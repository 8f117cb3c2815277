#include "editors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "main_screen.h"
#include "manager_harness.h"

namespace korvanix {
namespace {

using testing::crlf;
using testing::ManagerBoard;
using testing::RunEnd;
using testing::ScreenRows;

constexpr CursorVisibility shown = CursorVisibility::shown;
constexpr CursorVisibility hidden = CursorVisibility::hidden;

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

// The lines of one section of a saved file, in order.
std::vector<std::string> saved_lines(const std::string& file, std::string_view key) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = file.substr(start, end - start);
    if (line.starts_with(key)) lines.push_back(line);
  }
  return lines;
}

class NameEditors : public ManagerBoard {
 protected:
  NameEditors() {
    write_config(two_pre_files);
    testing::write_file(directory_.path() / "HEADER.ANS", "header");
    testing::write_file(directory_.path() / "MIDDLE.ANS", "middle");
  }
};

TEST_F(NameEditors, UploadLogEditorWarnsAboutAMissingFileAndStoresTheName) {
  keys_.type("L")
      .expect_screen({"Here U can modify the Log-File-Names...",
                      "Which LOG-File do you wish to set up ? (1-9)", ":"})
      .expect_cursor(3, 2, shown)
      .type("0a")
      .press(scan_code_key(scan_code::f12))
      .enter()
      .type("2")
      .expect_screen({"Here U can modify the Log-File-Names...",
                      "Which LOG-File do you wish to set up ? (1-9)",
                      ": 2",
                      "Please enter new File-Name for Log-File 2 old Name was :",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":"})
      .expect_cursor(6, 2, shown)
      .type("  c:\\node2\\udlog1.txt ")
      .enter()
      .expect_screen({"Here U can modify the Log-File-Names...",
                      "Which LOG-File do you wish to set up ? (1-9)",
                      ": 2",
                      "Please enter new File-Name for Log-File 2 old Name was :",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":  c:\\node2\\udlog1.txt",
                      "Are all Datas correct (Y/N)",
                      "!!! WARNiNG  File does not exist, or has wrong Path !!!"})
      .expect_cursor(9, 1, hidden)
      .type("xq")
      .press(scan_code_key(scan_code::page_down))
      .type("y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "LOG_FiLE"),
            (std::vector<std::string>{"LOG_FiLE =C:\\HOST\\UDLOG0.TXT",
                                      "LOG_FiLE =C:\\NODE2\\UDLOG1.TXT"}));
  EXPECT_EQ(screen_.row_text(6).substr(0, 51),
            " 1) C:\\HOST\\UDLOG0.TXT       2) C:\\NODE2\\UDLOG1.TXT");
}

TEST_F(NameEditors, PreFileStoredAtPositionFiveComesBackThird) {
  keys_.type("P5")
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)",
                      ": 5",
                      "Please enter new File-Name for Pre-File 5 old Name was :",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":"})
      .type("middle.*")
      .enter()
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)",
                      ": 5",
                      "Please enter new File-Name for Pre-File 5 old Name was :",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":middle.*",
                      "Are all Datas correct (Y/N)"})
      .type("Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "PRE_FiLE"),
            (std::vector<std::string>{"PRE_FiLE =HEADER.ANS", "PRE_FiLE =MIDDLE.ANS",
                                      "PRE_FiLE =MIDDLE.*"}));
  // Each entry fills its zone exactly, so the zone advance goes on to the zone after the next.
  EXPECT_EQ(screen_.row_text(9).substr(0, 68),
            " 1) HEADER.ANS               2) MIDDLE.ANS               3) MIDDLE.*");
}

TEST_F(NameEditors, AtSignClearsThePositionAndTheRestClosesUp) {
  keys_.type("p1")
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)",
                      ": 1",
                      "Please enter new File-Name for Pre-File 1 old Name was :HEADER.ANS",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":"})
      .type(" @ ")
      .enter()
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)",
                      ": 1",
                      "Please enter new File-Name for Pre-File 1 old Name was :HEADER.ANS",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ": @",
                      "Are all Datas correct (Y/N)"})
      .type("y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "PRE_FiLE"),
            (std::vector<std::string>{"PRE_FiLE =MIDDLE.ANS"}));
}

TEST_F(NameEditors, WarningDependsOnTheFileExistsCheckAlone) {
  std::filesystem::create_directory(directory_.path() / "Bulletins");
  testing::write_file(directory_.path() / ".hidden.ans", "");
  const struct {
    const char* name;
    bool warned;
  } cases[] = {
      {"header.ans", false}, {"*.ANS", false},      {"HEADER.TXT", true},
      {"BULLETINS", true},   {".HIDDEN.ANS", true}, {"@@", true},
      {"\"@\"", false},  // a lone @ clears the entry; an empty name means every file here
  };
  for (const auto& c : cases) {
    Screen screen;
    testing::ScriptedKeys keys(screen);
    keys.type("P9").type(c.name).enter();
    EXPECT_THROW(Manager(screen, keys).run(), testing::ScriptEnded);
    EXPECT_EQ(screen.row_text(8).starts_with("!!! WARNiNG"), c.warned) << c.name;
  }
}

TEST_F(NameEditors, NoStartsTheEditorAgainAndABlankLineSavesUnchanged) {
  keys_.type("P3")
      .type("NEW.ANS")
      .enter()
      .type("n")
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)", ":"})
      .type("3")
      .type("     ")
      .enter();
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "PRE_FiLE"),
            (std::vector<std::string>{"PRE_FiLE =HEADER.ANS", "PRE_FiLE =MIDDLE.ANS"}));
  EXPECT_EQ(saved_lines(config(), "CON_NAM"), (std::vector<std::string>{"CON_NAM  =Games        "}));
  EXPECT_EQ(screen_.row_text(23).substr(0, 42), "YOUR WiSH iS MY COMMAND (C, L, P, S or X):");
}

TEST_F(NameEditors, LongOldNameMovesToTheNextRowAndCommasAreRedone) {
  const std::string long_name = "C:\\BULLETINS\\HEADERS\\NEW-YEAR.ANS";
  write_config(crlf({"BEG_PRE  =", "PRE_FiLE =" + long_name, "END_PRE  ="}));
  keys_.type("P1")
      .type("a,b")
      .enter()
      .expect_screen({"Here U can modify the Pre-File-Names...",
                      "Which PRE-File do you wish to set up ? (1-9)",
                      ": 1",
                      "Please enter new File-Name for Pre-File 1 old Name was :",
                      long_name,
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":a,b",
                      "Redo from start",
                      ":"})
      .type("\"a, b\"")
      .enter()
      .type("Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "PRE_FiLE"), (std::vector<std::string>{"PRE_FiLE =A, B"}));
}

const ScreenRows conference_prompt = {"Here U can modify the Conf-File-Names and Nums...",
                                      "Which Conference do you wish to set up ? (1-200)", ":"};

class ConferenceEditor : public ManagerBoard {
 protected:
  ConferenceEditor() { write_config(two_pre_files); }
};

TEST_F(ConferenceEditor, NewConferenceIsAddedAndListedAfterTheRestart) {
  keys_.type("C")
      .expect_screen(conference_prompt)
      .expect_cursor(3, 2, shown)
      .type("12")
      .enter()
      .expect_screen({"Here U can modify the Conf-File-Names and Nums...",
                      "Which Conference do you wish to set up ? (1-200)",
                      ":12",
                      "Please enter new Description for Conf 12  old Desc. was :Empty",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":",
                      "|-------------|"})
      .expect_cursor(6, 2, shown)
      .type("ANSI Art")
      .enter()
      .expect_screen({"Here U can modify the Conf-File-Names and Nums...",
                      "Which Conference do you wish to set up ? (1-200)",
                      ":12",
                      "Please enter new Description for Conf 12  old Desc. was :Empty",
                      "ENTER on blank Line aborts Modification! `@` deletes Entry.",
                      ":ANSI Art",
                      "|-------------|",
                      "Are all Datas correct (Y/N)"})
      .expect_cursor(9, 1, hidden)
      .type("Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "CON_"),
            (std::vector<std::string>{"CON_NUM  =3", "CON_NAM  =Games        ", "CON_NUM  =12",
                                      "CON_NAM  =ANSI Art"}));
  EXPECT_EQ(screen_.row_text(12),
            "Num:   3   Name: Games                  Num:  12   Name: ANSI Art               ");
}

TEST_F(ConferenceEditor, NumbersOutsideOneToTwoHundredAreAskedAgainOnABlankedRow) {
  keys_.type("C");
  for (const std::string& refused :
       {std::string("0"), std::string("-3"), std::string("201"), std::string("Games"),
        std::string(""), std::string("0.4"), std::string("200.6"), std::string(120, '9')}) {
    keys_.type(refused).enter().expect_screen(conference_prompt).expect_cursor(3, 2, shown);
  }
  keys_.type("  3  ").enter().expect_screen(
      {"Here U can modify the Conf-File-Names and Nums...",
       "Which Conference do you wish to set up ? (1-200)",
       ":  3",
       "Please enter new Description for Conf 3  old Desc. was :Games",
       "ENTER on blank Line aborts Modification! `@` deletes Entry.",
       ":",
       "|-------------|"});
  EXPECT_EQ(run(), RunEnd::script_ended);
}

TEST_F(ConferenceEditor, FractionsShowAsTypedAndEditTheNearestEvenNeighbour) {
  const struct {
    const char* typed;
    const char* shown;
    const char* edited;
  } cases[] = {{"2.5", " 2.5 ", "CON_NUM  =2"}, {"3.5", " 3.5 ", "CON_NUM  =4"},
               {"199.7", " 199.7 ", "CON_NUM  =200"}};
  for (const auto& c : cases) {
    write_config(two_pre_files);
    Screen screen;
    testing::ScriptedKeys keys(screen);
    keys.type("C").type(c.typed).enter().type("Half").enter().type("Y");
    EXPECT_THROW(
        while (Manager(screen, keys).run() == Outcome::restart) {}, testing::ScriptEnded);
    const std::vector<std::string> lines = saved_lines(config(), "CON_");
    ASSERT_EQ(lines.size(), 4u) << c.typed;
    EXPECT_EQ(lines[0] == "CON_NUM  =3" ? lines[2] : lines[0], c.edited) << c.typed;
  }
  Screen screen;
  testing::ScriptedKeys keys(screen);
  keys.type("C2.5").enter();
  EXPECT_THROW(Manager(screen, keys).run(), testing::ScriptEnded);
  EXPECT_EQ(screen.row_text(4).substr(0, 58),
            "Please enter new Description for Conf 2.5  old Desc. was :");
}

TEST_F(ConferenceEditor, AtSignWithYesRemovesTheConference) {
  keys_.type("C3").enter().type("@").enter().type("y").expect_screen({
      std::string(manager_title),
      "",
      "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : MAiN",
      "",
      "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
      " 1) C:\\HOST\\UDLOG0.TXT",
      "",
      "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :",
      " 1) HEADER.ANS               2) MIDDLE.ANS",
      "",
      "PLEASE CONFiGURE SOME (C)ONFERENCES iMMEDiATELY ... BY PRESSiNG `C`",
      "", "", "", "", "", "", "", "", "", "", "",
      "YOUR WiSH iS MY COMMAND (C, L, P, S or X):",
  });
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_TRUE(saved_lines(config(), "CON_").empty());
}

TEST_F(ConferenceEditor, LongDescriptionIsKeptWholeAndSavedAsItsFirstThirteen) {
  keys_.type("C3").enter().type("\"Games, Demos and Tools\"").enter().type("Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "CON_NAM"),
            (std::vector<std::string>{"CON_NAM  =Games, Demos "}));
  EXPECT_EQ(screen_.row_text(12).substr(0, 40), "Num:   3   Name: Games, Demos" + std::string(11, ' '));
}

TEST_F(ConferenceEditor, NoClearsTheScreenAndAsksForTheNumberAgain) {
  keys_.type("C3").enter().type("Other").enter().type("kN").expect_screen(conference_prompt);
  keys_.type("3").enter().enter();
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "CON_NAM"), (std::vector<std::string>{"CON_NAM  =Games        "}));
}

const ScreenRows selector_screen = {
    "Here U can toggle the List-Generate.Funktion...",
    "Which List-File do you wish to generate ?",
    "",
    "0) No List-Files   (Usefull whenn using this Tools for Linking of TXT-Files)",
    "1) Main-List       (This one shows all entered Confs in one Table)",
    "2) Single-Lists    (These Lists show only the Korvanix in a Conference)",
    "3) All-Lists       (Gives U the complete Lists of Confs and in Total)",
    ":",
};

TEST_F(ManagerBoard, ListModeSelectorTakesADigitAndAConfirmation) {
  write_config(two_pre_files);
  ScreenRows confirming = selector_screen;
  confirming.back() = ":2";
  confirming.push_back("Are all Datas correct (Y/N)");
  keys_.type("S")
      .expect_screen(selector_screen)
      .expect_cursor(8, 2, shown)
      .type("4a")
      .press(scan_code_key(scan_code::f1))
      .enter()
      .expect_screen(selector_screen)
      .type("2")
      .expect_screen(confirming)
      .expect_cursor(10, 1, hidden)
      .type("q7")
      .expect_screen(confirming)
      .type("n")
      .expect_screen(selector_screen)
      .type("0y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "MAKE_LOG"), (std::vector<std::string>{"MAKE_LOG =0"}));
  EXPECT_EQ(screen_.row_text(3).substr(0, 72),
            "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : NONE");
}

TEST_F(ManagerBoard, ListModeAlreadySetIsStillSaved) {
  write_config(two_pre_files);
  keys_.type("S1Y");
  EXPECT_EQ(run(), RunEnd::script_ended);
  EXPECT_EQ(saved_lines(config(), "MAKE_LOG"), (std::vector<std::string>{"MAKE_LOG =1"}));
  EXPECT_EQ(saved_lines(config(), "CON_NAM"), (std::vector<std::string>{"CON_NAM  =Games        "}));
}

}  // namespace
}  // namespace korvanix
