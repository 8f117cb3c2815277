#include "work_record.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "ascii.h"
#include "byte_block.h"
#include "config_tables.h"
#include "numeric_value.h"

namespace korvanix {

namespace {

constexpr std::string_view upload_marker = " up ";
constexpr std::string_view conference_marker = "conf:";
constexpr std::size_t uploader_name_column = 21;

inline std::size_t column_of(std::size_t index) { return index + 1; }

// Whether `text` stands in `line` `anchor` bytes before index `at`.
inline bool text_before(std::string_view line, std::size_t at, std::size_t anchor,
                        std::string_view text) {
  return at >= anchor && line.substr(at - anchor, text.size()) == text;
}

// Whether the conference number after the "conf:" at `conference` ends within a field's width:
// at the first blank after it or at the line end. A longer number breaks the layout.
inline bool plain_conference_number(std::string_view line, std::size_t conference) {
  const std::string_view room =
      line.substr(conference + conference_marker.size(), conference_field_width + 1);
  if (room.size() <= conference_field_width) return true;
  for (const char c : room) {
    if (c == ' ') return true;
  }
  return false;
}

// The markers of `line` when it is an upload line of the layout: the start of the first " up "
// and of the first "conf:", when both are there, the first "conf:" starts at least 5 columns
// after the first " up " and the conference number is short enough; nullopt otherwise. One pass
// finds both by their rarest bytes, the "p" and the "f", a block of bytes at a time: a "conf:"
// found before any " up " starts before it too, so the line is not an upload line of the layout.
inline std::optional<UploadMarkers> find_markers(std::string_view line) {
  constexpr std::size_t upload_anchor = 2;      // the "p" of " up "
  constexpr std::size_t conference_anchor = 3;  // the "f" of "conf:"
  // " up " at column 21 at the earliest and "conf:" 5 columns later need 30 bytes.
  constexpr std::size_t shortest_upload_line = 30;
  static_assert(shortest_upload_line >= ByteBlock::size);
  if (line.size() < shortest_upload_line) return std::nullopt;
  const char* const begin = line.data();
  std::optional<std::size_t> upload;
  for (std::size_t base = 0; base < line.size(); base += ByteBlock::size) {
    // The last block ends with the line; the bytes it shares with the one before are dropped.
    const std::size_t start = std::min(base, line.size() - ByteBlock::size);
    const ByteBlock block(begin + start);
    std::uint32_t candidates = block.equal('f');
    if (!upload) candidates |= block.equal('p');
    candidates &= ~0u << (base - start);
    while (candidates != 0) {
      const std::size_t at = start + static_cast<std::size_t>(std::countr_zero(candidates));
      candidates &= candidates - 1;
      if (begin[at] == 'f') {
        if (!text_before(line, at, conference_anchor, conference_marker)) continue;
        const std::size_t conference = at - conference_anchor;
        if (!upload || conference < *upload + 5 || !plain_conference_number(line, conference)) {
          return std::nullopt;
        }
        return UploadMarkers{*upload, conference};
      }
      if (!upload && text_before(line, at, upload_anchor, upload_marker)) {
        upload = at - upload_anchor;
        if (column_of(*upload) < uploader_name_column) return std::nullopt;
        candidates &= block.equal('f');
      }
    }
  }
  return std::nullopt;
}

double fast_numeric_value(std::string_view text) {
  const auto plain = digits_and_blanks_value(text);
  return plain ? static_cast<double>(*plain) : numeric_value(text);
}

// The key of a stamp of 2000-2079 is this much larger than its numeric value, which is below
// 10^10 for every stamp of ten digits, so it comes after every stamp of 1980-1999.
constexpr double later_century = 1e10;

inline bool in_later_century(unsigned year, unsigned month) {
  return year <= 79 && month >= 1 && month <= 12;
}

// Whether the year of `stamp` is the digits 00-79 and its month the digits 01-12.
bool in_later_century(std::string_view stamp) {
  if (stamp.size() < 4) return false;
  const auto digit = [stamp](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(stamp[at]) - '0');
  };
  for (std::size_t at = 0; at < 4; ++at) {
    if (digit(at) > 9) return false;
  }
  return in_later_century(digit(0) * 10 + digit(1), digit(2) * 10 + digit(3));
}

// The places of the parts of an upload line, from its markers. The layout makes the line at
// least 24 characters long, so the stamp pieces and the name are always there.
constexpr std::size_t stamp_indexes[5] = {2, 5, 8, 11, 14};
constexpr std::size_t name_index = uploader_name_column - 1;

inline std::size_t number_index_of(const UploadMarkers& markers) {
  return markers.conference + conference_marker.size();
}

inline std::size_t number_size_of(std::string_view line, const UploadMarkers& markers) {
  const std::string_view room = line.substr(number_index_of(markers), conference_field_width);
  std::size_t size = 0;
  while (size < room.size() && room[size] != ' ') ++size;
  return size;
}


inline std::size_t file_index_of(const UploadMarkers& markers) {
  return markers.upload + upload_marker.size();
}


}  // namespace

