#pragma once
// The one pass over an upload log's bytes: each line's end and, in the same look at its bytes,
// whether it is an upload line and where its markers are. Defined here, inline, because it runs
// for every line of every log: the collection loop makes it one function with the reader's.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "line_reader.h"
#include "upload_marks.h"

namespace korvanix {

inline constexpr std::string_view upload_marker = " up ";
inline constexpr std::string_view conference_marker = "conf:";
inline constexpr std::size_t uploader_name_column = 21;
inline constexpr std::size_t conference_field_width = 3;

// Where the markers of an upload line start, counted from 0: the first " up " and the first
// "conf:"; and how long its conference number is. With the line they give all its parts, so a hot
// loop need not cut them out or look at them again.
struct UploadMarkers {
  std::size_t upload;
  std::size_t conference;
  std::size_t number_size;  // the characters after "conf:" up to the first blank, 0 to 3
  bool operator==(const UploadMarkers&) const = default;
};

namespace upload_scan_detail {

inline constexpr std::size_t none = ~std::size_t{0};

// The markers of the line of `size` bytes from `line` whose first " up " and first "conf:" (none
// where there is none) were found at `upload` and `conference`, when it keeps the layout. The
// four bytes after "conf:" may be read past the line's end (line_scan_margin).
inline std::optional<UploadMarkers> markers_of(const char* line, std::size_t size,
                                               std::size_t upload, std::size_t conference) {
  constexpr std::size_t number_offset = 5;  // conference_marker.size()
  if (upload == none || conference == none || upload + 1 < uploader_name_column ||
      conference < upload + 5 || conference + number_offset > size) {
    return std::nullopt;
  }
  // The number ends at the first blank after "conf:", which must come within a field's width
  // unless the line ends there first.
  const char* const number = line + conference + number_offset;
  const std::size_t room = std::min<std::size_t>(size - conference - number_offset, 4);
  const std::size_t blank = number[0] == ' '   ? 0
                            : number[1] == ' ' ? 1
                            : number[2] == ' ' ? 2
                            : number[3] == ' ' ? 3
                                               : 4;
  if (blank >= room && room > conference_field_width) return std::nullopt;
  return UploadMarkers{upload, conference, std::min(blank, room)};
}

}  // namespace upload_scan_detail

// The scan that TextLineReader::read_line takes for an upload log: the end of the log line that
// starts at `begin`, and in the same pass over its bytes what kind of line it is. Gives the first
// CR, LF or 0x1A in [begin, end), or end when there is none, and sets markers() to those of the
// line before it when that is an upload line that keeps the layout (" up " at column 21 or
// later, "conf:" at least 5 columns after it, and a conference number of at most 3 characters,
// up to the first blank after "conf:" or the line end), to nullopt for every other line. Reads
// up to line_scan_margin bytes past end, as read_line allows.
//
// It marks the bytes from a line's start up to 4 KiB on (upload_marks.h) and finds in the marks
// the line end and the first " up " and "conf:", each checked at the "up" or "f:" marked; the
// marks behind a line's end serve the lines after it, as read_line allows, and are dropped with
// an answer of end. A marker is checked against the bytes as they stand, up to two bytes past
// the end given; markers_of drops a "conf:" that does not lie within the line, and an " up " so
// cut leaves no room for one.
class UploadLineScan {
 public:
  // Marks the bytes with `mark`: the fastest implementation the processor runs, or the one a
  // test asks for.
  explicit UploadLineScan(MarkUploadBytes mark = fastest_upload_marker()) : mark_(mark) {}

  [[gnu::always_inline]] const char* operator()(const char* begin, const char* end) {
    using upload_scan_detail::none;
    // Where the line starts among the bytes marked, compared as addresses: the bytes may be those
    // of another buffer.
    std::size_t at = reinterpret_cast<std::uintptr_t>(begin) -
                     reinterpret_cast<std::uintptr_t>(window_);
    if (at >= window_size_) {
      if (begin == end) return end_line(begin, end, none, none);
      mark_window(begin, end);
      at = 0;
    }
    std::size_t upload = none;
    std::size_t conference = none;
    for (;;) {
      const std::size_t stop = next_stop(at);
      if (upload == none) upload = first_upload(begin, at, stop);
      if (conference == none) conference = first_conference(begin, at, stop);
      if (stop != window_size_) {
        const char* const line_end = window_ + stop;
        markers_ = upload_scan_detail::markers_of(
            begin, static_cast<std::size_t>(line_end - begin), upload, conference);
        return line_end;
      }
      const char* const next = window_ + window_size_;
      if (next == end) return end_line(begin, end, upload, conference);
      mark_window(next, end);
      at = 0;
    }
  }

