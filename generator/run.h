#pragma once
// The generator's run: host directory, configuration, collection (which fills the rings of every
// list as it writes the work file, so the work file is written once and not read back), then
// every list the list mode asks for, in ascending list number.

#include <vector>

#include "command_line.h"
#include "generator_config.h"
#include "run_time_error.h"

namespace korvanix {

// The generator asks for its configuration in lower case: where the directory holds several
// spellings of the name, the one spelt exactly so is the one read.
inline constexpr std::string_view generator_config_file_name = "korvanix.cfg";

// korvanix takes no arguments: everything comes from KORVANIX.CFG and `vantrel`.
inline constexpr ProgramUsage generator_usage{
    "korvanix",
    "usage: korvanix [--help | --version]\n"
    "Makes the latest-uploads charts (KORVANIX.000 ...) in the current directory from\n"
    "KORVANIX.CFG there and the upload logs of the host directory that vantrel names.\n",
    run_time_error_exit_code};

// The list numbers a run makes, ascending: the main list (mode 1 or 3) and the single lists (any
// mode but 1), each only where the conference name table has a name for the number. Empty in
// list mode 0.
std::vector<int> lists_to_make(const GeneratorConfig& config);

// One whole run in the current directory. Failures are RunTimeErrors.
void run_generator();

}  // namespace korvanix
