#pragma once
// The entries that DOS names name, deleted or looked for. Every failure is a RunTimeError naming
// the entry by its DOS name.

#include <string_view>

namespace korvanix {

// Deletes the file `dos_name`; "File not found" when there is none.
void delete_file(std::string_view dos_name);

// Deletes the entry that `dos_name` names, a link itself, when there is one.
void delete_entry_if_present(std::string_view dos_name);

// True when nothing is there to open at `dos_name`: it can name no file (its drive is not mapped,
// a NUL byte in it), or the file or a directory on its way does not exist. False when an entry
// is there, or when the way to it cannot be searched or the name is too long to look up, which
// are faults to report rather than absences.
bool dos_entry_missing(std::string_view dos_name);

}  // namespace korvanix
