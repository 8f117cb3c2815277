#pragma once
// The files that korvaview shows, by DOS name (found without regard to case), read from disk
// through AnsiPieces' bounded window.

#include <cstdint>
#include <string>
#include <vector>

#include "viewer_show.h"

namespace korvanix {

// A file to show, and the size it had before anything was written: no byte past it is read, so
// a file that the output goes to (korvaview --text *.TXT >ALL.TXT) is shown as it was, not read
// on as it grows.
struct ViewedFile {
  std::string dos_name;
  std::uint64_t size = 0;
  bool operator==(const ViewedFile&) const = default;
};

// The files `dos_names` with their sizes. The first that cannot be opened to read is a
// RunTimeError naming it ("File not found", "Path/File access error" for anything but a regular
// file, ...), so that nothing is shown when one of them is missing.
std::vector<ViewedFile> check_viewed_files(const std::vector<std::string>& dos_names);

// Shows `file` through `show`, up to its first 0x1A and at most its size. A file that cannot be
// opened or read is a RunTimeError naming it.
void show_viewed_file(const ViewedFile& file, ViewerShow& show);

}  // namespace korvanix
