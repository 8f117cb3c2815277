#pragma once
// What the check learns of the upload logs in the run's one pass over them: of each log its
// lines, its uploads, the lines it skips and why, and its uploads with bytes that the charts show
// as "?"; of each conference its uploads; and the lists' rings, filled as a run fills them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_tables.h"
#include "files/line_reader.h"
#include "upload_line_fault.h"
#include "upload_scan.h"
#include "work_file_rings.h"

namespace korvanix {

// How many skipped lines, and uploads with control bytes, the report names in each log.
inline constexpr std::size_t lines_named = 5;

struct SkippedLine {
  std::uint64_t line_number;  // from 1
  LineFault fault;
  bool operator==(const SkippedLine&) const = default;
};

struct LogFindings {
  std::uint64_t lines = 0;
  std::uint64_t uploads = 0;
  std::uint64_t skipped = 0;
  std::vector<SkippedLine> first_skipped;  // the first lines_named of them
  std::uint64_t control_byte_uploads = 0;
  std::vector<std::uint64_t> first_control_byte_lines;  // the first lines_named
  bool operator==(const LogFindings&) const = default;
};

// The watch of one log (UploadLog's Watch): counts every line the reader gives and every line it
// skips for its length, and notes each skipped one.
class LogCheck {
 public:
  // For the log at `log_index` among those read.
  explicit LogCheck(std::size_t log_index) : log_index_(log_index) {}

  void line(std::string_view line, const std::optional<UploadMarkers>& markers,
            const TextLineReader& reader) {
    saw_line(line, markers.has_value(), reader.long_lines_skipped());
  }
  void end(const TextLineReader& reader) { saw_end(reader.long_lines_skipped()); }

  // A line given, an upload line or not, after `long_lines_skipped` long lines in all were left
  // out of the log before it.
  void saw_line(std::string_view line, bool upload, std::uint64_t long_lines_skipped);
  // The log's end, after `long_lines_skipped` long lines in all.
  void saw_end(std::uint64_t long_lines_skipped);

  // The number of the line given last.
  std::uint64_t line_number() const { return findings_.lines; }
  std::size_t log_index() const { return log_index_; }
  LogFindings& findings() { return findings_; }
  const LogFindings& findings() const { return findings_; }

 private:
  void count_long_lines(std::uint64_t long_lines_skipped);
  void skip(LineFault fault);

  std::size_t log_index_;
  LogFindings findings_;
  std::uint64_t long_lines_counted_ = 0;
};

// The place of an upload line, log and line offset in one number, which the rings keep for a
// record too long to hold and the check reads the record back from: the check has no work file.
inline constexpr int log_place_shift = 48;
constexpr std::uint64_t log_place(std::size_t log_index, std::uint64_t line_offset) {
  return (static_cast<std::uint64_t>(log_index) << log_place_shift) | line_offset;
}
constexpr std::size_t log_of_place(std::uint64_t place) {
  return static_cast<std::size_t>(place >> log_place_shift);
}
constexpr std::uint64_t line_offset_of_place(std::uint64_t place) {
  return place & ((std::uint64_t{1} << log_place_shift) - 1);
}

// Whether a work record holds a byte of the date, time, uploader, file name or conference number
// that a terminal acts on, which the chart rows write as "?".
bool holds_acted_on_byte(std::string_view record_line);

// The uploads as the check takes them, in the order of the work file a run would write.
class CheckedUploads {
 public:
  // With the rings of the lists a run would make, `list_numbers` (WorkFileRings without a work
  // file).
  CheckedUploads(const std::vector<int>& list_numbers, const ConferenceNameTable& table);

  // Takes the upload line `line`, of these markers, which is line `line_number` of a log and
  // starts at `place` (log_place) in it: counts it for its log and its conference, notes it when
  // its fields hold a byte the charts show as "?", and gives its record to the rings.
  void take(std::string_view line, const UploadMarkers& markers, LogFindings& log,
            std::uint64_t line_number, std::uint64_t place);

  // Uploads by conference (the index of the conference name table its number rounds to).
  const std::array<std::uint64_t, highest_conference_number + 1>& by_conference() const {
    return by_conference_;
  }
  // Uploads to a conference outside 0 to 200.
  std::uint64_t outside_conferences() const { return outside_conferences_; }
  // Gives up the rings, once every upload is taken.
  LatestUploads close_lists() { return lists_->close(); }

 private:
  std::unique_ptr<WorkFileRings> lists_;  // by pointer, as WorkFileRings cannot be moved
  std::string record_;
  std::array<std::uint64_t, highest_conference_number + 1> by_conference_{};
  std::uint64_t outside_conferences_ = 0;
};

}  // namespace korvanix
