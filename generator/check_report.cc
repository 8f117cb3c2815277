/*
 * Turns the findings of a check into the lines of its report, each of the form "what: text", and
 * leaves the writing to the caller. Texts that come from files, names or the environment are
 * passed through one filter for terminal bytes before they enter a line. Beside the wording stand
 * the small calculations that the findings need: counting line ends over pieces of text, telling
 * uploads from fillers, working out what scrolls off a caller's screen, and the exit status. The
 * result line takes its number from the same function as the process, so the two agree.
 */
#include "check_report.h"

#include <algorithm>
#include <limits>

#include "run.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace korvanix {

namespace {

// A caller's screen has 25 rows, the last of them left for the board's prompt.
constexpr int caller_screen_rows = 25;
// A heading longer than this wraps and takes further rows, see lines_off_caller_screen.
constexpr int caller_screen_columns = 80;
// The chart with its heading counted as one row. With the prompt's row taken off, 25 - 1 - 22
// leaves 2 rows for pre-files.
constexpr int chart_lines = 22;

// A text from a file or the environment, with every byte that a terminal acts on shown as "?",
// so that no name or description can move the sysop's cursor.
std::string shown(std::string_view text) {
  std::string bytes(text);
  // The cast matters where char is signed: a code page 437 byte above 127 would otherwise arrive
  // as a negative number. One byte replaces one byte, so the length stays the same.
  std::replace_if(
      bytes.begin(), bytes.end(),
      [](char byte) { return terminal_acts_on(static_cast<unsigned char>(byte)); }, '?');
  return bytes;
}

// Gives "0 lines", "1 line", "2 lines". The thing must be one whose plural is made by adding an
// "s" at its very end, as in "skipped line".
std::string counted(std::uint64_t count, std::string_view thing) {
  std::string text = std::to_string(count) + " " + std::string(thing);
  if (count != 1) text += 's';
  return text;
}

// "DOS NAME is /host/path", or why the name can name no file.
std::string name_text(const ShownName& name) {
  const std::string dos_name = shown(name.dos_name);
  if (name.path) return dos_name + " is " + shown(*name.path);
  // Reached only when the name has no path. The letter is raised to upper case first, so
  // "d:\logs\a.txt" is reported as on drive D: with KORVANIX_DRIVE_D as the variable to set. An
  // empty name gets a zero byte here, fails the size test and "names no file".
  const char drive = name.dos_name.empty() ? '\0' : to_upper_ascii(name.dos_name[0]);
  const bool on_drive = name.dos_name.size() >= 2 && name.dos_name[1] == ':' && drive >= 'A' &&
                        drive <= 'Z';
  if (!on_drive) return dos_name + " names no file";
  return dos_name + " is on drive " + drive + ":, which KORVANIX_DRIVE_" + drive +
         " does not map";
}

// Adds the only line end, so the text passed in must have none, or one finding would spread over
// several lines of the report.
std::string line(std::string_view what, std::string_view text) {
  return std::string(what) + ": " + std::string(text) + "\n";
}

// The switch has no default, which lets a compiler point out a state added later; the return
// behind it serves only a value outside the enumeration.
std::string lock_file_state_text(platform::LockFileState state) {
  switch (state) {
    case platform::LockFileState::absent:
      return "not there yet, a run makes it";
    case platform::LockFileState::free:
      return "there, held by nobody";
    case platform::LockFileState::held:
      return "held now by a run or a korvacfg save, which a run started now waits for";
  }
  return {};
}

// The order of the tests carries the meaning: no chart, main list alone, both kinds, then single
// lists alone. What reaches the last return makes the single lists under another number than 2,
// and that number is kept in the text so that it can be found in the configuration.
std::string list_mode_text(int list_mode) {
  const std::string number = std::to_string(list_mode);
  if (list_mode == no_chart_list_mode) return number + ", no chart";
  if (!makes_single_lists(list_mode)) return number + ", the main list";
  const std::string single = "the list of each conference";
  if (makes_main_list(list_mode)) return number + ", the main list and " + single;
  if (list_mode == 2) return number + ", " + single;
  return number + ", as 2: " + single;
}

// The counts in `log.read` mean something only for a log that was read, so the other three cases
// return before they are touched. A log that was read gives, for example, "120 lines, 1 upload,
// none skipped".
std::string upload_log_text(const UploadLogFinding& log) {
  const std::string name = name_text(log.name);
  switch (log.opening) {
    case LogOpening::missing:
      return name + ": not there, skipped without a word in a run";
    case LogOpening::unreadable:
      return name + ": not read: a run warns \"" + shown(log.warning) + "\" and skips it";
    case LogOpening::read_already:
      return name + ": the same file as " + shown(log.same_as) + ", read once";
    case LogOpening::read:
      break;
  }
  const LogFindings& read = log.read;
  return name + ": " + counted(read.lines, "line") + ", " + counted(read.uploads, "upload") +
         ", " + (read.skipped == 0 ? "none" : std::to_string(read.skipped)) + " skipped";
}

// The lines that name the first of some lines of a log, and how many more there are.
std::string named_lines(std::string_view what, const std::string& log_name,
                        std::uint64_t count, std::size_t named, std::string_view more) {
  // Besides leaving out a needless line, this keeps the unsigned subtraction below from wrapping.
  // With 12 skipped lines of which 5 were named, the line says "7 more skipped lines".
  if (count <= named) return {};
  return line(what, log_name + ": " + std::to_string(count - named) + " more " +
                        std::string(more));
}

// The lists hold just the first lines of each kind, while the counts cover the whole log;
// named_lines reports the difference. The caller asks for this only when the log was read.
std::string read_log_lines(const UploadLogFinding& log) {
  const std::string log_name = shown(log.name.dos_name);
  const LogFindings& read = log.read;
  std::string text;
  for (const SkippedLine& skipped : read.first_skipped) {
    text += line("skipped line", log_name + " line " + std::to_string(skipped.line_number) +
                                     ": " + std::string(fault_text(skipped.fault)));
  }
  text += named_lines("skipped line", log_name, read.skipped, read.first_skipped.size(),
                      "skipped lines");
  // These lines are still uploads and are charted. They do not count as skipped and leave the exit
  // status as it is.
  for (const std::uint64_t line_number : read.first_control_byte_lines) {
    text += line("control bytes", log_name + " line " + std::to_string(line_number) +
                                      ": an upload with bytes a terminal acts on, which the "
                                      "charts show as \"?\"");
  }
  text += named_lines("control bytes", log_name, read.control_byte_uploads,
                      read.first_control_byte_lines.size(), "uploads with such bytes");
  return text;
}

// A pre-file with a warning gets no line count, since a run leaves it out.
std::string pre_file_text(const PreFileFinding& pre_file) {
  const std::string name = name_text(pre_file.name);
  if (!pre_file.warning.empty()) {
    return name + ": not read: a run warns \"" + shown(pre_file.warning) + "\" and leaves it out";
  }
  std::string text = name + ": " + counted(pre_file.lines, "line");
  // The unfinished line is not in the number before it: three line ends and then some text give "3
  // lines and a last one without a line end".
  if (pre_file.ends_without_line_end) {
    text += " and a last one without a line end, which the next file goes on from";
  }
  return text;
}

std::string chart_fate_text(ChartFate fate) {
  switch (fate) {
    case ChartFate::made:
      return "a run makes it";
    case ChartFate::left_alone:
      return "unchanged, a run leaves it alone";
    case ChartFate::replaced:
      return "a run replaces it";
  }
  return {};
}

}  // namespace

