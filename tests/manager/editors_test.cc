#include "editors.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "manager_harness.h"
#include "text/ascii.h"

namespace korvanix {
namespace {

using testing::ScreenRows;

constexpr CursorVisibility shown = CursorVisibility::shown;
constexpr CursorVisibility hidden = CursorVisibility::hidden;

// The tables as the manager loads them from a file with list mode 1, conference 3 "Games" and
// the pre-files HEADER.ANS and MIDDLE.ANS.
ManagerConfig loaded_tables() {
  ManagerConfig tables;
  tables.list_mode = 1;
  tables.conference_name_table[3] = "Games        ";
  tables.conference_count = 1;
  tables.pre_file_list[0] = "HEADER.ANS";
  tables.pre_file_list[1] = "MIDDLE.ANS";
  tables.pre_file_count = 2;
  tables.upload_log_list[0] = "C:\\HOST\\UDLOG0.TXT";
  tables.upload_log_count = 1;
  return tables;
}

// An editor on a screen of its own, with scripted keys, and a file check that finds only the
// names in `files` and notes each name it is asked about.
struct EditorRun {
  EditorRun() = default;
  EditorRun(const EditorRun&) = delete;
  EditorRun& operator=(const EditorRun&) = delete;

  Screen screen;
  testing::ScriptedKeys keys{screen};
  Console console{screen, keys};
  std::set<std::string, std::less<>> files;
  std::vector<std::string> asked;
  const FileCheck file_exists = [this](std::string_view name) {
    asked.emplace_back(name);
    return files.contains(name);
  };

  // Runs `editor` to its end, then the checks still waiting: what it gave back.
  ManagerConfig edit(const std::function<ManagerConfig(Console&)>& editor) {
    ManagerConfig edited = editor(console);
    keys.finish();
    return edited;
  }
  // Runs `editor` until the keys run out, for the screens it shows on its way.
  void edit_until_the_keys_end(const std::function<ManagerConfig(Console&)>& editor) {
    EXPECT_THROW(editor(console), testing::ScriptEnded);
    keys.finish();
  }
};

// The upload-log or pre-file editor's screen as it grows, one step at a time.
struct NameEditorScreen {
  std::string kind;  // "Log" or "Pre"
  ScreenRows rows;

  // As the editor of `kind` opens: which position?
  static NameEditorScreen asking(std::string_view kind) {
    const std::string name(kind);
    return {name,
            {"Here U can modify the " + name + "-File-Names...",
             "Which " + to_upper_ascii(name) + "-File do you wish to set up ? (1-9)", ":"}};
  }
  // `position` chosen, its old name shown, the new one asked for.
  NameEditorScreen chosen(int position, std::string_view old_name) const {
    NameEditorScreen next = *this;
    const std::string digit = std::to_string(position);
    next.rows.back() = ": " + digit;
    next.rows.push_back("Please enter new File-Name for " + kind + "-File " + digit +
                        " old Name was :" + std::string(old_name));
    next.rows.emplace_back(abort_hint);
    next.rows.emplace_back(":");
    return next;
  }
  // `line` typed, and the confirmation asked for.
  NameEditorScreen typed(std::string_view line) const {
    NameEditorScreen next = *this;
    next.rows.back() = ":" + std::string(line);
    next.rows.emplace_back(confirmation_question);
    return next;
  }
  NameEditorScreen warned() const {
    NameEditorScreen next = *this;
    next.rows.emplace_back(missing_file_warning);
    return next;
  }
};

class NameEditors : public ::testing::Test {
 protected:
  ManagerConfig edit_upload_logs() {
    return run_.edit([this](Console& console) {
      return upload_log_editor(console, tables_, run_.file_exists);
    });
  }
  ManagerConfig edit_pre_files() {
    return run_.edit(
        [this](Console& console) { return pre_file_editor(console, tables_, run_.file_exists); });
  }

