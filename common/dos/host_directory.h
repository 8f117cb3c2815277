#pragma once
// Discovery of the host's home directory, named by the host's environment variable `vantrel`.

#include <string>
#include <string_view>

namespace korvanix {

// The host directory from the value of `vantrel`: cut at its first CR, LF or 0x1A (where a text
// line of it would end), upper-cased (a-z only), trailing then leading blanks removed, and a
// backslash appended when it does not end in one. A value that is empty after that is the
// run-time error "Environment variable vantrel is not set".
std::string normalise_host_directory(std::string_view value);

// Finds the host directory from `vantrel` (its name matched without regard to case, the exact
// spelling first); unset is the same error as empty. Touches no file.
std::string find_host_directory();

}  // namespace korvanix