std::string render_check_start(const CheckStart& start) {
  std::string text = line("check", "what a korvanix run in " + shown(start.current_directory) +
                                       " would read and make; nothing is written");
  text += line("board name", shown(start.board_name) +
                                 (start.board_name_set ? " (from KORVANIX_BOARD_NAME)"
                                                       : " (KORVANIX_BOARD_NAME is not set)"));
  return text;
}

// Shows the directory that was found beside the setting as it stands in the environment; the
// caller passes an empty text when the variable is unset.
std::string render_host_directory(const ShownName& host_directory, std::string_view vantrel) {
  return line("host directory", name_text(host_directory) + " (vantrel=" + shown(vantrel) + ")");
}

std::string render_lock_files(const std::vector<LockFileFinding>& lock_files,
                              const ShownName& work_file) {
  std::string text;
  for (const LockFileFinding& lock_file : lock_files) {
    text += line("lock file", name_text(lock_file.name) + ", " +
                                  lock_file_state_text(lock_file.state));
  }
  // Only the name of the work file is given and not whether one is there, since a run makes it
  // anew in either case.
  return text + line("work file", name_text(work_file) + ", which a run makes anew");
}

// The number of charts is passed in and not worked out from the list mode, because it also depends
// on the configured conferences: a mode that makes charts can still come to 0.
std::string render_configuration(const ShownName& file, const GeneratorConfig& config,
                                 std::size_t chart_count) {
  std::string text = line("configuration", name_text(file));
  text += line("list mode", list_mode_text(config.list_mode) + ": " +
                                counted(chart_count, "chart") + " to make");
  for (std::size_t number = 0; number < config.conference_name_table.size(); ++number) {
    const std::string& name = config.conference_name_table[number];
    // An empty name marks a number that is not configured. The position in the table is the
    // conference number itself.
    if (!name.empty()) {
      text += line("configured conference", std::to_string(number) + " " + shown(name));
    }
  }
  if (config.conference_count == 0) text += line("configured conference", "none");
  // Positions are printed from 1 but index the list from 0. The count must not exceed the size of
  // the list, as the access is unchecked. An empty entry is printed as "(empty)", so the positions
  // after it stay right.
  for (int position = 0; position < config.pre_file_count; ++position) {
    const std::string& name = config.pre_file_list[static_cast<std::size_t>(position)];
    text += line("configured pre-file", std::to_string(position + 1) + " " +
                                            (name.empty() ? "(empty)" : shown(name)));
  }
  if (config.pre_file_count == 0) text += line("configured pre-file", "none");
  for (int position = 0; position < config.upload_log_count; ++position) {
    text += line("configured upload log",
                 std::to_string(position + 1) + " " +
                     shown(config.upload_log_list[static_cast<std::size_t>(position)]));
  }
  if (config.upload_log_count == 0) {
    text += line("configured upload log", "none, so the host's UDLOG0.TXT alone is read");
  }
  return text;
}

