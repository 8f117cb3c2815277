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

#include "config/config_tables.h"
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

// The length of the work record line of an upload line with these markers, without its line
// end: the conference field, the stamp, the uploader name, 0xFF and the file name.
inline std::size_t work_record_size(const UploadMarkers& markers) {
  return conference_field_width + stamp_width + uploader_name_size(markers) + 1 +
         file_name_size(markers);
}

// How many bytes past a work record line write_work_record_line may write: it copies the names
// in pieces of a fixed size, which costs no branch on their sizes.
inline constexpr std::size_t work_record_scratch = 32;

namespace work_record_detail {

// The four bytes after the "conf:" of an upload line, the conference number first, as a number
// whose lowest byte is the first.
inline std::uint32_t number_bytes(const char* line, const UploadMarkers& markers) {
  return upload_scan_detail::four_bytes(line + markers.conference + conference_marker.size());
}

// The bytes of the conference number among number_bytes, the others 0.
inline std::uint32_t number_mask(const UploadMarkers& markers) {
  return ~(~std::uint32_t{0} << (8 * markers.number_size));
}

}  // namespace work_record_detail

// Writes the work record line of the upload line `line`, whose markers the scan gave, to the
// work_record_size(markers) bytes at `out`, for a writer that builds it in place; it may write up
// to work_record_scratch bytes after them, and reads up to line_scan_margin bytes past the line,
// as a line from TextLineReader has them. Inline, as the scan is, for the collection loop.
[[gnu::always_inline]] inline void write_work_record_line(std::string_view line,
                                                           const UploadMarkers& markers,
                                                           char* out) {
  using work_record_detail::number_mask;
  constexpr std::size_t name_index = uploader_name_column - 1;
  constexpr std::size_t piece = work_record_scratch;
  static_assert(line_scan_margin >= piece && uploader_name_limit <= piece);
  const char* const at = line.data();
  // The conference number and blanks for the rest of its field, in one store whose fourth byte
  // the stamp then writes over.
  static_assert(conference_field_width == 3);
  const std::uint32_t mask = number_mask(markers);
  const std::uint32_t field =
      (work_record_detail::number_bytes(at, markers) & mask) | (0x20202020u & ~mask);
  std::array<unsigned char, 4> field_bytes;
  for (std::size_t byte = 0; byte < field_bytes.size(); ++byte) {
    field_bytes[byte] = static_cast<unsigned char>(field >> (8 * byte));
  }
  std::memcpy(out, field_bytes.data(), field_bytes.size());
  out += conference_field_width;
  std::memcpy(out, at + stamp_indexes[0], 2);
  std::memcpy(out + 2, at + stamp_indexes[1], 2);
  std::memcpy(out + 4, at + stamp_indexes[2], 2);
  std::memcpy(out + 6, at + stamp_indexes[3], 2);
  std::memcpy(out + 8, at + stamp_indexes[4], 2);
  out += stamp_width;
  // The line holds at least 30 bytes, so a piece from column 21 ends within its margin; so does
  // one from the file name's start, which lies at least 6 bytes before the line's end.
  std::memcpy(out, at + name_index, piece);
  out += uploader_name_size(markers);
  *out++ = work_record_separator;
  const char* const file_name = at + markers.upload + upload_marker.size();
  const std::size_t file_size = file_name_size(markers);
  if (file_size <= piece) {
    std::memcpy(out, file_name, piece);
  } else {
    std::memcpy(out, file_name, file_size);
  }
}

// The work record line of the upload line `line`, whose markers the scan gave, in a string of its
// own; as above, it reads up to line_scan_margin bytes past the line.
std::string work_record_line(std::string_view line, const UploadMarkers& markers);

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
  using work_record_detail::number_bytes;
  using work_record_detail::number_mask;
  // Each byte of the number becomes the value of its digit, or 10 or more when it is no digit
  // (an exclusive or with "0" takes exactly the digits to 0-9); the bytes after the number 0.
  const std::uint32_t digits =
      (number_bytes(line.data(), markers) ^ 0x30303030u) & number_mask(markers);
  // A byte's low seven bits plus 0x76 reach its top bit exactly when the byte is 10 or more.
  if ((((digits & 0x7F7F7F7Fu) + 0x76767676u) | digits) & 0x80808080u) {
    return general_conference_index(
        line.substr(markers.conference + conference_marker.size(), markers.number_size));
  }
  // The digits moved up so that the last one is the third byte.
  static_assert(conference_field_width == 3);
  const std::uint32_t places = digits << (8 * (conference_field_width - markers.number_size));
  const std::uint32_t value =
      ((places & 0xFF) * 10 + (places >> 8 & 0xFF)) * 10 + (places >> 16 & 0xFF);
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
