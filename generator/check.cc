/*
 * Rehearses a run without changing anything and reports on it part by part, each part flushed
 * before the next step begins, so an error thrown later leaves the earlier parts readable. Control
 * runs from the surroundings to the configuration, then through one pass over the upload logs,
 * whose lists and log names feed the charts; the logs must therefore be read before any chart is
 * rendered. A log's position in the list of names read is the key that leads from a stored place
 * back to its file. The steps from the logs on share one stream of distinct warnings, which is
 * counted at the end and decides the exit status together with the skipped lines.
 */
#include "check.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "chart.h"
#include "check_report.h"
#include "check_uploads.h"
#include "collect.h"
#include "dos/dos_path.h"
#include "dos/environment.h"
#include "dos/host_directory.h"
#include "files/file_reading.h"
#include "files/file_update.h"
#include "link.h"
#include "lock/directory_lock.h"
#include "platform/platform.h"
#include "run.h"
#include "select.h"
#include "text/ascii.h"
#include "text/distinct_lines.h"
#include "text/text_lines.h"
#include "upload_logs.h"
#include "upload_scan.h"
#include "work_file_rings.h"
#include "work_record.h"

namespace korvanix {

namespace {

// Works on the text of the path against the current directory and needs no file to be there, so a
// chart that is still to be made can be named too. "/bbs/a/../b" becomes "/bbs/b"; symbolic links
// are not followed.
std::string absolute_name(const std::filesystem::path& path) {
  return platform::name_of_path(std::filesystem::absolute(path).lexically_normal());
}

// A DOS name and where the run would look for it.
ShownName shown_name(std::string_view dos_name) {
  const auto location = try_resolve_dos_name(dos_name);
  // The missing path is kept as a finding, not thrown; name_text later turns it into the reason
  // why the name leads nowhere.
  if (!location) return {std::string(dos_name), std::nullopt};
  return {std::string(dos_name), absolute_name(location->name)};
}

// Writes a part of the report as soon as it is known.
void write(std::ostream& report, std::string_view part) {
  // The flush comes before the test because a buffered stream can accept bytes and fail only when
  // they are passed on. Without it a full disk or closed pipe would show up at some later part or
  // not at all.
  report << part << std::flush;
  if (!report) throw RunTimeError(error_name::device_io_error, "standard output");
}

CheckStart look_at_start() {
  CheckStart start;
  start.current_directory = platform::name_of_path(std::filesystem::current_path());
  const auto board_name_setting = environment_value(board_name_variable);
  start.board_name = board_name_of(board_name_setting);
  // A setting of blanks counts as not set, in step with board_name_of, which gives the default
  // name for it.
  start.board_name_set = board_name_setting && !trim_blanks(*board_name_setting).empty();
  return start;
}

// The lock files as a run would meet them; the error it would end with there is thrown.
std::vector<LockFileFinding> look_at_lock_files_of(const std::string& host_directory) {
  std::vector<LockFileFinding> lock_files;
  for (const LockFileLook& look : look_at_lock_files({"", host_directory})) {
    lock_files.push_back({{look.dos_name, absolute_name(look.path)}, look.state});
  }
  return lock_files;
}

// The upload logs, read in the run's one pass, and what the check learnt of them.
struct ReadLogs {
  std::vector<std::string> names;  // of the logs read, in their order
  // The first finding is the host's own log, followed by one for each configured log, read or not.
  // Positions here therefore differ from those in `names`, which holds the logs read.
  std::vector<UploadLogFinding> findings;
  CheckedUploads uploads;
};

// Opens the logs, reads them all in one pass, then writes up the findings. Two numberings meet
// here: `names` and `logs` run over the logs read, `opened.configured` over the configured ones,
// and `log_index` leads from the second to the first.
ReadLogs read_logs(const std::string& host_directory, const GeneratorConfig& config,
                   const std::vector<int>& list_numbers, std::ostream& diagnostics) {
  OpenedUploadLogs opened = open_upload_logs(host_directory + std::string(host_upload_log_name),
                                             upload_logs_of(config), diagnostics);
  ReadLogs read{{}, {}, CheckedUploads(list_numbers, config.conference_name_table)};
  std::vector<std::unique_ptr<UploadLog<LogCheck>>> logs;
  for (OpenedLog& log : opened.logs) {
    // The name is copied before the log is moved from, and logs.size() is taken before the push,
    // so the first log gets index 0, its position in both lists. Places built from that index
    // depend on the two lists growing together.
    read.names.push_back(log.dos_name);
    logs.push_back(std::make_unique<UploadLog<LogCheck>>(std::move(log), LogCheck(logs.size())));
  }
  // Each line is counted in the findings of its own log, while the uploads of all logs go into the
  // one CheckedUploads. The place joins log index and line offset, enough to find the line again
  // later.
  read_upload_lines(logs, [&read](UploadLog<LogCheck>& log, std::string_view line,
                                  const UploadMarkers& markers) {
    LogCheck& watch = log.watch();
    read.uploads.take(line, markers, watch.findings(), watch.line_number(),
                      log_place(watch.log_index(), log.line_offset()));
  });
  // Copies the counts out of the watch, so it may be called only after the pass above has ended.
  const auto finding_of_log = [&](std::size_t index) {
    return UploadLogFinding{shown_name(read.names[index]), LogOpening::read, {}, {},
                            logs[index]->watch().findings()};
  };
  // Position 0 must be the host's log, which needs at least one log to have been opened.
  read.findings.push_back(finding_of_log(0));
  for (const ConfiguredLog& configured : opened.configured) {
    UploadLogFinding finding;
    finding.name = shown_name(configured.dos_name);
    finding.opening = configured.opening;
    finding.warning = configured.warning;
    // Replaces the whole finding, name included, with the one built from the log that was read.
    if (configured.opening == LogOpening::read) finding = finding_of_log(configured.log_index);
    // Here `log_index` points at the log through which the file was already read. If the second
    // configured log is the host's file again, the index is 0 and the report names the host's log.
    if (configured.opening == LogOpening::read_already) {
      finding.same_as = read.names[configured.log_index];
    }
    read.findings.push_back(std::move(finding));
  }
  return read;
}

// The work record of the upload line at `line_offset` in the log `dos_name`, read again: the
// rings keep the place of a record too long to hold, and the check has no work file to read it
// from.
std::string record_read_again(std::string_view dos_name, std::uint64_t line_offset) {
  const platform::FileHandle file = open_for_reading(dos_name);
  // The longest line taken, its line end, and the room a scan may read past the bytes.
  std::string bytes(longest_text_line + 2 + line_scan_margin, '\0');
  const std::size_t wanted = longest_text_line + 2;
  std::size_t size = 0;
  // One read may give fewer bytes than asked for, so reading goes on until the buffer is full or a
  // read gives 0, the end of the file. A line near the end of the file simply leaves `size` below
  // `wanted`.
  while (size < wanted) {
    const std::size_t count = platform::read_some_at(file, bytes.data() + size, wanted - size,
                                                     line_offset + size, dos_name);
    if (count == 0) break;
    size += count;
  }
  UploadLineScan scan;
  const char* const end = scan(bytes.data(), bytes.data() + size);
  // Without markers the line cannot be split into a record, so the check ends with an error
  // instead of charting a made-up entry.
  if (!scan.markers()) throw RunTimeError(error_name::input_past_end_of_file, std::string(dos_name));
  const std::string_view line(bytes.data(), static_cast<std::size_t>(end - bytes.data()));
  return work_record_line(line, *scan.markers());
}

// The pre-files as a run joins them, each read once: its lines, or the warning a run gives,
// which goes to `diagnostics` as a run writes it.
std::string look_at_pre_files(const GeneratorConfig& config, bool joined,
                              std::ostream& diagnostics) {
  std::vector<PreFileFinding> findings;
  // Counts across all pre-files without a restart, as the joined text is one stream. Take a file
  // "a" CR followed by a file LF "b" CR LF: counted alone they have 1 and 2 line ends, but joined
  // the CR and LF meet and the total is 2, not 3.
  LineEndCount together;
  if (joined) {
    for (const std::string& source : pre_file_sources(pre_files_of(config))) {
      PreFileFinding finding;
      finding.name = shown_name(source);
      LineEndCount count;
      const auto error = append_readable_text_file(source, [&](std::string_view piece) {
        count.add(piece);
        together.add(piece);
      });
      if (error) {
        // The warning goes both into the finding, for the line of this pre-file, and to
        // `diagnostics`, where it counts towards the exit status.
        finding.warning = file_warning(*error, source);
        diagnostics << finding.warning << '\n';
      }
      finding.lines = count.line_ends();
      finding.ends_without_line_end = count.ends_within_line();
      findings.push_back(std::move(finding));
    }
  }
  return render_pre_files(findings, together.line_ends(), joined);
}

// Each chart a run would make, rendered and joined as a run joins it, and compared with the
// chart file there.
void look_at_charts(const std::vector<int>& list_numbers, const LatestUploads& lists,
                    const std::vector<std::string>& log_names, const GeneratorConfig& config,
                    std::string_view board_name, std::ostream& diagnostics,
                    std::ostream& report) {
  // The size is not needed, since the scan finds the end of the line from its start. The names
  // must be those of the same pass that made the places.
  const WorkFileReader read_again = [&log_names](std::uint64_t place, std::size_t) {
    return record_read_again(log_names.at(log_of_place(place)), line_offset_of_place(place));
  };
  const DirectoryIndex current_directory{platform::Location()};
  for (const int list_number : list_numbers) {
    const ChartEntries entries = lists.chart_entries(list_number, read_again);
    const std::string chart = render_chart(list_number, entries, config, board_name);
    const std::string name = chart_file_name(list_number);
    const platform::Location path = current_directory.path_of(name);
    FileComparison comparison(path, name);
    LineEndCount lines;
    // The joined file is neither written nor held whole: each piece goes to the comparison and to
    // the line count as it comes. Pre-file warnings may come again for every chart, and
    // `diagnostics` keeps each distinct line once.
    join_chart_file(
        chart, pre_files_of(config),
        [&](std::string_view piece) {
          comparison.compare(piece);
          lines.add(piece);
        },
        diagnostics);
    const EntriesShown shown = entries_shown(entries);
    ChartFinding finding;
    finding.name = shown_name(name);
    finding.uploads = shown.uploads;
    finding.newest = shown.newest;
    finding.lines_off_screen = lines_off_caller_screen(
        lines.line_ends(),
        chart_heading_line(list_number, config.conference_list, board_name).size());
    // The match is asked first, since a matching file is also an existing one. Of the rest, an
    // existing entry is replaced and a free name is made.
    finding.fate = comparison.whole_file_matched() ? ChartFate::left_alone
                   : platform::entry_exists(path)  ? ChartFate::replaced
                                                   : ChartFate::made;
    write(report, render_chart(finding));
  }
}

// A final LF gives no extra empty line and an empty text gives no line, so the size of the result
// is the number of warnings.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

int run_check(std::ostream& report) {
  const CheckStart start = look_at_start();
  write(report, render_check_start(start));
  const std::string host_directory = find_host_directory();
  write(report, render_host_directory(shown_name(host_directory),
                                      environment_value("vantrel").value_or("")));
  write(report, render_lock_files(look_at_lock_files_of(host_directory),
                                  shown_name(host_directory + std::string(work_file_name))));
  const GeneratorConfig config = read_config_file();
  const std::vector<int> list_numbers = lists_to_make(config);
  write(report,
        render_configuration(shown_name(generator_config_file_name), config, list_numbers.size()));
  // The lines a run writes on standard error, once each, as a run writes them.
  std::ostringstream warnings;
  DistinctLines diagnostics(warnings);
  ReadLogs logs = read_logs(host_directory, config, list_numbers, diagnostics);
  write(report, render_upload_logs(logs.findings));
  const auto temporary_chart = try_resolve_dos_name(temporary_chart_file_name);
  // List mode 0 makes no chart of its own, but a temporary chart file found there is still joined
  // behind the pre-files. That is why the pre-files are looked at in this case although
  // `list_numbers` is empty.
  const bool linked_in_mode_0 = config.list_mode == no_chart_list_mode && temporary_chart &&
                                platform::is_regular_file(*temporary_chart);
  write(report, look_at_pre_files(config, !list_numbers.empty() || linked_in_mode_0, diagnostics));
  if (list_numbers.empty()) {
    write(report, render_no_charts(config.list_mode, linked_in_mode_0
                                                         ? std::optional(shown_name(
                                                               temporary_chart_file_name))
                                                         : std::nullopt));
  } else {
    if (temporary_chart && platform::entry_exists(*temporary_chart)) {
      write(report, render_stale_temporary_chart(shown_name(temporary_chart_file_name)));
    }
    // The lists are closed only now, after the pass has taken every line.
    look_at_charts(list_numbers, logs.uploads.close_lists(), logs.names, config,
                   start.board_name, diagnostics, report);
  }
  write(report, render_unconfigured_conferences(logs.uploads.by_conference(),
                                                logs.uploads.outside_conferences(),
                                                config.conference_name_table));
  // Must stand after look_at_charts, the last step that writes to `diagnostics`, and before the
  // text of `warnings` is taken.
  diagnostics.flush();
  const std::vector<std::string> warning_lines = lines_of(warnings.str());
  std::uint64_t skipped_lines = 0;
  // A log that is the same file as an earlier one has no counts of its own, so a file configured
  // twice adds its skipped lines once.
  for (const UploadLogFinding& log : logs.findings) {
    if (log.opening == LogOpening::read) skipped_lines += log.read.skipped;
  }
  write(report, render_warnings(warning_lines) + render_result(warning_lines.size(), skipped_lines));
  return check_exit_status(warning_lines.size(), skipped_lines);
}

}  // namespace korvanix