// The details follow directly after the line of their own log. A file named a second time gets
// only its one line, so its skipped lines are not listed twice.
std::string render_upload_logs(const std::vector<UploadLogFinding>& logs) {
  std::string text;
  for (const UploadLogFinding& log : logs) {
    text += line("upload log", upload_log_text(log));
    if (log.opening == LogOpening::read) text += read_log_lines(log);
  }
  return text;
}

// `lines_together` is the count over the joined text and can be smaller than the sum of the single
// counts, since an unfinished last line runs on into the next file.
std::string render_pre_files(const std::vector<PreFileFinding>& pre_files,
                             std::uint64_t lines_together, bool joined) {
  // Tested before the empty list, because the list is also empty when nothing was joined and would
  // then read as if no pre-file were configured.
  if (!joined) return line("pre-files", "none joined, since a run makes no chart file");
  if (pre_files.empty()) return line("pre-files", "none");
  std::string text;
  for (const PreFileFinding& pre_file : pre_files) text += line("pre-file", pre_file_text(pre_file));
  const std::uint64_t together = lines_together;
  constexpr std::uint64_t room = caller_screen_rows - 1 - chart_lines;
  std::string summary = counted(together, "line") + " in front of every chart, ";
  // The room is 2 lines, so 2 still fit and 5 are reported as "3 more". A longer heading that
  // wraps is left to the line of each chart.
  if (together <= room) {
    summary += "which a caller's 80x25 screen has room for";
  } else {
    summary += std::to_string(together - room) + " more than a caller's 80x25 screen has room " +
               "for, so the top of every chart file goes off it";
  }
  return text + line("pre-files", summary);
}

