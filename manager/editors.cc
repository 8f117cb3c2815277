#include "editors.h"

#include <string>

#include "text/numeric_value.h"

namespace korvanix {

namespace {

enum class Answer { yes, no };

// Waits until the key is Y or N; every other key is ignored.
Answer confirmation(Console& console) {
  for (;;) {
    console.wait_key();
    if (console.last_key() == "Y") return Answer::yes;
    if (console.last_key() == "N") return Answer::no;
  }
}

// Waits until the key is one of `choices` and returns it.
char choice_key(Console& console, std::string_view choices) {
  for (;;) {
    console.wait_key();
    const std::string& key = console.last_key();
    if (key.size() == 1 && choices.find(key.front()) != std::string_view::npos) return key.front();
  }
}

// The texts that tell the upload-log editor and the pre-file editor apart, and the list each
// changes.
struct NameEditor {
  std::string_view heading;
  std::string_view question;
  std::string_view entry_label;
  PositionList ManagerConfig::*list;
};

constexpr NameEditor upload_log_names{
    "Here U can modify the Log-File-Names...", "Which LOG-File do you wish to set up ? (1-9)",
    "Please enter new File-Name for Log-File", &ManagerConfig::upload_log_list};
constexpr NameEditor pre_file_names{
    "Here U can modify the Pre-File-Names...", "Which PRE-File do you wish to set up ? (1-9)",
    "Please enter new File-Name for Pre-File", &ManagerConfig::pre_file_list};

ManagerConfig edit_names(Console& console, ManagerConfig tables, const NameEditor& editor,
                         const FileCheck& file_exists) {
  for (;;) {
    console.clear_screen();
    console.print(editor.heading);
    console.line_end();
    console.print(editor.question);
    console.line_end();
    console.print(":");
    console.show_cursor();
    const int position = choice_key(console, "123456789") - '0';
    console.print_number(position);
    console.line_end();
    console.hide_cursor();
    std::string& entry = (tables.*editor.list).at(static_cast<std::size_t>(position - 1));
    console.print(editor.entry_label);
    console.print_number(position);
    console.print("old Name was :");
    console.print(entry);
    console.line_end();
    console.print(abort_hint);
    console.line_end();
    std::string new_entry = console.line_input();
    if (new_entry.empty()) return tables;
    if (new_entry == delete_entry_answer) new_entry.clear();
    console.print(confirmation_question);
    console.line_end();
    if (!file_exists(new_entry)) {
      console.print(missing_file_warning);
      console.line_end();
    }
    if (confirmation(console) == Answer::yes) {
      entry = std::move(new_entry);
      return tables;
    }
  }
}

// Rows 3 and 4 are blanked before each answer, so nothing of a refused one stays visible.
double conference_number(Console& console) {
  for (;;) {
    console.locate(3, 1);
    console.hide_cursor();
    console.print(std::string(screen_columns, ' '));
    console.print(std::string(screen_columns, ' '));
    console.locate(3, 1);
    console.show_cursor();
    const double number = numeric_value(console.line_input());
    if (number >= 1 && number <= highest_conference_number) return number;
  }
}

constexpr std::string_view conference_field_ruler = "|-------------|";

}  // namespace

ManagerConfig upload_log_editor(Console& console, ManagerConfig tables,
                                const FileCheck& file_exists) {
  return edit_names(console, std::move(tables), upload_log_names, file_exists);
}

ManagerConfig pre_file_editor(Console& console, ManagerConfig tables, const FileCheck& file_exists) {
  return edit_names(console, std::move(tables), pre_file_names, file_exists);
}

ManagerConfig conference_editor(Console& console, ManagerConfig tables) {
  for (;;) {
    console.clear_screen();
    console.print("Here U can modify the Conf-File-Names and Nums...");
    console.line_end();
    console.print("Which Conference do you wish to set up ? (1-200)");
    console.line_end();
    const double number = conference_number(console);
    // The number is used as read; only the table index is rounded, a half to the even neighbour.
    const int index = table_index(number, 1, highest_conference_number).value();
    std::string& entry = tables.conference_name_table.at(static_cast<std::size_t>(index));
    console.hide_cursor();
    console.print("Please enter new Description for Conf");
    console.print_number(number);
    console.print(" old Desc. was :");
    console.print(entry.empty() ? std::string_view("Empty") : std::string_view(entry));
    console.line_end();
    console.print(abort_hint);
    console.line_end();
    console.locate(7, 1);
    console.print(conference_field_ruler);
    console.line_end();
    console.locate(6, 1);
    std::string new_entry = console.line_input();
    console.locate(8, 1);
    if (new_entry.empty()) return tables;
    if (new_entry == delete_entry_answer) new_entry.clear();
    console.print(confirmation_question);
    console.line_end();
    if (confirmation(console) == Answer::yes) {
      entry = std::move(new_entry);
      return tables;
    }
  }
}

ManagerConfig list_mode_selector(Console& console, ManagerConfig tables) {
  constexpr std::string_view choices[] = {
      "0) No List-Files   (Usefull whenn using this Tools for Linking of TXT-Files)",
      "1) Main-List       (This one shows all entered Confs in one Table)",
      "2) Single-Lists    (These Lists show only the Korvanix in a Conference)",
      "3) All-Lists       (Gives U the complete Lists of Confs and in Total)",
  };
  for (;;) {
    console.clear_screen();
    console.print("Here U can toggle the List-Generate.Funktion...");
    console.line_end();
    console.print("Which List-File do you wish to generate ?");
    console.line_end();
    console.line_end();
    for (const std::string_view choice : choices) {
      console.print(choice);
      console.line_end();
    }
    console.print(":");
    console.show_cursor();
    const char digit = choice_key(console, "0123");
    console.print(std::string(1, digit));
    console.line_end();
    console.print(confirmation_question);
    console.line_end();
    console.hide_cursor();
    if (confirmation(console) == Answer::yes) {
      tables.list_mode = digit - '0';
      return tables;
    }
  }
}

}  // namespace korvanix
