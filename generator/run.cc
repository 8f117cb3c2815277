#include "run.h"

#include <iostream>

#include "chart.h"
#include "collect.h"
#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/host_directory.h"
#include "files/file_reading.h"
#include "files/line_reader.h"
#include "link.h"
#include "lock/directory_lock.h"
#include "platform/platform.h"
#include "select.h"
#include "text/distinct_lines.h"
#include "work_file_rings.h"

namespace korvanix {

namespace {

constexpr std::string_view clear_screen = "\x1b[2J\x1b[H";
// A missing KORVANIX.CFG is the usual first run of a board set up by hand.
constexpr std::string_view make_config_hint =
    "korvacfg makes KORVANIX.CFG: run it in this directory, then korvanix --check";

void make_charts(const std::vector<int>& list_numbers, const LatestUploads& latest,
                 const GeneratorConfig& config, const std::string& host_directory,
                 std::string_view board_name, std::ostream& diagnostics) {
  const std::string work_file = host_directory + std::string(work_file_name);
  const WorkFileReader read_work_file = [&work_file](std::uint64_t offset, std::size_t size) {
    return read_file_range(work_file, offset, size);
  };
  ChartFiles chart_files;
  for (const int list_number : list_numbers) {
    std::cout << chart_file_name(list_number) << '\n';
    chart_files.make(list_number,
                     render_chart(list_number, latest.chart_entries(list_number, read_work_file),
                                  config, board_name),
                     pre_files_of(config), diagnostics);
  }
}

}  // namespace

// Read a line at a time, so the file costs a buffer and its longest line, not its size.
GeneratorConfig read_config_file() {
  TextLineReader file(generator_config_file_name, LongLine::cut);
  return read_generator_config([&file](std::string_view& line) { return file.read_line(line); });
}

std::span<const std::string> pre_files_of(const GeneratorConfig& config) {
  return std::span(config.pre_file_list.data(), static_cast<std::size_t>(config.pre_file_count));
}

std::span<const std::string> upload_logs_of(const GeneratorConfig& config) {
  return std::span(config.upload_log_list.data(),
                   static_cast<std::size_t>(config.upload_log_count));
}

std::string_view terminal_hint_of(const RunTimeError& error) {
  const bool config_missing = error.name() == error_name::file_not_found &&
                              error.detail() == generator_config_file_name;
  return config_missing ? make_config_hint : std::string_view();
}

std::vector<int> lists_to_make(const GeneratorConfig& config) {
  const auto named = [&config](int list_number) {
    return !config.conference_name_table[static_cast<std::size_t>(list_number)].empty();
  };
  std::vector<int> list_numbers;
  if (makes_main_list(config.list_mode) && named(main_list_number)) {
    list_numbers.push_back(main_list_number);
  }
  if (makes_single_lists(config.list_mode)) {
    for (int list_number = 1; list_number <= highest_conference_number; ++list_number) {
      if (named(list_number)) list_numbers.push_back(list_number);
    }
  }
  return list_numbers;
}

void run_generator() {
  const std::string board_name = board_name_of(environment_value(board_name_variable));
  const std::string host_directory = find_host_directory();
  // The current directory and the host directory, held to the end of the run and taken before
  // anything else is read or written; what a killed run left behind its replaced files goes
  // first.
  const DirectoryLocks locks({"", host_directory}, run_wait_limit);
  // From here on every file of the host directory is reached through the directory locked, never
  // through its name again. Those of the current directory are reached by names relative to the
  // working directory, which the process holds as it holds the host directory.
  const AnchoredDirectory host(host_directory, locks.directory(1));
  locks.remove_left_temporary_files(".");
  if (platform::is_terminal(platform::StandardStream::output)) {
    const platform::TerminalOutput terminal;
    std::cout << clear_screen << std::flush;
  }
  const GeneratorConfig config = read_config_file();
  const std::vector<int> list_numbers = lists_to_make(config);
  // A file that every chart meets, or a log, is reported once.
  DistinctLines diagnostics(std::cerr);
  if (list_numbers.empty()) {
    collect_uploads(host_directory, upload_logs_of(config), diagnostics);
    if (config.list_mode == no_chart_list_mode) {
      link_chart(no_chart_list_number, pre_files_of(config), diagnostics);
    }
    return;
  }
  // The rings of every list are filled while collection writes the work file: they take the
  // same records the work file holds, so the file need not be read back.
  const LatestUploads latest = collect_uploads(host_directory, upload_logs_of(config), diagnostics,
                                               list_numbers, config.conference_name_table);
  make_charts(list_numbers, latest, config, host_directory, board_name, diagnostics);
}

}  // namespace korvanix
