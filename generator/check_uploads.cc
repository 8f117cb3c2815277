#include "check_uploads.h"

#include <algorithm>
#include <cstring>

#include "text/cp437.h"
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

namespace {

bool acted_on(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
    return terminal_acts_on(static_cast<unsigned char>(byte));
  });
}

// Whether any of the eight bytes at `at` is below 0x20 or is 0x7F, the ranges of the bytes a
// terminal acts on; a byte of 0x80 or more sets no bit of either test.
bool may_hold_acted_on_byte(const char* at) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t highs = 0x8080808080808080;
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  const std::uint64_t below_blank = (word - ones * 0x20) & ~word & highs;
  const std::uint64_t del = word ^ (ones * 0x7F);
  return (below_blank | ((del - ones) & ~del & highs)) != 0;
}

}  // namespace

// Nearly every record holds no such byte: its bytes are looked at eight at a time, the last eight
// overlapping those before, and only a word that may hold one byte by byte.
bool holds_acted_on_byte(std::string_view record_line) {
  constexpr std::size_t word = sizeof(std::uint64_t);
  if (record_line.size() < word) return acted_on(record_line);
  for (std::size_t at = 0;; at += word) {
    const std::size_t from = std::min(at, record_line.size() - word);
    if (may_hold_acted_on_byte(record_line.data() + from) &&
        acted_on(record_line.substr(from, word))) {
      return true;
    }
    if (from + word == record_line.size()) return false;
  }
}

CheckedUploads::CheckedUploads(const std::vector<int>& list_numbers,
                               const ConferenceNameTable& table)
    : lists_(std::make_unique<WorkFileRings>(list_numbers, table)) {}

void CheckedUploads::take(std::string_view line, const UploadMarkers& markers, LogFindings& log,
                          std::uint64_t line_number, std::uint64_t place) {
  ++log.uploads;
  // The record is written with the room after it that its writer may use.
  const std::size_t size = work_record_size(markers);
  record_.resize(size + work_record_scratch);
  write_work_record_line(line, markers, record_.data());
  record_.resize(size);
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
  lists_->take(record_, place);
}

}  // namespace korvanix
