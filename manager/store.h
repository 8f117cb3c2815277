#pragma once
// The manager's side of KORVANIX.CFG: the load step, the missing-file dialog and the save step.

#include <optional>
#include <string_view>

#include "config/manager_config.h"
#include "console.h"

namespace korvanix {

inline constexpr std::string_view empty_config_file_line = "Empty Config-File 4 KORVANIX";

// The tables the manager's reader takes from KORVANIX.CFG in the current directory; nullopt when
// the file-exists check finds no such file.
std::optional<ManagerConfig> load_config(std::string_view host_directory);

// Asks whether to create the missing file: true for Y, false for any other key.
bool missing_file_dialog(Console& console);

// Creates the missing file: writes it with the one line "Empty Config-File 4 KORVANIX", then goes
// on to the save step with empty tables, both under one hold of the current directory's lock, so
// that no run reads the one-line file in between.
void create_config_file(Console& console);

// The save step: replaces KORVANIX.CFG with the tables' layout, through a temporary file renamed
// over it, so the file is never half written, while it holds the current directory's lock (see
// lock/directory_lock.h). Every write of the file holds the lock (opening KORVANIX.LCK first, whose
// errors end the manager as a run-time error); after long_lock_wait of waiting for it, a line on
// `console` says that the manager waits.
void save_config(Console& console, const ManagerConfig& tables);

}  // namespace korvanix
