#include "work_record.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "config/config_tables.h"
#include "text/ascii.h"
#include "text/numeric_value.h"

namespace korvanix {

namespace {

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

}  // namespace

std::optional<ConferenceIndex> general_conference_index(std::string_view field) {
  const double value = numeric_value(field);
  const auto index = table_index(value, 0, highest_conference_number);
  if (!index) return std::nullopt;
  return ConferenceIndex{*index, value == *index};
}

std::string work_record_line(std::string_view line, const UploadMarkers& markers) {
  const std::size_t size = work_record_size(markers);
  std::string record(size + work_record_scratch, '\0');
  write_work_record_line(line, markers, record.data());
  record.resize(size);
  return record;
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

}  // namespace korvanix
