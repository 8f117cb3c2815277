#pragma once
// The generator's run: host directory, configuration, collection (which fills the rings of every
// list as it writes the work file, so the work file is written once and not read back), then
// every list the list mode asks for, in ascending list number.

#include <vector>

#include "config_file.h"

namespace korvanix {

inline constexpr std::string_view generator_config_file_name = "korvanix.cfg";

// The list numbers a run makes, ascending: the main list (mode 1 or 3) and the single lists (any
// mode but 1), each only where the conference name table has a name for the number. Empty in
// list mode 0.
std::vector<int> lists_to_make(const ConfigTables& config);

// One whole run in the current directory. Failures are RunTimeErrors.
void run_generator();

}  // namespace korvanix
