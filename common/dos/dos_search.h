#pragma once
// The DOS directory search behind the file-exists check: a name with an optional drive and path
// whose last part may hold the wildcards * and ?, matched without regard to ASCII letter case.

#include <string_view>

namespace korvanix {

// True when `name` matches `pattern` as a DOS search sees it: both are split at their last dot
// into a base and an extension, matched part by part; "*" stands for any run of characters, "?"
// for any one character or, at the end of a part, for none. So "*.*" matches every name, "*"
// only names without an extension, and "UDLOG?.TXT" also matches "UDLOG.TXT".
bool dos_name_matches(std::string_view pattern, std::string_view name);

// True when a search for `dos_name` finds at least one ordinary file: directories, hidden files
// (names starting with ".") and anything that is not a regular file do not count. An empty name,
// or one that ends in a backslash or after its drive, stands for all files of that directory.
// A search that fails for any reason (no match, a missing path or drive, a name that can name no
// file) gives false.
bool file_exists(std::string_view dos_name);

}  // namespace korvanix
