#include "upload_logs.h"

#include <algorithm>
#include <ostream>
#include <variant>

#include "dos/dos_entries.h"
#include "files/file_reading.h"

namespace korvanix {

OpenedUploadLogs open_upload_logs(const std::string& host_log,
                                  std::span<const std::string> upload_logs,
                                  std::ostream& diagnostics) {
  OpenedUploadLogs opened;
  std::vector<platform::FileIdentity> read;
  auto host = open_regular_file(host_log);
  if (auto* error = std::get_if<RunTimeError>(&host)) throw std::move(*error);
  auto& host_file = std::get<platform::ReadableFile>(host);
  opened.logs.push_back({host_log, std::move(host_file.file)});
  read.push_back(host_file.identity);
  for (const std::string& name : upload_logs) {
    ConfiguredLog configured;
    configured.dos_name = name;
    auto file = open_regular_file(name);
    if (const auto* error = std::get_if<RunTimeError>(&file)) {
      configured.opening = LogOpening::missing;
      if (!dos_entry_missing(name)) {
        configured.opening = LogOpening::unreadable;
        configured.warning = file_warning(*error, name);
        diagnostics << configured.warning << '\n';
      }
    } else {
      auto& readable = std::get<platform::ReadableFile>(file);
      const auto same = std::find(read.begin(), read.end(), readable.identity);
      configured.log_index = static_cast<std::size_t>(same - read.begin());
      if (same != read.end()) {
        configured.opening = LogOpening::read_already;
      } else {
        opened.logs.push_back({name, std::move(readable.file)});
        read.push_back(readable.identity);
      }
    }
    opened.configured.push_back(std::move(configured));
  }
  return opened;
}

}  // namespace korvanix
