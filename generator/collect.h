#pragma once
// Upload collection: the upload lines of the host's upload log, and of every further upload log
// the configuration names, become the work records of KORVANIX.TMP in the host directory, made
// anew in every run.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_tables.h"
#include "work_file_rings.h"

namespace korvanix {

inline constexpr std::string_view work_file_name = "KORVANIX.TMP";
inline constexpr std::string_view host_upload_log_name = "UDLOG0.TXT";

// Deletes an old work file, makes the new one anew, and writes one work record for every upload line
// of host_directory + "UDLOG0.TXT", in the order of the log. A missing log is "File not found"
// and leaves the empty work file behind.
void collect_uploads(std::string_view host_directory);

// As above, reading after UDLOG0.TXT each of `upload_logs` in turn, except names of a file already
// read. A log that does not exist (nor its directory, nor its drive) is left out without a word;
// one that is there but cannot be opened is reported on `diagnostics` ("Permission denied -
// NAME") and left out. The records of all logs are merged by their sort key, each log's own
// order kept and equal keys going to the log read first, so a single log gives exactly its own
// order.
void collect_uploads(std::string_view host_directory, std::span<const std::string> upload_logs,
                     std::ostream& diagnostics);

// As above, and fills the rings of the lists `list_numbers` in the same pass with every record as
// it is written (work_file_rings.h), so the lists need not read the work file back: the file is
// made anew and holds no other lines.
LatestUploads collect_uploads(std::string_view host_directory,
                              std::span<const std::string> upload_logs, std::ostream& diagnostics,
                              const std::vector<int>& list_numbers,
                              const ConferenceNameTable& table);

}  // namespace korvanix
