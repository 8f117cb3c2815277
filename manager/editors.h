#pragma once
// The screens behind the commands L, P, C and S. Each changes one value of the tables and ends in
// the save step (a confirmed change, or an edit abandoned with an empty line); N at the
// confirmation starts the same screen again.

#include "manager_config.h"
#include "console.h"
#include "outcome.h"

namespace korvanix {

inline constexpr std::string_view abort_hint =
    "ENTER on blank Line aborts Modification! `@` deletes Entry.";
inline constexpr std::string_view confirmation_question = "Are all Datas correct (Y/N)";
inline constexpr std::string_view missing_file_warning =
    "!!! WARNiNG  File does not exist, or has wrong Path !!!";
inline constexpr std::string_view delete_entry_answer = "@";

Outcome upload_log_editor(Console& console, ManagerConfig& tables);
Outcome pre_file_editor(Console& console, ManagerConfig& tables);
Outcome conference_editor(Console& console, ManagerConfig& tables);
Outcome list_mode_selector(Console& console, ManagerConfig& tables);

}  // namespace korvanix