// Gives how many rows of a chart file scroll away above the prompt. Only the heading is measured
// for wrapping; every other line counts as one row.
int lines_off_caller_screen(std::uint64_t chart_file_lines, std::size_t heading_line_size) {
  // Divides rounding up: 80 columns give 159 / 80 = 1 row and 81 give 160 / 80 = 2. An empty
  // heading would give 0, but its line still takes a row, hence the minimum of 1.
  const auto heading_rows =
      std::max<std::size_t>(1, (heading_line_size + caller_screen_columns - 1) /
                                   caller_screen_columns);
  // The heading is already one of the lines, so it is taken out before its rows are added. A file
  // of 25 lines with an 81-column heading has 24 + 2 = 26 rows, and 2 of them go off a screen with
  // room for 24. For 0 lines the unsigned subtraction wraps and the addition brings it back.
  const std::uint64_t rows = chart_file_lines - 1 + heading_rows;
  constexpr std::uint64_t room = caller_screen_rows - 1;
  if (rows <= room) return 0;
  // Capped before the cast, so that a huge file cannot turn into a negative number.
  return static_cast<int>(std::min<std::uint64_t>(rows - room, std::numeric_limits<int>::max()));
}

// Counts CR, LF and CR LF as one line end each. The state lives in the object between calls, so
// the result does not depend on where the text is cut: "a" CR and then LF "b" give one line end
// and an open line. One object must therefore see the pieces of one text in order.
void LineEndCount::add(std::string_view piece) {
  for (const char byte : piece) {
    // The LF of a CR LF is no line end of its own, also where the CR ended the piece before.
    if (byte == '\n' && after_carriage_return_) {
      // Cleared so that only the first LF belongs to the CR: CR LF LF is two line ends.
      after_carriage_return_ = false;
      continue;
    }
    after_carriage_return_ = byte == '\r';
    if (byte == '\r' || byte == '\n') {
      ++line_ends_;
      within_line_ = false;
    } else {
      within_line_ = true;
    }
  }
}

EntriesShown entries_shown(const ChartEntries& entries) {
  // Split by the same function that splits records into entries, so a filler row compares equal to
  // it field by field. It is made once, at the first call.
  static const ChartEntry filler = split_chart_entry(filler_record);
  EntriesShown shown_entries;
  shown_entries.uploads = static_cast<int>(
      std::count_if(entries.begin(), entries.end(),
                    [](const ChartEntry& entry) { return !(entry == filler); }));
  if (shown_entries.uploads > 0) {
    // The date is day-month-year in the chart; the log writes year-month-day.
    const std::string& date = entries.front().date_text;
    // Turns "31-12-97" into "97-12-31", so that the newest upload can be looked up in the log as
    // written there. The first entry is taken as the newest, which needs uploads to stand before
    // fillers. substr throws for a start beyond the end, so the date must have at least 6
    // characters.
    shown_entries.newest = date.substr(6, 2) + "-" + date.substr(3, 2) + "-" +
                           date.substr(0, 2) + " " + entries.front().time_text;
  }
  return shown_entries;
}

// Shares its name with the function that renders the chart itself; the ChartFinding argument
// selects this one, which gives a single line of the report.
std::string render_chart(const ChartFinding& chart) {
  std::string text = name_text(chart.name) + ": ";
  if (chart.uploads == 0) {
    text += "no upload, " + counted(chart_rows, "filler");
  } else {
    text += counted(static_cast<std::uint64_t>(chart.uploads), "upload");
    // The fillers are what is left of the table: with ten rows, 7 uploads read "7 uploads and 3
    // fillers", and a full table names no fillers.
    if (chart.uploads < chart_rows) {
      text += " and " + counted(static_cast<std::uint64_t>(chart_rows - chart.uploads), "filler");
    }
    text += ", newest " + shown(chart.newest);
  }
  if (chart.lines_off_screen > 0) {
    text += ", " + counted(static_cast<std::uint64_t>(chart.lines_off_screen), "line") +
            " off the top of a caller's screen";
  }
  return line("chart", text + "; " + chart_fate_text(chart.fate));
}

