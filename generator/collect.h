#pragma once
// Upload collection: the upload lines of the host's upload log become the work records of
// KORVANIX.TMP in the host directory, made anew in every run.

#include <string_view>

namespace korvanix {

inline constexpr std::string_view work_file_name = "KORVANIX.TMP";
inline constexpr std::string_view host_upload_log_name = "UDLOG0.TXT";

// Deletes an old work file, creates the new one, and writes one work record for every upload line
// of host_directory + "UDLOG0.TXT", in the order of the log. A missing log is "File not found"
// and leaves the empty work file behind.
void collect_uploads(std::string_view host_directory);

}  // namespace korvanix