std::optional<UploadMarkers> find_upload_markers(std::string_view line) {
  return find_markers(line);
}

std::optional<ConferenceIndex> general_conference_index(std::string_view field) {
  const double value = numeric_value(field);
  const auto index = table_index(value, 0, highest_conference_number);
  if (!index) return std::nullopt;
  return ConferenceIndex{*index, value == *index};
}

double stamp_sort_key(std::string_view stamp) {
  const double value = fast_numeric_value(stamp);
  return in_later_century(stamp) ? value + later_century : value;
}

double record_sort_key(std::string_view record_line) {
  return stamp_sort_key(columns(record_line, conference_field_width + 1, stamp_width));
}

double upload_sort_key(std::string_view line, const UploadMarkers&) {
  // A stamp of ten digits, as nearly every one is, is read in one pass without a branch per
  // digit; any other is gathered and read as a record's stamp is.
  std::uint64_t digits_value = 0;
  bool all_digits = true;
  for (const std::size_t index : stamp_indexes) {
    const auto tens = static_cast<unsigned>(static_cast<unsigned char>(line[index]) - '0');
    const auto ones = static_cast<unsigned>(static_cast<unsigned char>(line[index + 1]) - '0');
    all_digits &= tens < 10 && ones < 10;
    digits_value = digits_value * 100 + tens * 10 + ones;
  }
  if (all_digits) {
    const auto year = static_cast<unsigned>(digits_value / 100'000'000);
    const auto month = static_cast<unsigned>(digits_value / 1'000'000 % 100);
    return static_cast<double>(digits_value) + (in_later_century(year, month) ? later_century : 0);
  }
  char stamp[stamp_width];
  for (int piece = 0; piece < 5; ++piece) {
    std::memcpy(stamp + 2 * piece, line.data() + stamp_indexes[piece], 2);
  }
  return stamp_sort_key(std::string_view(stamp, stamp_width));
}

void write_work_record_line(std::string_view line, const UploadMarkers& markers, char* out) {
  const char* const at = line.data();
  const std::size_t number_size = number_size_of(line, markers);
  for (std::size_t digit = 0; digit < conference_field_width; ++digit) {
    out[digit] = digit < number_size ? at[number_index_of(markers) + digit] : ' ';
  }
  out += conference_field_width;
  for (const std::size_t index : stamp_indexes) {
    std::memcpy(out, at + index, 2);
    out += 2;
  }
  const std::size_t name_size = uploader_name_size(markers);
  copy_bytes(out, at + name_index, name_size);
  out += name_size;
  *out++ = work_record_separator;
  copy_bytes(out, at + file_index_of(markers), file_name_size(markers));
}

}  // namespace korvanix