std::string render_no_charts(int list_mode, const std::optional<ShownName>& temporary_chart) {
  // In any other list mode the caller comes here only when there was no list to make, and it
  // passes a temporary chart only in mode 0.
  if (list_mode != no_chart_list_mode) {
    return line("chart", "none, since no conference is configured");
  }
  if (!temporary_chart) return line("chart", "none in list mode 0, and no KORVANIX.DEL to link");
  return line("chart", "none in list mode 0, but " + name_text(*temporary_chart) +
                           ", left by an earlier version, which a run joins behind the "
                           "pre-files into KORVANIX.0-2 and deletes");
}

std::string render_stale_temporary_chart(const ShownName& temporary_chart) {
  return line("temporary chart", name_text(temporary_chart) +
                                     ", left by an earlier version, which the first chart a run "
                                     "makes removes");
}

// The position in both arrays is the conference number, and the table is read unchecked, so it
// must reach as far as the counts. A number is reported when it has uploads but no name.
std::string render_unconfigured_conferences(
    const std::array<std::uint64_t, highest_conference_number + 1>& uploads_by_conference,
    std::uint64_t outside_conferences, const ConferenceNameTable& table) {
  std::string text;
  for (std::size_t number = 0; number < uploads_by_conference.size(); ++number) {
    if (uploads_by_conference[number] == 0 || !table[number].empty()) continue;
    text += line("unconfigured conference",
                 std::to_string(number) + ": " + counted(uploads_by_conference[number], "upload") +
                     ", in no chart");
  }
  // Numbers outside the range have no slot of their own and share this one total.
  if (outside_conferences > 0) {
    text += line("unconfigured conference",
                 "outside 0 to 200: " + counted(outside_conferences, "upload") + ", in no chart");
  }
  return text;
}

std::string render_warnings(const std::vector<std::string>& warnings) {
  std::string text;
  // The warnings were collected as a run writes them, so the filter for terminal bytes is applied
  // only here.
  for (const std::string& warning : warnings) text += line("warning", shown(warning));
  return text;
}

// Either kind alone is enough for 1: a skipped line counts even when no warning was written.
int check_exit_status(std::size_t warnings, std::uint64_t skipped_lines) {
  return warnings == 0 && skipped_lines == 0 ? 0 : 1;
}

std::string render_result(std::size_t warnings, std::uint64_t skipped_lines) {
  const std::string status =
      "exit status " + std::to_string(check_exit_status(warnings, skipped_lines)) + ": ";
  if (warnings == 0 && skipped_lines == 0) {
    return line("result", status + "a run would succeed without a warning or a skipped line");
  }
  // Built from the parts that are not 0, with "and" only between two of them: 2 warnings and 1
  // skipped line give "2 warnings and 1 skipped line". At least one part is there, since the case
  // of none has returned above.
  std::string with;
  if (warnings > 0) with = counted(warnings, "warning");
  if (warnings > 0 && skipped_lines > 0) with += " and ";
  if (skipped_lines > 0) with += counted(skipped_lines, "skipped line");
  return line("result", status + "a run would succeed with " + with);
}

// Gives the result line for a check that ended in an error and so never reached render_result. The
// detail can hold a file name and is filtered, while the error's name is written as it is. The 255
// is fixed text, so the exit status of the process must be kept in step with it.
std::string render_failed_result(const RunTimeError& error) {
  std::string text = "exit status 255: a run would end with \"" + error.name() + "\"";
  if (!error.detail().empty()) text += " and " + shown(error.detail());
  return line("result", text);
}

}  // namespace korvanix
