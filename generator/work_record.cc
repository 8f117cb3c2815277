#include "work_record.h"

#include "ascii.h"
#include "numeric_value.h"

namespace korvanix {

namespace {

constexpr std::string_view upload_marker = " up ";
constexpr std::string_view conference_marker = "conf:";
constexpr std::size_t uploader_name_column = 21;

std::size_t column_of(std::size_t index) { return index + 1; }

}  // namespace

std::optional<UploadFields> find_upload_fields(std::string_view line) {
  const std::size_t marker_index = line.find(upload_marker);
  if (marker_index == std::string_view::npos) return std::nullopt;
  const std::size_t marker = column_of(marker_index);
  const std::size_t conference_index = line.find(conference_marker);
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
  out += fields.conference_number;
  out.append(conference_field_width - fields.conference_number.size(), ' ');
  for (const std::string_view piece : fields.stamp_pieces) out += piece;
  out += fields.uploader_name;
  out += work_record_separator;
  out += fields.file_name;
}

std::string work_record_line(const WorkRecord& record) {
  return record.conference_field + record.stamp + record.uploader_name + work_record_separator +
         record.file_name;
}

double record_sort_key(std::string_view record_line) {
  return numeric_value(columns(record_line, conference_field_width + 1, stamp_width));
}

}  // namespace korvanix
