#include "check_uploads.h"

#include <algorithm>
#include <utility>

#include "cp437.h"
#include "work_record.h"

namespace korvanix {

void LogCheck::saw_line(std::string_view line, bool upload, std::uint64_t long_lines_skipped) {
  count_long_lines(long_lines_skipped);
  ++findings_.lines;
  if (upload) return;
  if (const auto fault = upload_line_fault(line)) skip(*fault);
}

void LogCheck::saw_end(std::uint64_t long_lines_skipped) { count_long_lines(long_lines_skipped); }

// The reader leaves a long line out while it reads the line after it, so those it left since the
// last look stand before the line given now.
void LogCheck::count_long_lines(std::uint64_t long_lines_skipped) {
  for (; long_lines_counted_ < long_lines_skipped; ++long_lines_counted_) {
    ++findings_.lines;
    skip(LineFault::line_too_long);
  }
}

void LogCheck::skip(LineFault fault) {
  ++findings_.skipped;
  if (findings_.first_skipped.size() < lines_named) {
    findings_.first_skipped.push_back({findings_.lines, fault});
  }
}

bool holds_acted_on_byte(std::string_view record_line) {
  return std::any_of(record_line.begin(), record_line.end(), [](char byte) {
    return terminal_acts_on(static_cast<unsigned char>(byte));
  });
}

CheckedUploads::CheckedUploads(std::optional<LatestUploads> lists) : lists_(std::move(lists)) {}

void CheckedUploads::take(std::string_view line, const UploadMarkers& markers, LogFindings& log,
                          std::uint64_t line_number, std::uint64_t place) {
  ++log.uploads;
  record_.resize(work_record_size(markers));
  write_work_record_line(line, markers, record_.data());
  if (holds_acted_on_byte(record_)) {
    ++log.control_byte_uploads;
    if (log.first_control_byte_lines.size() < lines_named) {
      log.first_control_byte_lines.push_back(line_number);
    }
  }
  if (const auto conference = upload_conference_index(line, markers)) {
    ++by_conference_[static_cast<std::size_t>(conference->index)];
  } else {
    ++outside_conferences_;
  }
  if (lists_) lists_->take(record_, place);
}

}  // namespace korvanix
