#pragma once
// The one pass over an upload log's bytes: each line's end and, in the same look at its bytes,
// whether it is an upload line and where its markers are. Defined here, inline, because it runs
// for every byte of every log: the collection loop makes it one function with the reader's.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "byte_block.h"
#include "line_reader.h"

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

// The line ends, the end-of-file mark and the marker bytes ("p", "f") among the 64 bytes from `at`
// that lie before `end`, one bit each.
[[gnu::always_inline]] inline std::uint64_t bytes_of_interest(const char* at,
                                                                 const char* end) {
  const auto of_block = [at](std::size_t block) {
    return static_cast<std::uint64_t>(ByteBlock(at + block * ByteBlock::size)
                                          .equal('\r', '\n', end_of_file_mark, 'p', 'f'))
           << (block * ByteBlock::size);
  };
  const std::uint64_t found = of_block(0) | of_block(1) | of_block(2) | of_block(3);
  const auto left = static_cast<std::size_t>(end - at);
  return left < 64 ? found & ((std::uint64_t{1} << left) - 1) : found;
}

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
// It looks 64 bytes at a time for the line ends, the end-of-file mark and the rarest bytes of the
// markers, the "p" of " up " and the "f" of "conf:", and then at each byte found in turn; what it
// found behind a line's end serves the next line, as read_line allows, and is dropped with an
// answer of end. The first " up " and the first "conf:" count: a "conf:" found before any " up "
// starts before it too, so the line does not keep the layout; once both are found, or the line
// is known not to keep it, only the line end counts. A marker is checked against the bytes as
// they stand, up to one byte past the end given; markers_of drops a "conf:" that does not lie
// within the line, and an " up " so cut leaves no room for one.
class UploadLineScan {
 public:
  [[gnu::always_inline]] const char* operator()(const char* begin, const char* end) {
    using upload_scan_detail::none;
    constexpr std::size_t chunk = 64;
    static_assert(line_scan_margin >= chunk);
    const auto size = static_cast<std::size_t>(end - begin);
    // Whether the line starts among the 64 bytes looked at last, compared as addresses: the
    // bytes may be those of another buffer.
    const std::uintptr_t into_chunk =
        reinterpret_cast<std::uintptr_t>(begin) - reinterpret_cast<std::uintptr_t>(chunk_);
    const char* at_chunk = begin;
    std::uint64_t found = 0;
    if (chunk_ != nullptr && into_chunk < chunk) {
      at_chunk = chunk_;
      found = found_ & ~std::uint64_t{0} << into_chunk;
    } else if (size > 0) {
      found = upload_scan_detail::bytes_of_interest(begin, end);
    }
    std::size_t upload = none;
    std::size_t conference = none;
    bool looking = true;  // for a marker: neither both found nor the layout known to be broken
    for (;;) {
      while (found != 0) {
        const char* const at = at_chunk + std::countr_zero(found);
        found &= found - 1;
        const char byte = *at;
        const auto index = static_cast<std::size_t>(at - begin);
        if (byte == 'p') {
          if (looking && upload == none && index >= 2 && std::memcmp(at - 2, " up ", 4) == 0) {
            upload = index - 2;
            looking = upload + 1 >= uploader_name_column;
          }
        } else if (byte == 'f') {
          if (looking && index >= 3 && std::memcmp(at - 3, "conf:", 5) == 0) {
            conference = index - 3;
            looking = false;
          }
        } else {
          chunk_ = at_chunk;
          found_ = found;
          markers_ = upload_scan_detail::markers_of(begin, index, upload, conference);
          return at;
        }
      }
      at_chunk += chunk;
      if (at_chunk >= end) {
        chunk_ = nullptr;
        found_ = 0;
        markers_ = upload_scan_detail::markers_of(begin, size, upload, conference);
        return end;
      }
      found = upload_scan_detail::bytes_of_interest(at_chunk, end);
    }
  }

  // Of the line scanned last.
  const std::optional<UploadMarkers>& markers() const { return markers_; }

 private:
  std::optional<UploadMarkers> markers_;
  const char* chunk_ = nullptr;  // the 64 bytes looked at last
  std::uint64_t found_ = 0;      // which of them are line ends or marker bytes not passed yet
};

}  // namespace korvanix
