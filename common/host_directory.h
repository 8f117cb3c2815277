#pragma once
// Discovery of the host's home directory, named by the host's environment variable `vantrel`.

#include <string>
#include <string_view>

namespace korvanix {

inline constexpr std::string_view helper_batch_file_name = "VNTPATH.BAT";
inline constexpr std::string_view helper_batch_line = "@echo %vantrel% >VNTPATH.BAT";

// The host directory from the first line the helper batch file held: upper-cased (a-z only),
// trailing then leading blanks removed, and a backslash appended when it does not end in one.
// A line that is empty after that is the run-time error "Environment variable vantrel is not set".
std::string normalise_host_directory(std::string_view first_line);

// Finds the host directory. Writes the helper batch file VNTPATH.BAT into the current directory,
// replaces its line with the value of `vantrel` and one blank (as the batch line's echo does),
// reads its first line back as "vntpath.bat", deletes it and normalises the line. No shell is
// started. The helper file is gone afterwards unless its read-back fails.
std::string find_host_directory();

}  // namespace korvanix
