#include "work_record.h"

#include <cstdint>
#include <cstring>

#include "ascii.h"
#include "config_file.h"
#include "numeric_value.h"

namespace korvanix {

namespace {

constexpr std::string_view upload_marker = " up ";
constexpr std::string_view conference_marker = "conf:";
constexpr std::size_t uploader_name_column = 21;

std::size_t column_of(std::size_t index) { return index + 1; }

// The first occurrence of `text` in `line`. The C library's byte search finds the candidates by
// the byte at `anchor`, one that seldom stands in a log line, so few of them need comparing.
std::size_t find_text(std::string_view line, std::string_view text, std::size_t anchor) {
  std::size_t from = anchor;
  while (from < line.size()) {
    const void* found = std::memchr(line.data() + from, text[anchor], line.size() - from);
    if (found == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - line.data());
    const std::size_t start = at - anchor;
    if (line.substr(start, text.size()) == text) return start;
    from = at + 1;
  }
  return std::string_view::npos;
}

// The numeric value of a text of digits and blanks, which skips the blanks; nullopt for any
// other text.
std::optional<double> plain_digits_value(std::string_view text) {
  std::uint64_t value = 0;
  bool plain = text.size() <= 15;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    plain &= digit < 10 || c == ' ';
    value = digit < 10 ? value * 10 + digit : value;
  }
  if (!plain) return std::nullopt;
  return static_cast<double>(value);
}

double fast_numeric_value(std::string_view text) {
  const auto plain = plain_digits_value(text);
  return plain ? *plain : numeric_value(text);
}

}  // namespace

std::optional<UploadFields> find_upload_fields(std::string_view line) {
  const std::size_t marker_index = find_text(line, upload_marker, 2);
  if (marker_index == std::string_view::npos) return std::nullopt;
  const std::size_t marker = column_of(marker_index);
  const std::size_t conference_index = find_text(line, conference_marker, 0);
  if (conference_index == std::string_view::npos) return std::nullopt;
  const std::size_t conference = column_of(conference_index);
  if (marker < uploader_name_column || conference < marker + 5) return std::nullopt;

  const std::size_t number_index = conference_index + conference_marker.size();
  const std::size_t blank_index = line.find(' ', number_index);
  const std::string_view number = line.substr(number_index, blank_index - number_index);
  if (number.size() > conference_field_width) return std::nullopt;

  UploadFields fields;
  fields.conference_number = number;
  const std::size_t stamp_columns[5] = {3, 6, 9, 12, 15};
  for (int piece = 0; piece < 5; ++piece) {
    fields.stamp_pieces[piece] = columns(line, stamp_columns[piece], 2);
  }
  fields.uploader_name = columns(line, uploader_name_column,
                                 std::min(marker - uploader_name_column, uploader_name_limit));
  fields.file_name = columns(line, marker + upload_marker.size(), conference - marker - 5);
  return fields;
}

std::optional<WorkRecord> parse_upload_line(std::string_view line) {
  const auto fields = find_upload_fields(line);
  if (!fields) return std::nullopt;
  WorkRecord record;
  record.conference_field = std::string(fields->conference_number);
  record.conference_field.resize(conference_field_width, ' ');
  for (const std::string_view piece : fields->stamp_pieces) record.stamp += piece;
  record.uploader_name = std::string(fields->uploader_name);
  record.file_name = std::string(fields->file_name);
  return record;
}

void append_work_record_line(const UploadFields& fields, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + conference_field_width + stamp_width + fields.uploader_name.size() + 1 +
                 fields.file_name.size(),
             ' ');
  char* at = out.data() + start;
  fields.conference_number.copy(at, conference_field_width);
  at += conference_field_width;
  for (const std::string_view piece : fields.stamp_pieces) at += piece.copy(at, 2);
  at += fields.uploader_name.copy(at, fields.uploader_name.size());
  *at++ = work_record_separator;
  fields.file_name.copy(at, fields.file_name.size());
}

std::string work_record_line(const WorkRecord& record) {
  return record.conference_field + record.stamp + record.uploader_name + work_record_separator +
         record.file_name;
}

double record_conference_value(std::string_view record_line) {
  return fast_numeric_value(columns(record_line, 1, conference_field_width));
}

std::optional<ConferenceIndex> record_conference_index(std::string_view record_line) {
  const std::string_view field = columns(record_line, 1, conference_field_width);
  if (const auto plain = plain_digits_value(field)) {
    if (*plain > highest_conference_number) return std::nullopt;
    return ConferenceIndex{static_cast<int>(*plain), true};
  }
  const double value = numeric_value(field);
  const auto index = table_index(value, 0, highest_conference_number);
  if (!index) return std::nullopt;
  return ConferenceIndex{*index, value == *index};
}

double record_sort_key(std::string_view record_line) {
  return fast_numeric_value(columns(record_line, conference_field_width + 1, stamp_width));
}

}  // namespace korvanix
