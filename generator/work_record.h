#pragma once
// The host's upload-log lines and the work records of KORVANIX.TMP: which lines are uploads, how
// a record is written from one, and how a record's fields are read again.

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config_tables.h"
#include "upload_scan.h"

namespace korvanix {

inline constexpr char work_record_separator = '\xFF';
inline constexpr std::size_t stamp_width = 10;
inline constexpr std::size_t uploader_name_limit = 21;
// Where the stamp's five pairs of digits stand in an upload line (columns 3-4, 6-7, 9-10, 12-13
// and 15-16), year first; the layout makes the line at least 30 characters long.
inline constexpr std::array<std::size_t, 5> stamp_indexes = {2, 5, 8, 11, 14};

// The lengths of the uploader name (from column 21 up to the marker, at most 21 characters) and
// of the file name (after the marker up to the character before "conf:") of an upload line.
inline std::size_t uploader_name_size(const UploadMarkers& markers) {
  constexpr std::size_t name_index = 20;
  return std::min(markers.upload - name_index, uploader_name_limit);
}
inline std::size_t file_name_size(const UploadMarkers& markers) {
  constexpr std::size_t marker_and_blank = 5;
  return markers.conference - markers.upload - marker_and_blank;
}

// Copies `size` bytes. Records and their parts are mostly short, and these are copied in two
// fixed-size moves that may overlap, without a call.
[[gnu::always_inline]] inline void copy_bytes(char* to, const char* from, std::size_t size) {
  const auto copy_ends = [&](auto piece) {
    std::memcpy(to, from, sizeof piece);
    std::memcpy(to + size - sizeof piece, from + size - sizeof piece, sizeof piece);
  };
  if (size >= 16 && size <= 32) {
    copy_ends(std::array<char, 16>{});
  } else if (size >= 8 && size < 16) {
    copy_ends(std::uint64_t{});
  } else if (size >= 4 && size < 8) {
    copy_ends(std::uint32_t{});
  } else if (size > 32) {
    std::memcpy(to, from, size);
  } else {
    for (std::size_t at = 0; at < size; ++at) to[at] = from[at];
  }
}

// The length of the work record line of an upload line with these markers, without its line
// end: the conference field, the stamp, the uploader name, 0xFF and the file name.
inline std::size_t work_record_size(const UploadMarkers& markers) {
  return conference_field_width + stamp_width + uploader_name_size(markers) + 1 +
         file_name_size(markers);
}

// Writes the work record line of the upload line `line`, whose markers scan_upload_line gave,
// to the work_record_size(markers) bytes at `out`, for a writer that builds it in place. Inline,
// as the scan is, for the collection loop.
[[gnu::always_inline]] inline void write_work_record_line(std::string_view line,
                                                           const UploadMarkers& markers,
                                                           char* out) {
  constexpr std::size_t name_index = uploader_name_column - 1;
  const char* const at = line.data();
  const char* const number = at + markers.conference + conference_marker.size();
  const std::size_t number_size = markers.number_size;
  static_assert(conference_field_width == 3);
  out[0] = number_size > 0 ? number[0] : ' ';
  out[1] = number_size > 1 ? number[1] : ' ';
  out[2] = number_size > 2 ? number[2] : ' ';
  out += conference_field_width;
  std::memcpy(out, at + stamp_indexes[0], 2);
  std::memcpy(out + 2, at + stamp_indexes[1], 2);
  std::memcpy(out + 4, at + stamp_indexes[2], 2);
  std::memcpy(out + 6, at + stamp_indexes[3], 2);
  std::memcpy(out + 8, at + stamp_indexes[4], 2);
  out += stamp_width;
  const std::size_t name_size = uploader_name_size(markers);
  copy_bytes(out, at + name_index, name_size);
  out += name_size;
  *out++ = work_record_separator;
  copy_bytes(out, at + markers.upload + upload_marker.size(), file_name_size(markers));
}

// The value of a text of digits and blanks, the blanks skipped, which is its numeric value;
// nullopt for any other text and for one over 15 characters, whose value may not be exact.
inline std::optional<std::uint64_t> digits_and_blanks_value(std::string_view text) {
  constexpr std::size_t longest_exact = 15;
  std::uint64_t value = 0;
  bool plain = text.size() <= longest_exact;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    plain &= digit < 10 || c == ' ';
    value = digit < 10 ? value * 10 + digit : value;
  }
  if (!plain) return std::nullopt;
  return value;
}

// The conference name table index of a work record line: its conference value rounded to the
// nearest whole number (a half to the even one), and whether the value is that number exactly;
// nullopt when it lies outside 0 to 200.
struct ConferenceIndex {
  int index;
  bool exact;
};
std::optional<ConferenceIndex> general_conference_index(std::string_view field);
inline std::optional<ConferenceIndex> record_conference_index(std::string_view record_line) {
  const std::string_view field = record_line.substr(0, conference_field_width);
  // Nearly every field is digits and blanks, whose value is read without the general reader.
  if (const auto plain = digits_and_blanks_value(field)) {
    if (*plain > highest_conference_number) return std::nullopt;
    return ConferenceIndex{static_cast<int>(*plain), true};
  }
  return general_conference_index(field);
}

// The index that record_conference_index gives the record of an upload line with these markers,
// read from the line's own conference number (which holds no blank, as the padding of the field
// is): the one look at those bytes after the scan found them.
inline std::optional<ConferenceIndex> upload_conference_index(std::string_view line,
                                                              const UploadMarkers& markers) {
  // The markers put the number within the line.
  const std::string_view number(line.data() + markers.conference + conference_marker.size(),
                                markers.number_size);
  const auto digit = [&number](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(number[at]) - '0');
  };
  static_assert(conference_field_width == 3);
  const std::size_t size = number.size();
  const unsigned first = size > 0 ? digit(0) : 0;
  const unsigned second = size > 1 ? digit(1) : 0;
  const unsigned third = size > 2 ? digit(2) : 0;
  if (first >= 10 || second >= 10 || third >= 10) return general_conference_index(number);
  const unsigned value =
      size == 3 ? first * 100 + second * 10 + third : size == 2 ? first * 10 + second : first;
  if (value > highest_conference_number) return std::nullopt;
  return ConferenceIndex{static_cast<int>(value), true};
}

// The sort key of a stamp, so a larger key is a later upload: its numeric value, and 10^10 more
// when its year (characters 1-2) is the digits 00-79 and its month (3-4) the digits 01-12, since
// the years 00-79 are 2000-2079 and follow 1980-1999. Any other stamp, the filler's ten zeros
// among them, keeps its numeric value.
double stamp_sort_key(std::string_view stamp);

// The sort key of the stamp of a work record line (columns 4 to 13).
double record_sort_key(std::string_view record_line);

// The sort key of the work record that an upload line and its markers make, without making it.
double upload_sort_key(std::string_view line, const UploadMarkers& markers);

}  // namespace korvanix
