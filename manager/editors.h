#pragma once
// The screens behind the commands L, P, C and S. Each edits one value of the tables and gives
// back the tables as edited: with the change confirmed, or as they came when the edit is
// abandoned with an empty line. N at the confirmation starts the same screen again. What to do
// with the result (the save and the fresh start) is the command loop's.

#include <functional>
#include <string_view>

#include "config/manager_config.h"
#include "console.h"

namespace korvanix {

inline constexpr std::string_view abort_hint =
    "ENTER on blank Line aborts Modification! `@` deletes Entry.";
inline constexpr std::string_view confirmation_question = "Are all Datas correct (Y/N)";
inline constexpr std::string_view missing_file_warning =
    "!!! WARNiNG  File does not exist, or has wrong Path !!!";
inline constexpr std::string_view delete_entry_answer = "@";

// Whether a search for a DOS name finds a file, as dos_search's file_exists tells it: a name
// typed for which it finds none gets missing_file_warning.
using FileCheck = std::function<bool(std::string_view dos_name)>;

ManagerConfig upload_log_editor(Console& console, ManagerConfig tables,
                                const FileCheck& file_exists);
ManagerConfig pre_file_editor(Console& console, ManagerConfig tables, const FileCheck& file_exists);
ManagerConfig conference_editor(Console& console, ManagerConfig tables);
ManagerConfig list_mode_selector(Console& console, ManagerConfig tables);

}  // namespace korvanix
