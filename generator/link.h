#pragma once
// Chart files and the linking step: the pre-files, then the chart in KORVANIX.DEL, joined into
// the list's chart file in the current directory.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos_path.h"

namespace korvanix {

inline constexpr std::string_view temporary_chart_file_name = "KORVANIX.DEL";
// The list number of the one linking step of a run that makes no chart.
inline constexpr int no_chart_list_number = -2;

// "KORVANIX." and the last three characters of "000" followed by the list number: KORVANIX.007,
// KORVANIX.200, KORVANIX.0-2 for -2.
std::string chart_file_name(int list_number);

// What is joined, in order: the first of the configured `pre_files` as stored (even when empty),
// every later non-empty one, then KORVANIX.DEL.
std::vector<std::string> link_sources(std::span<const std::string> pre_files);

// The linking step. When KORVANIX.DEL is a file, the sources are joined (each up to its first
// 0x1A) into the chart file, which is replaced as a whole, and KORVANIX.DEL is deleted. A source
// that cannot be read is reported on `diagnostics` as "File not found - NAME" (or the matching
// error) and left out. Without KORVANIX.DEL nothing happens.
void link_chart(int list_number, std::span<const std::string> pre_files,
                std::ostream& diagnostics);

// The chart files of one list loop, in the current directory. KORVANIX.DEL is looked up once,
// and the directory is read once for the spellings of the chart files: while the loop runs,
// nothing but the loop itself makes files there.
class ChartFiles {
 public:
  ChartFiles();

  // Writes a list's rendered `chart` into KORVANIX.DEL, made anew, and runs the linking step.
  // When the chart is all that is joined (no pre-files), that file itself is renamed over the
  // chart file: the chart file then holds the chart and KORVANIX.DEL is gone, as after joining
  // it alone into a temporary file and deleting it. KORVANIX.DEL is registered for removal by a
  // termination signal until then.
  void make(int list_number, std::string_view chart, std::span<const std::string> pre_files,
            std::ostream& diagnostics);

 private:
  platform::Location temporary_chart_;
  DirectoryIndex current_directory_;
};

}  // namespace korvanix
