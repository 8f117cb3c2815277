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

namespace korvanix {

inline constexpr char work_record_separator = '\xFF';
inline constexpr std::size_t conference_field_width = 3;
inline constexpr std::size_t stamp_width = 10;
inline constexpr std::size_t uploader_name_limit = 21;

// Where the markers of an upload line start, counted from 0: the first " up " and the first
// "conf:". With the line they give all its parts, so a hot loop need not cut them out.
struct UploadMarkers {
  std::size_t upload;
  std::size_t conference;
  bool operator==(const UploadMarkers&) const = default;
};

// The markers of `line` when it is an upload line that keeps the layout: " up " at column 21 or
// later, "conf:" at least 5 columns after it, and a conference number of at most 3 characters
// (up to the first blank after "conf:", or the line end). nullopt for every other line.
std::optional<UploadMarkers> find_upload_markers(std::string_view line);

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
inline void copy_bytes(char* to, const char* from, std::size_t size) {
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

// Writes the work record line of the upload line `line`, whose markers find_upload_markers gave,
// to the work_record_size(markers) bytes at `out`, for a writer that builds it in place.
void write_work_record_line(std::string_view line, const UploadMarkers& markers, char* out);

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