  // Of the line scanned last.
  const std::optional<UploadMarkers>& markers() const { return markers_; }

 private:
  static constexpr std::size_t window_capacity = 4096;
  static_assert(line_scan_margin >= marked_chunk_size);

  // Marks the bytes from `from` up to `end`, at most window_capacity of them.
  void mark_window(const char* from, const char* end) {
    window_ = from;
    window_size_ = std::min(static_cast<std::size_t>(end - from), window_capacity);
    mark_(from, window_size_, marks_.data());
    chunks_ = (window_size_ + marked_chunk_size - 1) / marked_chunk_size;
    if (const std::size_t tail = window_size_ % marked_chunk_size; tail != 0) {
      const std::uint64_t kept = (std::uint64_t{1} << tail) - 1;
      UploadMarks& last = marks_[chunks_ - 1];
      last.stops &= kept;
      last.ups &= kept;
      last.confs &= kept;
    }
  }

  // The answer for a line that runs to `end`; its marks are dropped, as its bytes may change.
  const char* end_line(const char* begin, const char* end, std::size_t upload,
                       std::size_t conference) {
    window_size_ = 0;
    markers_ = upload_scan_detail::markers_of(begin, static_cast<std::size_t>(end - begin), upload,
                                              conference);
    return end;
  }

  // The place of the first line end or 0x1A in the window at or after `at`, window_size_ when
  // there is none.
  std::size_t next_stop(std::size_t at) const {
    std::size_t chunk = at / marked_chunk_size;
    std::uint64_t stops = marks_[chunk].stops & ~std::uint64_t{0} << at % marked_chunk_size;
    while (stops == 0) {
      if (++chunk == chunks_) return window_size_;
      stops = marks_[chunk].stops;
    }
    return chunk * marked_chunk_size + static_cast<std::size_t>(std::countr_zero(stops));
  }

  // The first place in [from, to) of the window marked in `field` that `accepts`, or none.
  template <std::uint64_t UploadMarks::*field, class Accepts>
  std::size_t first_marked(std::size_t from, std::size_t to, Accepts accepts) const {
    std::size_t chunk = from / marked_chunk_size;
    std::uint64_t marked = marks_[chunk].*field & ~std::uint64_t{0} << from % marked_chunk_size;
    for (;;) {
      for (; marked != 0; marked &= marked - 1) {
        const std::size_t place =
            chunk * marked_chunk_size + static_cast<std::size_t>(std::countr_zero(marked));
        if (place >= to) return upload_scan_detail::none;
        if (accepts(place)) return place;
      }
      if (++chunk * marked_chunk_size >= to) return upload_scan_detail::none;
      marked = marks_[chunk].*field;
    }
  }

  // Where the first " up " among the window's places [from, to) starts in the line that starts
  // at `begin`, or none: a marked "up" with a blank on each side.
  std::size_t first_upload(const char* begin, std::size_t from, std::size_t to) const {
    const std::size_t u = first_marked<&UploadMarks::ups>(from, to, [&](std::size_t place) {
      const char* const at = window_ + place;
      return at > begin && at[-1] == ' ' && at[2] == ' ';
    });
    return u == upload_scan_detail::none ? u : in_line(begin, u) - 1;
  }

  // Where the first "conf:" among the window's places [from, to) starts in the line that starts
  // at `begin`, or none: a marked "f:" after "con".
  std::size_t first_conference(const char* begin, std::size_t from, std::size_t to) const {
    const std::size_t f = first_marked<&UploadMarks::confs>(from, to, [&](std::size_t place) {
      const char* const at = window_ + place;
      return at - begin >= 3 && std::memcmp(at - 3, "con", 3) == 0;
    });
    return f == upload_scan_detail::none ? f : in_line(begin, f) - 3;
  }

  std::size_t in_line(const char* begin, std::size_t place) const {
    return static_cast<std::size_t>(window_ + place - begin);
  }

  MarkUploadBytes mark_;
  const char* window_ = nullptr;  // the first byte marked
  std::size_t window_size_ = 0;   // how many are marked: none until the first line
  std::size_t chunks_ = 0;        // the elements of marks_ they fill, the last one's places past
                                  // window_size_ cleared
  std::array<UploadMarks, window_capacity / marked_chunk_size> marks_;
  std::optional<UploadMarkers> markers_;
};

}  // namespace korvanix
