#pragma once
// The report of `korvanix --check`: plain lines, each led by what it is about ("upload log:",
// "chart:", "warning:", ...), so that a sysop can read it and grep it. Each part is a pure
// function of what the check found, written as soon as it is known, so that a check that meets
// the error a run would end with has shown all before it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_uploads.h"
#include "config/generator_config.h"
#include "platform/platform.h"
#include "select.h"
#include "upload_logs.h"

namespace korvanix {

// A DOS name and where it led on the host.
struct ShownName {
  std::string dos_name;
  std::optional<std::string> path;  // absolute; nullopt when the name can name no file
  bool operator==(const ShownName&) const = default;
};

struct LockFileFinding {
  ShownName name;
  platform::LockFileState state;
  bool operator==(const LockFileFinding&) const = default;
};

// Where a run would work, and the board name of its charts.
struct CheckStart {
  std::string current_directory;
  std::string board_name;
  bool board_name_set = false;  // KORVANIX_BOARD_NAME gave it
  bool operator==(const CheckStart&) const = default;
};

std::string render_check_start(const CheckStart& start);

// The host directory, which `vantrel` (its value as it stands) gave.
std::string render_host_directory(const ShownName& host_directory, std::string_view vantrel);

// The lock files of both directories, and the work file a run makes in the host directory.
std::string render_lock_files(const std::vector<LockFileFinding>& lock_files,
                              const ShownName& work_file);

// KORVANIX.CFG as the generator read it: the list mode and the charts it asks for, the
// conferences, the pre-files and the upload logs.
std::string render_configuration(const ShownName& file, const GeneratorConfig& config,
                                 std::size_t chart_count);

struct UploadLogFinding {
  ShownName name;
  LogOpening opening = LogOpening::read;  // the host's own log is always read
  std::string warning;                    // unreadable: the run's warning
  std::string same_as;                    // read_already: the DOS name it was read under
  LogFindings read;
  bool operator==(const UploadLogFinding&) const = default;
};

// The host's own log first, then each configured one.
std::string render_upload_logs(const std::vector<UploadLogFinding>& logs);

struct PreFileFinding {
  ShownName name;
  std::string warning;  // the run's warning when it cannot be read; empty when read
  std::uint64_t lines = 0;  // line ends up to its first 0x1A
  bool ends_without_line_end = false;
  bool operator==(const PreFileFinding&) const = default;
};

// The line ends in pieces of text, as the line reader ends lines (CR LF, LF, CR), and whether the
// last piece ends within a line.
class LineEndCount {
 public:
  void add(std::string_view piece);
  std::uint64_t line_ends() const { return line_ends_; }
  bool ends_within_line() const { return within_line_; }

 private:
  std::uint64_t line_ends_ = 0;
  bool after_carriage_return_ = false;
  bool within_line_ = false;
};

// The pre-files a run joins in front of every chart, in order, which take `lines_together` line
// ends; `joined` false when it joins none because it makes no chart file.
std::string render_pre_files(const std::vector<PreFileFinding>& pre_files,
                             std::uint64_t lines_together, bool joined);

// The lines of a chart file of `chart_file_lines` line ends, whose chart heading line is
// `heading_line_size` columns, that go off the top of a caller's 80x25 screen: the screen keeps
// 24 rows above the board's prompt, and the heading takes a row for each 80 columns it starts.
int lines_off_caller_screen(std::uint64_t chart_file_lines, std::size_t heading_line_size);

enum class ChartFate { made, left_alone, replaced };

struct ChartFinding {
  ShownName name;
  int uploads = 0;     // the rows that show an upload; fillers in the others
  std::string newest;  // the newest upload's stamp as the log writes it; empty without one
  int lines_off_screen = 0;
  ChartFate fate = ChartFate::made;
  bool operator==(const ChartFinding&) const = default;
};

// The uploads of a list's entries and the newest one's stamp, as ChartFinding holds them.
struct EntriesShown {
  int uploads = 0;
  std::string newest;
  bool operator==(const EntriesShown&) const = default;
};
EntriesShown entries_shown(const ChartEntries& entries);

std::string render_chart(const ChartFinding& chart);

// Why a run makes no chart file: list mode 0, or no conference for the lists it asks for; in
// list mode 0 what becomes of `temporary_chart`, a KORVANIX.DEL found there.
std::string render_no_charts(int list_mode, const std::optional<ShownName>& temporary_chart);

// A KORVANIX.DEL found beside charts that a run makes, which the first of them removes.
std::string render_stale_temporary_chart(const ShownName& temporary_chart);

// The conferences with uploads that no list shows, since the configuration names none of them:
// each with its uploads, and those to a number outside 0 to 200.
std::string render_unconfigured_conferences(
    const std::array<std::uint64_t, highest_conference_number + 1>& uploads_by_conference,
    std::uint64_t outside_conferences, const ConferenceNameTable& table);

// Every line a run writes on standard error, once each as a run writes it.
std::string render_warnings(const std::vector<std::string>& warnings);

// The end of a check that found no error: what a run would do, and the check's exit status,
// which check_exit_status gives.
std::string render_result(std::size_t warnings, std::uint64_t skipped_lines);
int check_exit_status(std::size_t warnings, std::uint64_t skipped_lines);

// The end of a check that met the error a run would end with; the error report itself goes to
// standard error as a run's does.
std::string render_failed_result(const RunTimeError& error);

}  // namespace korvanix
