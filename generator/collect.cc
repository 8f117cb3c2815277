#include "collect.h"

#include <iostream>
#include <memory>
#include <utility>

#include "dos/dos_entries.h"
#include "dos/dos_path.h"
#include "upload_logs.h"
#include "work_file_rings.h"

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

// Gives each upload line read to the work file, in the collection loop.
struct ToWorkFile {
  WorkFileRings& work_file;
  [[gnu::always_inline]] void operator()(const UploadLog<>&, std::string_view line,
                                         const UploadMarkers& markers) const {
    work_file.write(line, markers);
  }
};

}  // namespace

void collect_uploads(std::string_view host_directory) {
  collect_uploads(host_directory, {}, std::cerr);
}

namespace {

LatestUploads collect_into(std::string_view host_directory,
                           std::span<const std::string> upload_logs, std::ostream& diagnostics,
                           const std::vector<int>& list_numbers,
                           const ConferenceNameTable& table) {
  const std::string host(host_directory);
  WorkFileRings work_file(list_numbers, table, new_work_file_path(host),
                          host + std::string(work_file_name), work_file_buffer_size);
  OpenedUploadLogs opened =
      open_upload_logs(host + std::string(host_upload_log_name), upload_logs, diagnostics);
  std::vector<std::unique_ptr<UploadLog<>>> logs;
  for (OpenedLog& log : opened.logs) logs.push_back(std::make_unique<UploadLog<>>(std::move(log)));
  read_upload_lines(logs, ToWorkFile{work_file});
  return work_file.close();
}

}  // namespace

void collect_uploads(std::string_view host_directory, std::span<const std::string> upload_logs,
                     std::ostream& diagnostics) {
  collect_into(host_directory, upload_logs, diagnostics, {}, {});
}

LatestUploads collect_uploads(std::string_view host_directory,
                              std::span<const std::string> upload_logs, std::ostream& diagnostics,
                              const std::vector<int>& list_numbers,
                              const ConferenceNameTable& table) {
  return collect_into(host_directory, upload_logs, diagnostics, list_numbers, table);
}

}  // namespace korvanix
