#pragma once
// Chart files and the linking step: the pre-files, then the chart, joined into the list's chart
// file in the current directory. A chart file that holds the joined bytes already is left alone.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_path.h"
#include "files/file_update.h"

namespace korvanix {

inline constexpr std::string_view temporary_chart_file_name = "KORVANIX.DEL";
// The list number of the one linking step of a run that makes no chart.
inline constexpr int no_chart_list_number = -2;

// "KORVANIX." and the last three characters of "000" followed by the list number: KORVANIX.007,
// KORVANIX.200, KORVANIX.0-2 for -2.
std::string chart_file_name(int list_number);

// The pre-files joined in front of a chart, in order: the first of the configured `pre_files` as
// stored (even when empty), then every later non-empty one.
std::vector<std::string> pre_file_sources(std::span<const std::string> pre_files);

// Gives `append` the bytes of a chart file: the pre-files as the linking step joins them, each up
// to its first 0x1A, then `chart` up to its first 0x1A. A pre-file that cannot be read is
// reported on `diagnostics` as "File not found - NAME" (or the matching error) and left out.
void join_chart_file(std::string_view chart, std::span<const std::string> pre_files,
                     const AppendBytes& append, std::ostream& diagnostics);

// The linking step of a run that makes no chart. When KORVANIX.DEL is a file (one left there from
// outside the run), the pre-files and then KORVANIX.DEL are joined, each up to its first 0x1A,
// into the chart file of `list_number` (update_file: left alone when it holds those bytes
// already), and KORVANIX.DEL is deleted. A source that cannot be read is reported on
// `diagnostics` as "File not found - NAME" (or the matching error) and left out. Without
// KORVANIX.DEL nothing happens.
void link_chart(int list_number, std::span<const std::string> pre_files,
                std::ostream& diagnostics);

// The chart files of one list loop, in the current directory. The directory is read once for the
// spellings of the chart files: while the loop runs, nothing but the loop itself makes files
// there.
class ChartFiles {
 public:
  ChartFiles();

  // Makes a list's chart file of the bytes join_chart_file gives through update_file, so they are
  // held in memory (or go through the chart file's own temporary file) and no KORVANIX.DEL is
  // written, and a chart file that holds them already is left as it is. The first call removes a KORVANIX.DEL left from outside the run (a
  // link itself, not its target); one that cannot be removed, such as a directory, is a
  // RunTimeError naming it.
  void make(int list_number, std::string_view chart, std::span<const std::string> pre_files,
            std::ostream& diagnostics);

 private:
  bool temporary_chart_removed_ = false;
  DirectoryIndex current_directory_;
};

}  // namespace korvanix
