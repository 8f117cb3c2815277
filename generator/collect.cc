#include "collect.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "dos_path.h"
#include "line_reader.h"
#include "text_file.h"
#include "work_file_rings.h"
#include "work_record.h"

namespace korvanix {

namespace {

constexpr std::size_t work_file_buffer_size = 1024 * 1024;
// The old work file is deleted by this lower-case spelling: where the directory holds several
// spellings of the name, the one spelt exactly so is the one that goes.
constexpr std::string_view deleted_work_file_name = "korvanix.tmp";

// The old work file goes under the name the host deletes it by; the new one is made anew, so it
// holds this run's records only, even where another spelling of its name was left.
platform::Location new_work_file_path(const std::string& host_directory) {
  delete_entry_if_present(host_directory + std::string(deleted_work_file_name));
  return resolve_dos_name(host_directory + std::string(work_file_name));
}

// One upload log being read: its next upload line, read ahead and viewing the reader's buffer,
// with the markers of the line and the sort key of its record.
class UploadLog {
 public:
  UploadLog(std::string_view dos_name, platform::FileHandle file)
      : reader_(dos_name, std::move(file), LongLine::skip) {}

  // Moves to the next upload line of the log; false at its end. The reader finds each line's
  // end and its markers in one pass.
  [[gnu::always_inline]] bool advance() {
    while (reader_.read_line(line_, scan_)) {
      if (!scan_.markers()) continue;
      key_ = std::nullopt;
      return true;
    }
    return false;
  }

  std::string_view line() const { return line_; }
  const UploadMarkers& markers() const { return *scan_.markers(); }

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
};

// The logs to read, each opened once, in order: the host's own log first, whose absence ends the
// run, then every configured one that opens and is not a file already among them. A configured
// log that is not there (a node that never ran, a drive not mapped, a board moved from the
// directory its entry names) is left out without a word, since a run from cron would otherwise
// mail the same report every time; one that is there but cannot be read is reported.
std::vector<std::unique_ptr<UploadLog>> open_upload_logs(const std::string& host_log,
                                                         std::span<const std::string> upload_logs,
                                                         std::ostream& diagnostics) {
  std::vector<std::unique_ptr<UploadLog>> logs;
  std::vector<platform::FileIdentity> read;
  auto host = open_regular_file(host_log);
  if (auto* error = std::get_if<RunTimeError>(&host)) throw std::move(*error);
  auto& host_file = std::get<platform::ReadableFile>(host);
  logs.push_back(std::make_unique<UploadLog>(host_log, std::move(host_file.file)));
  read.push_back(host_file.identity);
  for (const std::string& name : upload_logs) {
    auto opened = open_regular_file(name);
    if (const auto* error = std::get_if<RunTimeError>(&opened)) {
      if (!dos_entry_missing(name)) diagnostics << error->name() << " - " << name << '\n';
      continue;
    }
    auto& file = std::get<platform::ReadableFile>(opened);
    if (std::find(read.begin(), read.end(), file.identity) != read.end()) continue;
    logs.push_back(std::make_unique<UploadLog>(name, std::move(file.file)));
    read.push_back(file.identity);
  }
  return logs;
}

void copy_records(UploadLog& log, WorkFileRings& work_file) {
  while (log.advance()) work_file.write(log.line(), log.markers());
}

// Always takes the smallest key among the logs' next records; a later log must be strictly
// smaller to win, so equal keys keep the order in which the logs are read.
void merge_records(std::vector<std::unique_ptr<UploadLog>>& logs, WorkFileRings& work_file) {
  std::vector<UploadLog*> active;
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
    work_file.write(active[next]->line(), active[next]->markers());
    if (active[next]->advance()) {
      keys[next] = active[next]->key();
    } else {
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(next));
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(next));
    }
  }
}

}  // namespace

void collect_uploads(std::string_view host_directory) {
  collect_uploads(host_directory, {}, std::cerr);
}

namespace {

std::optional<LatestUploads> collect_into(std::string_view host_directory,
                                          std::span<const std::string> upload_logs,
                                          std::ostream& diagnostics,
                                          std::optional<LatestUploads> lists) {
  const std::string host(host_directory);
  WorkFileRings work_file(new_work_file_path(host), host + std::string(work_file_name),
                          work_file_buffer_size, std::move(lists));
  auto logs = open_upload_logs(host + std::string(host_upload_log_name), upload_logs, diagnostics);
  if (logs.size() == 1) {
    copy_records(*logs.front(), work_file);
  } else {
    merge_records(logs, work_file);
  }
  return work_file.close();
}

}  // namespace

void collect_uploads(std::string_view host_directory, std::span<const std::string> upload_logs,
                     std::ostream& diagnostics) {
  collect_into(host_directory, upload_logs, diagnostics, std::nullopt);
}

LatestUploads collect_uploads(std::string_view host_directory,
                              std::span<const std::string> upload_logs, std::ostream& diagnostics,
                              LatestUploads lists) {
  return *collect_into(host_directory, upload_logs, diagnostics, std::move(lists));
}

}  // namespace korvanix
