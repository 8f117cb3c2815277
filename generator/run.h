#pragma once
// The generator's run: host directory, configuration, collection (which fills the rings of every
// list as it writes the work file, so the work file is written once and not read back), then
// every list the list mode asks for, in ascending list number.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/run_time_error.h"
#include "config/generator_config.h"

namespace korvanix {

// The generator asks for its configuration in lower case: where the directory holds several
// spellings of the name, the one spelt exactly so is the one read.
inline constexpr std::string_view generator_config_file_name = "korvanix.cfg";

// korvanix takes no arguments but --check: everything comes from KORVANIX.CFG and `vantrel`.
inline constexpr ProgramUsage generator_usage{
    "korvanix",
    "usage: korvanix [--check | --help | --version]\n"
    "Makes the latest-uploads charts (KORVANIX.000 ...) in the current directory from\n"
    "KORVANIX.CFG there and the upload logs of the host directory that vantrel names.\n"
    "  --check  report on standard output what a run would read and make, writing\n"
    "           nothing; exit status 0, or 1 with warnings or skipped lines, or 255\n"
    "           with the error a run would end with\n",
    run_time_error_exit_code, CheckOption::taken};

inline constexpr std::string_view board_name_variable = "KORVANIX_BOARD_NAME";

// The lists a list mode asks for: the main list in mode 1 and 3, the single lists in every mode
// but 0 and 1 (any other value acts as 2).
inline constexpr int no_chart_list_mode = 0;
constexpr bool makes_main_list(int list_mode) { return list_mode == 1 || list_mode == 3; }
constexpr bool makes_single_lists(int list_mode) {
  return list_mode != no_chart_list_mode && list_mode != 1;
}

// KORVANIX.CFG as the generator reads it, a line at a time from the current directory; its
// errors ("File not found" naming korvanix.cfg, "Subscript out of range") are thrown.
GeneratorConfig read_config_file();

// The configured pre-files and upload logs, in their order.
std::span<const std::string> pre_files_of(const GeneratorConfig& config);
std::span<const std::string> upload_logs_of(const GeneratorConfig& config);

// The word on what to do that follows the report of `error` for a sysop at the terminal: for a
// missing KORVANIX.CFG, that korvacfg makes it; otherwise empty.
std::string_view terminal_hint_of(const RunTimeError& error);

// The list numbers a run makes, ascending: the main list (mode 1 or 3) and the single lists (any
// mode but 1), each only where the conference name table has a name for the number. Empty in
// list mode 0.
std::vector<int> lists_to_make(const GeneratorConfig& config);

// One whole run in the current directory. Failures are RunTimeErrors.
void run_generator();

}  // namespace korvanix
