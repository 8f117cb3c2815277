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

#include "files/line_reader.h"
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

// The place of the lowest bit set in `bits`, which is not 0. The builtin, unlike
// std::countr_zero, need not give 64 for 0, which saves instructions at every mark.
inline std::size_t lowest_place(std::uint64_t bits) {
  return static_cast<std::size_t>(__builtin_ctzll(bits));
}

// The four bytes from `at` as a number whose lowest byte is the first.
inline std::uint32_t four_bytes(const char* at) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(at);
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

// The markers of the line of `size` bytes from `line` whose first " up " and first "conf:" (none
// where there is none) were found at `upload` and `conference`, when it keeps the layout. The
// four bytes after "conf:" may be read past the line's end (line_scan_margin).
inline std::optional<UploadMarkers> markers_of(const char* line, std::size_t size,
                                               std::size_t upload, std::size_t conference) {
  constexpr std::size_t number_offset = 5;  // conference_marker.size()
  // upload + 1 is 0 for none.
  if (upload + 1 < uploader_name_column || conference < upload + 5 || conference == none ||
      size - conference < number_offset) {
    return std::nullopt;
  }
  // The number ends at the first blank after "conf:", which must come within a field's width
  // unless the line ends there first. The four bytes after "conf:", each exclusive-ored with a
  // blank, become 0 at a blank; the lowest top bit left in (x - 0x01010101) & ~x marks the first
  // zero byte.
  const std::uint32_t blanks = four_bytes(line + conference + number_offset) ^ 0x20202020u;
  const std::uint32_t first_blank = (blanks - 0x01010101u) & ~blanks & 0x80808080u;
  const std::size_t blank = static_cast<unsigned>(std::countr_zero(first_blank)) / 8;
  const std::size_t number_size = std::min(blank, size - conference - number_offset);
  if (number_size > conference_field_width) return std::nullopt;
  return UploadMarkers{upload, conference, number_size};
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
      const std::size_t stop = look_from(begin, at, upload, conference);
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

  // Marks the bytes from `from` up to `end`, at most window_capacity of them, and a stop just
  // after them, so that a look for the next stop needs no other bound.
  void mark_window(const char* from, const char* end) {
    window_ = from;
    window_size_ = std::min(static_cast<std::size_t>(end - from), window_capacity);
    mark_(from, window_size_, marks_.data());
    UploadMarks& last = marks_[window_size_ / marked_chunk_size];
    const std::uint64_t after = std::uint64_t{1} << window_size_ % marked_chunk_size;
    last.stops = (last.stops & (after - 1)) | after;
    last.ups &= after - 1;
    last.confs &= after - 1;
  }

  // The answer for a line that runs to `end`; its marks are dropped, as its bytes may change.
  const char* end_line(const char* begin, const char* end, std::size_t upload,
                       std::size_t conference) {
    window_size_ = 0;
    markers_ = upload_scan_detail::markers_of(begin, static_cast<std::size_t>(end - begin), upload,
                                              conference);
    return end;
  }

  // Goes through the marks from the window's place `at` to its first stop after it, which it
  // gives (window_size_ when there is none in the window), and sets `upload` and `conference`,
  // where they are still none, to the first " up " and "conf:" among them of the line that starts
  // at `begin`.
  [[gnu::always_inline]] std::size_t look_from(const char* begin, std::size_t at,
                                               std::size_t& upload,
                                               std::size_t& conference) const {
    using upload_scan_detail::none;
    std::size_t chunk = at / marked_chunk_size;
    const std::uint64_t from_at = ~std::uint64_t{0} << at % marked_chunk_size;
    UploadMarks marks = marks_[chunk];
    marks.stops &= from_at;
    marks.ups &= from_at;
    marks.confs &= from_at;
    for (;;) {
      const char* const bytes = window_ + chunk * marked_chunk_size;
      // The places before the chunk's first stop, all of them when it has none.
      const std::uint64_t before_stop = (marks.stops & (0 - marks.stops)) - 1;
      if (upload == none) upload = first_upload(begin, bytes, marks.ups & before_stop);
      if (conference == none) {
        conference = first_conference(begin, bytes, marks.confs & before_stop);
      }
      if (marks.stops != 0) {
        return chunk * marked_chunk_size + upload_scan_detail::lowest_place(marks.stops);
      }
      marks = marks_[++chunk];
    }
  }

  // Where the first " up " among the "up"s `marked` in the chunk of the window at `chunk` starts
  // in the line that starts at `begin`, or none: a marked "up" with a blank on each side.
  static std::size_t first_upload(const char* begin, const char* chunk, std::uint64_t marked) {
    for (; marked != 0; marked &= marked - 1) {
      const char* const up = chunk + upload_scan_detail::lowest_place(marked);
      if (up > begin && std::memcmp(up - 1, " up ", 4) == 0) {
        return static_cast<std::size_t>(up - begin) - 1;
      }
    }
    return upload_scan_detail::none;
  }

  // Where the first "conf:" among the "f:"s `marked` in the chunk of the window at `chunk` starts
  // in the line that starts at `begin`, or none: a marked "f:" after "con".
  static std::size_t first_conference(const char* begin, const char* chunk,
                                      std::uint64_t marked) {
    for (; marked != 0; marked &= marked - 1) {
      const char* const f = chunk + upload_scan_detail::lowest_place(marked);
      if (f - begin >= 3 && std::memcmp(f - 3, "conf", 4) == 0) {
        return static_cast<std::size_t>(f - begin) - 3;
      }
    }
    return upload_scan_detail::none;
  }

  MarkUploadBytes mark_;
  const char* window_ = nullptr;  // the first byte marked
  std::size_t window_size_ = 0;   // how many are marked: none until the first line
  // Their marks, and after them the stop at window_size_ with nothing else marked.
  std::array<UploadMarks, window_capacity / marked_chunk_size + 1> marks_;
  std::optional<UploadMarkers> markers_;
};

}  // namespace korvanix
