#pragma once
// The upload logs of a run, opened by the run's rules, and the one pass that reads their upload
// lines in the order of the work file. A run gives each line to the work file; the check gives it
// to its counts, and watches every line of each log as it goes by.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/run_time_error.h"
#include "files/line_reader.h"
#include "platform/platform.h"
#include "upload_scan.h"
#include "work_record.h"

namespace korvanix {

// What became of one configured upload log: read; not there (skipped without a word); there but
// not readable (reported and skipped); or a file already read under another name.
enum class LogOpening { read, missing, unreadable, read_already };

struct ConfiguredLog {
  std::string dos_name;
  LogOpening opening = LogOpening::read;
  std::string warning;        // unreadable: the line reported, "Permission denied - NAME"
  std::size_t log_index = 0;  // read or read_already: the log among OpenedUploadLogs::logs
  bool operator==(const ConfiguredLog&) const = default;
};

// A log that opened, to be read.
struct OpenedLog {
  std::string dos_name;
  platform::FileHandle file;
};

struct OpenedUploadLogs {
  std::vector<OpenedLog> logs;  // in the order they are read, the host's own log first
  std::vector<ConfiguredLog> configured;  // one per configured name, in their order
};

// Opens the logs to read: `host_log`, the host's own UDLOG0.TXT, whose failure to open is thrown
// ("File not found" when it is missing), then every one of `upload_logs` that opens and is not a
// file already among them. A configured log that is not there (a node that never ran, a drive not
// mapped, a board moved from the directory its entry names) is left out without a word, since a
// run from cron would otherwise mail the same report every time; one that is there but cannot be
// read is reported on `diagnostics` ("Permission denied - NAME") and left out.
OpenedUploadLogs open_upload_logs(const std::string& host_log,
                                  std::span<const std::string> upload_logs,
                                  std::ostream& diagnostics);

// Watches nothing: a run's logs.
struct NoLineWatch {
  void line(std::string_view, const std::optional<UploadMarkers>&, const TextLineReader&) {}
  void end(const TextLineReader&) {}
};

// One upload log being read: its next upload line, read ahead and viewing the reader's buffer,
// with the markers of the line and the sort key of its record. The file's blocks are read ahead
// on a thread of their own (files/file_blocks.h). `Watch` is shown every line the reader gives,
// upload line or not, and the reader at the log's end.
template <class Watch = NoLineWatch>
class UploadLog {
 public:
  UploadLog(OpenedLog log, Watch watch = {})
      : reader_(log.dos_name, std::move(log.file), LongLine::skip,
                TextLineReader::default_buffer_size, ReadingAhead::yes),
        watch_(std::move(watch)) {}

  // Moves to the next upload line of the log; false at its end. The reader finds each line's
  // end and its markers in one pass.
  [[gnu::always_inline]] bool advance() {
    while (reader_.read_line(line_, scan_)) {
      watch_.line(line_, scan_.markers(), reader_);
      if (!scan_.markers()) continue;
      key_ = std::nullopt;
      return true;
    }
    watch_.end(reader_);
    return false;
  }

  // Gives each upload line of the log with its markers to `take(log, line, markers)`, as
  // advance() would, in a loop of the reader's own; the watch sees every line as it goes by, and
  // the log's end. The line is not kept as line().
  template <class Take>
  [[gnu::always_inline]] void for_each_upload(Take& take) {
    // Inlined into the reader's loop, as `take` must be, which then keeps the buffer's places in
    // registers; a lambda takes the attribute only in this spelling.
    reader_.for_each_line(scan_, [&](std::string_view line) __attribute__((always_inline)) {
      watch_.line(line, scan_.markers(), reader_);
      if (scan_.markers()) take(*this, line, *scan_.markers());
    });
    watch_.end(reader_);
  }

  std::string_view line() const { return line_; }
  const UploadMarkers& markers() const { return *scan_.markers(); }
  // Where in the log the line starts.
  std::uint64_t line_offset() const { return reader_.line_offset(); }
  Watch& watch() { return watch_; }
  const Watch& watch() const { return watch_; }

  // The sort key of the record, found when first asked for: a single log needs none.
  double key() {
    if (!key_) key_ = upload_sort_key(line_, markers());
    return *key_;
  }

 private:
  TextLineReader reader_;
  UploadLineScan scan_;
  std::string_view line_;
  std::optional<double> key_;
  Watch watch_;
};

// Gives `take` each upload line of `log`, in its order. This loop and the merge below are
// functions of their own, never inlined: inlined into their caller, the reader's loop keeps
// fewer of its places in registers (a run on 10^6 lines in one log then costs 366 million
// instructions, not 349; in four logs 600 million, not 592).
template <class Log, class Take>
[[gnu::noinline]] void copy_upload_lines(Log& log, Take& take) {
  log.for_each_upload(take);
}

// Gives `take` each upload line of `logs` merged by sort key: always the smallest of the logs'
// next records, a later log only when strictly smaller, so equal keys keep the order in which the
// logs are read.
template <class Log, class Take>
[[gnu::noinline]] void merge_upload_lines(std::vector<std::unique_ptr<Log>>& logs, Take& take) {
  std::vector<Log*> active;
  std::vector<double> keys;  // of the active logs' next records, side by side for the search
  for (auto& log : logs) {
    if (!log->advance()) continue;
    active.push_back(log.get());
    keys.push_back(log->key());
  }
  while (!active.empty()) {
    // Which log comes next is as good as random, so the search selects without branching.
    std::size_t next = 0;
    double next_key = keys[0];
    for (std::size_t i = 1; i < keys.size(); ++i) {
      const bool smaller = keys[i] < next_key;
      next = smaller ? i : next;
      next_key = smaller ? keys[i] : next_key;
    }
    take(*active[next], active[next]->line(), active[next]->markers());
    if (active[next]->advance()) {
      keys[next] = active[next]->key();
    } else {
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(next));
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(next));
    }
  }
}

// Gives each upload line of `logs` as the work file holds them to `take(log, line, markers)`,
// the log being the one it is read from: a single log in its own order, several merged by sort
// key.
template <class Log, class Take>
void read_upload_lines(std::vector<std::unique_ptr<Log>>& logs, Take take) {
  if (logs.size() == 1) {
    copy_upload_lines(*logs.front(), take);
  } else {
    merge_upload_lines(logs, take);
  }
}

}  // namespace korvanix
