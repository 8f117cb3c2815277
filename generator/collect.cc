#include "collect.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "dos_path.h"
#include "text_file.h"
#include "work_record.h"

namespace korvanix {

namespace {

constexpr std::size_t work_file_buffer_size = 1024 * 1024;

OutputFile new_work_file(const std::string& host_directory) {
  const std::string old_name = host_directory + "korvanix.tmp";
  if (dos_entry_exists(old_name)) delete_file(old_name);
  const std::string name = host_directory + std::string(work_file_name);
  return OutputFile(resolve_dos_name(name), name, OutputFile::Mode::append, work_file_buffer_size);
}

// One upload log being read: its next upload line, read ahead and viewing the reader's buffer,
// with the markers of the line and the sort key of its record.
class UploadLog {
 public:
  explicit UploadLog(std::string_view dos_name) : reader_(dos_name, LongLine::skip) {}

  // Moves to the next upload line of the log; false at its end.
  bool advance() {
    while (reader_.read_line(line_)) {
      const auto markers = find_upload_markers(line_);
      if (!markers) continue;
      markers_ = *markers;
      key_ = std::nullopt;
      return true;
    }
    return false;
  }

  std::string_view line() const { return line_; }
  const UploadMarkers& markers() const { return markers_; }

  // The sort key of the record, found when first asked for: a single log needs none.
  double key() {
    if (!key_) key_ = upload_sort_key(line_, markers_);
    return *key_;
  }

 private:
  TextLineReader reader_;
  std::string_view line_;
  UploadMarkers markers_{};
  std::optional<double> key_;
};

// Writes each record straight into the work file's buffer and hands the same bytes on.
class WorkFileWriter {
 public:
  WorkFileWriter(OutputFile& file, WorkRecordTaker* taker) : file_(file), taker_(taker) {}

  inline void write(const UploadLog& log) {
    const std::size_t size = work_record_size(log.line(), log.markers());
    const std::size_t line_size = size + line_end.size();
    if (taker_ && !file_.extends_in_place(line_size)) taker_->keep_records(buffer());
    char* const record = file_.extend(line_size);
    write_work_record_line(log.line(), log.markers(), record);
    line_end.copy(record + size, line_end.size());
    if (taker_) taker_->take(std::string_view(record, size));
  }

  void close() {
    if (taker_) taker_->keep_records(buffer());
    file_.close();
  }

 private:
  WorkFileBuffer buffer() const { return {file_.buffered(), file_.buffered_offset()}; }

  OutputFile& file_;
  WorkRecordTaker* const taker_;
};

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identity_of(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  struct stat status {};
  if (!path || ::stat(path->c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

// The logs to read, opened in order: the host's own log first, whose absence ends the run, then
// every configured one that opens and is not a file already among them.
std::vector<std::unique_ptr<UploadLog>> open_upload_logs(const std::string& host_log,
                                                         std::span<const std::string> upload_logs,
                                                         std::ostream& diagnostics) {
  std::vector<std::unique_ptr<UploadLog>> logs;
  logs.push_back(std::make_unique<UploadLog>(host_log));
  std::vector<std::optional<FileIdentity>> read = {identity_of(host_log)};
  for (const std::string& name : upload_logs) {
    if (const auto error = reading_error(name)) {
      diagnostics << error->name() << " - " << name << '\n';
      continue;
    }
    const auto identity = identity_of(name);
    if (identity && std::find(read.begin(), read.end(), identity) != read.end()) continue;
    logs.push_back(std::make_unique<UploadLog>(name));
    read.push_back(identity);
  }
  return logs;
}

void copy_records(UploadLog& log, WorkFileWriter& work_file) {
  while (log.advance()) work_file.write(log);
}

// Always takes the smallest key among the logs' next records; a later log must be strictly
// smaller to win, so equal keys keep the order in which the logs are read.
void merge_records(std::vector<std::unique_ptr<UploadLog>>& logs, WorkFileWriter& work_file) {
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
    work_file.write(*active[next]);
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

void collect_into(std::string_view host_directory, std::span<const std::string> upload_logs,
                  std::ostream& diagnostics, WorkRecordTaker* taker) {
  const std::string host(host_directory);
  OutputFile file = new_work_file(host);
  const bool only_this_run = file.size_when_opened() == 0;
  WorkFileWriter work_file(file, only_this_run ? taker : nullptr);
  auto logs = open_upload_logs(host + std::string(host_upload_log_name), upload_logs, diagnostics);
  if (logs.size() == 1) {
    copy_records(*logs.front(), work_file);
  } else {
    merge_records(logs, work_file);
  }
  work_file.close();
  if (only_this_run || !taker) return;
  TextLineReader written(host + "korvanix.tmp", LongLine::skip);
  std::string_view record;
  while (written.read_line(record)) {
    taker->take(record);
    taker->keep_records({record.data(), written.line_offset()});
  }
}

}  // namespace

void collect_uploads(std::string_view host_directory, std::span<const std::string> upload_logs,
                     std::ostream& diagnostics) {
  collect_into(host_directory, upload_logs, diagnostics, nullptr);
}

void collect_uploads(std::string_view host_directory, std::span<const std::string> upload_logs,
                     std::ostream& diagnostics, WorkRecordTaker& taker) {
  collect_into(host_directory, upload_logs, diagnostics, &taker);
}

}  // namespace korvanix
