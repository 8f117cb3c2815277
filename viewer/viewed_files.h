#pragma once
// The files that korvaview shows, by DOS name (found without regard to case), read from disk
// through AnsiPieces' bounded window.

#include <string>
#include <string_view>
#include <vector>

#include "viewer_show.h"

namespace korvanix {

// Throws the RunTimeError of the first of `dos_names` that cannot be opened to read, naming it
// ("File not found", "Path/File access error" for anything but a regular file, ...), so that
// nothing is shown when one of them is missing.
void check_viewed_files(const std::vector<std::string>& dos_names);

// Shows the file `dos_name` through `show`, up to its first 0x1A. A file that cannot be opened or
// read is a RunTimeError naming it.
void show_viewed_file(std::string_view dos_name, ViewerShow& show);

}  // namespace korvanix