  const ManagerConfig tables_ = loaded_tables();
  EditorRun run_;
  testing::ScriptedKeys& keys_ = run_.keys;
  const NameEditorScreen logs_ = NameEditorScreen::asking("Log");
  const NameEditorScreen pre_files_ = NameEditorScreen::asking("Pre");
};

TEST_F(NameEditors, UploadLogEditorWarnsAboutAMissingFileAndGivesTheNameBack) {
  const NameEditorScreen second = logs_.chosen(2, "");
  keys_.expect_screen(logs_.rows)
      .expect_cursor(3, 2, shown)
      .type("0a")
      .press(scan_code_key(scan_code::f12))
      .enter()
      .type("2")
      .expect_screen(second.rows)
      .expect_cursor(6, 2, shown)
      .type("  c:\\node2\\udlog1.txt ")
      .enter()
      .expect_screen(second.typed("  c:\\node2\\udlog1.txt").warned().rows)
      .expect_cursor(9, 1, hidden)
      .type("xq")
      .press(scan_code_key(scan_code::page_down))
      .type("y");
  ManagerConfig expected = tables_;
  expected.upload_log_list[1] = "c:\\node2\\udlog1.txt";
  EXPECT_EQ(edit_upload_logs(), expected);
  EXPECT_EQ(run_.asked, std::vector<std::string>{"c:\\node2\\udlog1.txt"});
}

TEST_F(NameEditors, PreFileEditorGivesTheNameBackAtThePositionChosen) {
  run_.files = {"middle.*"};
  const NameEditorScreen fifth = pre_files_.chosen(5, "");
  keys_.type("5")
      .expect_screen(fifth.rows)
      .type("middle.*")
      .enter()
      .expect_screen(fifth.typed("middle.*").rows)
      .type("Y");
  ManagerConfig expected = tables_;
  expected.pre_file_list[4] = "middle.*";
  EXPECT_EQ(edit_pre_files(), expected);
}

TEST_F(NameEditors, AtSignWithYesClearsThePosition) {
  run_.files = {""};
  keys_.type("1")
      .expect_screen(pre_files_.chosen(1, "HEADER.ANS").rows)
      .type(" @ ")
      .enter()
      .expect_screen(pre_files_.chosen(1, "HEADER.ANS").typed(" @").rows)
      .type("y");
  ManagerConfig expected = tables_;
  expected.pre_file_list[0].clear();
  EXPECT_EQ(edit_pre_files(), expected);
}

// The check is asked about the name as it would be stored; an empty one stands for every file of
// the current directory.
TEST_F(NameEditors, WarningFollowsTheFileCheckForTheNameAsItWouldBeStored) {
  const struct {
    const char* typed;
    const char* asked;
    bool found;
  } cases[] = {
      {"header.ans", "header.ans", true}, {" HEADER.TXT ", "HEADER.TXT", false},
      {"@", "", true},                    {"\"@\"", "", false},
      {"@@", "@@", false},                {"\" a, b \"", " a, b ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorRun run;
    if (c.found) run.files = {c.asked};
    const NameEditorScreen typed = pre_files_.chosen(9, "").typed(c.typed);
    run.keys.type("9").type(c.typed).enter().expect_screen(
        c.found ? typed.rows : typed.warned().rows);
    run.edit_until_the_keys_end(
        [&](Console& console) { return pre_file_editor(console, tables_, run.file_exists); });
    EXPECT_EQ(run.asked, std::vector<std::string>{c.asked});
  }
}

TEST_F(NameEditors, NoStartsTheEditorAgainAndABlankLineGivesTheTablesBackUnchanged) {
  keys_.type("3")
      .type("NEW.ANS")
      .enter()
      .type("n")
      .expect_screen(pre_files_.rows)
      .type("3")
      .type("     ")
      .enter();
  EXPECT_EQ(edit_pre_files(), tables_);
  EXPECT_EQ(run_.asked, std::vector<std::string>{"NEW.ANS"});
}

TEST_F(NameEditors, LongOldNameMovesToTheNextRowAndCommasAreRedone) {
  const std::string long_name = "C:\\BULLETINS\\HEADERS\\NEW-YEAR.ANS";
  ManagerConfig tables = tables_;
  tables.pre_file_list[0] = long_name;
  keys_.type("1")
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
  ManagerConfig expected = tables;
  expected.pre_file_list[0] = "a, b";
  const auto editor = [&](Console& console) {
    return pre_file_editor(console, tables, run_.file_exists);
  };
  EXPECT_EQ(run_.edit(editor), expected);
}

const ScreenRows conference_prompt = {"Here U can modify the Conf-File-Names and Nums...",
                                      "Which Conference do you wish to set up ? (1-200)", ":"};

// The conference editor's screen once the number `typed` is taken: the number as it shows,
// the old description, and the field for the new one.
ScreenRows description_screen(std::string_view typed, std::string_view shown_number,
                              std::string_view old_description) {
  return {conference_prompt[0],
          conference_prompt[1],
          ":" + std::string(typed),
          "Please enter new Description for Conf " + std::string(shown_number) +
              " old Desc. was :" + std::string(old_description),
          std::string(abort_hint),
          ":",
          "|-------------|"};
}

class ConferenceEditor : public ::testing::Test {
 protected:
  ManagerConfig edit() {
    return run_.edit([this](Console& console) { return conference_editor(console, tables_); });
  }

  const ManagerConfig tables_ = loaded_tables();
  EditorRun run_;
  testing::ScriptedKeys& keys_ = run_.keys;
};

TEST_F(ConferenceEditor, NewConferenceIsGivenBackUnderItsNumber) {
  ScreenRows confirming = description_screen("12", "12 ", "Empty");
  confirming[5] = ":ANSI Art";
  confirming.emplace_back(confirmation_question);
  keys_.expect_screen(conference_prompt)
      .expect_cursor(3, 2, shown)
      .type("12")
      .enter()
      .expect_screen(description_screen("12", "12 ", "Empty"))
      .expect_cursor(6, 2, shown)
      .type("ANSI Art")
      .enter()
      .expect_screen(confirming)
      .expect_cursor(9, 1, hidden)
      .type("Y");
  ManagerConfig expected = tables_;
  expected.conference_name_table[12] = "ANSI Art";
  EXPECT_EQ(edit(), expected);
}

TEST_F(ConferenceEditor, NumbersOutsideOneToTwoHundredAreAskedAgainOnABlankedRow) {
  for (const std::string& refused :
       {std::string("0"), std::string("-3"), std::string("201"), std::string("Games"),
        std::string(""), std::string("0.4"), std::string("200.6"), std::string(120, '9')}) {
    keys_.type(refused).enter().expect_screen(conference_prompt).expect_cursor(3, 2, shown);
  }
  keys_.type("  3  ").enter().expect_screen(description_screen("  3", "3 ", "Games"));
  run_.edit_until_the_keys_end(
      [this](Console& console) { return conference_editor(console, tables_); });
}

TEST_F(ConferenceEditor, FractionsShowAsTypedAndEditTheNearestEvenNeighbour) {
  const struct {
    const char* typed;
    const char* shown;
    std::size_t edited;
  } cases[] = {{"2.5", "2.5 ", 2}, {"3.5", "3.5 ", 4}, {"199.7", "199.7 ", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorRun run;
    run.keys.type(c.typed)
        .enter()
        .expect_screen(description_screen(c.typed, c.shown, "Empty"))
        .type("Half")
        .enter()
        .type("Y");
    ManagerConfig expected = tables_;
    expected.conference_name_table[c.edited] = "Half";
    EXPECT_EQ(run.edit([this](Console& console) { return conference_editor(console, tables_); }),
              expected);
  }
}

TEST_F(ConferenceEditor, AtSignWithYesClearsTheConference) {
  keys_.type("3").enter().type("@").enter().type("y");
  ManagerConfig expected = tables_;
  expected.conference_name_table[3].clear();
  EXPECT_EQ(edit(), expected);
}

TEST_F(ConferenceEditor, LongDescriptionIsGivenBackWhole) {
  keys_.type("3").enter().type("\"Games, Demos and Tools\"").enter().type("Y");
  ManagerConfig expected = tables_;
  expected.conference_name_table[3] = "Games, Demos and Tools";
  EXPECT_EQ(edit(), expected);
}

TEST_F(ConferenceEditor, NoClearsTheScreenAndAsksForTheNumberAgain) {
  keys_.type("3").enter().type("Other").enter().type("kN").expect_screen(conference_prompt);
  keys_.type("3").enter().enter();
  EXPECT_EQ(edit(), tables_);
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

TEST(ListModeSelector, TakesADigitAndAConfirmation) {
  ScreenRows confirming = selector_screen;
  confirming.back() = ":2";
  confirming.emplace_back(confirmation_question);
  EditorRun run;
  run.keys.expect_screen(selector_screen)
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
  const ManagerConfig tables = loaded_tables();
  ManagerConfig expected = tables;
  expected.list_mode = 0;
  EXPECT_EQ(run.edit([&](Console& console) { return list_mode_selector(console, tables); }),
            expected);
}

}  // namespace
}  // namespace korvanix
