#pragma once
// One start of the manager: host directory, host installation check, title, load, then the main
// screen and its command loop, which hands over to an editor.

#include <optional>
#include <string>

#include "base/command_line.h"
#include "base/run_time_error.h"
#include "config/manager_config.h"
#include "console.h"
#include "keys.h"
#include "outcome.h"
#include "screen.h"

namespace korvanix {

inline constexpr std::string_view manager_title =
    "!KORVANIX CONFiGURATiON-MANAGER-PROGRAMM BY QUiNTOR V. OF ZaNtO/Fendro!";
inline constexpr std::string_view host_installation_file = "QORLIND.CF0";

// korvacfg takes no arguments; it edits KORVANIX.CFG in the current directory.
inline constexpr ProgramUsage manager_usage{
    "korvacfg",
    "usage: korvacfg [--help | --version]\n"
    "Edits KORVANIX.CFG in the current directory on an 80x25 UTF-8 terminal;\n"
    "vantrel names the host directory, which holds QORLIND.CF0.\n",
    run_time_error_exit_code};

// The mode word the main screen shows for a list mode; empty outside 0-3.
std::string_view mode_word(int list_mode);

// Draws the main screen from the cursor's place on: configuration file and mode word, the
// upload-log, pre-file and conference blocks, and the command prompt on row 23.
void draw_main_screen(Console& console, const ManagerConfig& tables);

// Every value starts empty with each Manager, so a restart is a new Manager.
class Manager {
 public:
  Manager(Screen& screen, KeySource& keys) : console_(screen, keys) {}

  // Runs one start to its end: the command loop saves what an editor gives back and asks for the
  // next start, and so does the missing-file dialog's "yes" once the file is made; X and the
  // dialog's "no" end the program. The host's QORLIND.CF0 that cannot be opened is a run-time
  // error before KORVANIX.CFG is touched.
  Outcome run();

 private:
  Outcome command_loop(const ManagerConfig& tables);
  // The tables as the editor of `command` gives them back; nullopt for a key that is no command.
  std::optional<ManagerConfig> edited(const std::string& command, const ManagerConfig& tables);

  Console console_;
};

}  // namespace korvanix
