/*
 * Joins pre-files and a chart into a list's chart file, passing the bytes through the append
 * callback that update_file supplies. link_chart takes the chart from a KORVANIX.DEL on disk,
 * while ChartFiles::make takes it from memory. Both order their pre-files with pre_file_sources
 * and read them through join, which reports an unreadable source and goes on to the next.
 */
#include "link.h"

#include <filesystem>
#include <ostream>

#include "dos/dos_entries.h"
#include "dos/dos_path.h"
#include "files/file_reading.h"
#include "platform/platform.h"
#include "text/text_lines.h"

namespace korvanix {

namespace {

bool is_file(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  return path && platform::is_regular_file(*path);
}

// Gives each source, up to its first 0x1A, to `append`; one that cannot be read is reported and
// left out.
void join(std::span<const std::string> sources, const AppendBytes& append,
          std::ostream& diagnostics) {
  for (const std::string& source : sources) {
    if (const auto error = append_readable_text_file(source, append)) {
      diagnostics << file_warning(*error, source) << '\n';
    }
  }
}

}  // namespace

void join_chart_file(std::string_view chart, std::span<const std::string> pre_files,
                     const AppendBytes& append, std::ostream& diagnostics) {
  join(pre_file_sources(pre_files), append, diagnostics);
  // Without a 0x1A, find gives npos and substr keeps the whole chart.
  append(chart.substr(0, chart.find(end_of_file_mark)));
}

std::string chart_file_name(int list_number) {
  // For 7 this is "0007", whose last three characters are "007"; for -2 it is "000-2", which gives
  // "0-2".
  const std::string suffix = "000" + std::to_string(list_number);
  return "KORVANIX." + suffix.substr(suffix.size() - 3);
}

std::vector<std::string> pre_file_sources(std::span<const std::string> pre_files) {
  std::vector<std::string> sources;
  for (std::size_t position = 0; position < pre_files.size(); ++position) {
    // Only position 0 may be empty: {"", "A", "", "B"} gives {"", "A", "B"}.
    if (position == 0 || !pre_files[position].empty()) sources.push_back(pre_files[position]);
  }
  return sources;
}

void link_chart(int list_number, std::span<const std::string> pre_files,
                std::ostream& diagnostics) {
  if (!is_file(temporary_chart_file_name)) return;
  std::vector<std::string> sources = pre_file_sources(pre_files);
  sources.emplace_back(temporary_chart_file_name);
  const std::string name = chart_file_name(list_number);
  update_file(resolve_dos_name(name), name,
              [&](const AppendBytes& append) { join(sources, append, diagnostics); });
  // Deleted only after update_file returns, since join reads it as the last source; if the update
  // throws, it stays.
  delete_file(temporary_chart_file_name);
}

ChartFiles::ChartFiles() : current_directory_(platform::Location()) {}

void ChartFiles::make(int list_number, std::string_view chart,
                      std::span<const std::string> pre_files, std::ostream& diagnostics) {
  // Where the first chart was once written, so a run that makes charts leaves none.
  if (!temporary_chart_removed_) {
    delete_entry_if_present(temporary_chart_file_name);
    // Set after the delete, so the next call tries again if the delete throws.
    temporary_chart_removed_ = true;
  }
  const std::string name = chart_file_name(list_number);
  const platform::Location chart_path = current_directory_.path_of(name);
  update_file(chart_path, name, [&](const AppendBytes& append) {
    join_chart_file(chart, pre_files, append, diagnostics);
  });
  // Keeps the index in step with the file just made, as the directory is not read again.
  current_directory_.add(chart_path.name.filename().string());
}

}  // namespace korvanix
