#include "upload_model.h"

#include <algorithm>
#include <array>

#include "support/sort_key_model.h"
#include "text/ascii.h"
#include "text/numeric_value.h"
#include "work_record.h"

namespace korvanix {

std::optional<WorkRecord> parse_upload_line(std::string_view text) {
  const std::string line(text);
  const std::size_t marker = line.find(" up ");
  const std::size_t conference = line.find("conf:");
  if (marker == std::string::npos || conference == std::string::npos) return std::nullopt;
  if (marker < 20 || conference < marker + 5) return std::nullopt;
  const std::size_t number_start = conference + 5;
  const std::size_t blank = line.find(' ', number_start);
  const std::string number =
      line.substr(number_start, blank == std::string::npos ? std::string::npos : blank - number_start);
  if (number.size() > 3) return std::nullopt;
  WorkRecord record;
  record.conference_field = number + std::string(3 - number.size(), ' ');
  for (const std::size_t column : {3, 6, 9, 12, 15}) record.stamp += line.substr(column - 1, 2);
  record.uploader_name = line.substr(20, std::min<std::size_t>(marker - 20, 21));
  record.file_name = line.substr(marker + 4, conference - marker - 5);
  return record;
}

std::string work_record_line(const WorkRecord& record) {
  return record.conference_field + record.stamp + record.uploader_name + '\xFF' +
         record.file_name;
}

namespace {

// The line with the margin that a line from the reader has after it.
std::string with_margin(std::string_view line) {
  std::string scanned(line);
  scanned.append(line_scan_margin, '\0');
  return scanned;
}

}  // namespace

std::optional<UploadMarkers> find_upload_markers(std::string_view line) {
  const std::string scanned = with_margin(line);
  UploadLineScan scan;
  const char* const end = scanned.data() + line.size();
  if (scan(scanned.data(), end) != end) return std::nullopt;
  return scan.markers();
}

std::optional<std::string> written_record_line(std::string_view line) {
  const auto markers = find_upload_markers(line);
  if (!markers) return std::nullopt;
  const std::string scanned = with_margin(line);
  std::string record(work_record_size(*markers) + work_record_scratch, '\0');
  write_work_record_line(std::string_view(scanned.data(), line.size()), *markers, record.data());
  record.resize(work_record_size(*markers));
  return record;
}

ChartEntry expected_chart_entry(std::string_view record_line) {
  const std::string record(record_line);
  const auto at = [&record](std::size_t index) {
    return index < record.size() ? record.substr(index, 2) : std::string();
  };
  ChartEntry entry;
  entry.date_text = at(7) + "-" + at(5) + "-" + at(3);
  entry.time_text = at(9) + ":" + at(11);
  const std::string rest = record.size() > 13 ? record.substr(13) : std::string();
  const std::size_t separator = rest.find('\xFF');
  entry.uploader_name = rest.substr(0, separator);
  if (separator != std::string::npos) entry.file_name = rest.substr(separator + 1);
  const std::string padded = "000" + std::string(trim_blanks(columns(record, 1, 3)));
  entry.conference_number_text = padded.substr(padded.size() - 3);
  return entry;
}

namespace {

// Whether the list `list_number` takes `record`, read with the general number reader.
bool takes(int list_number, std::string_view record, const ConferenceNameTable& table) {
  const double value = numeric_value(columns(record, 1, 3));
  const auto index = table_index(value, 0, highest_conference_number);
  if (!index || table[static_cast<std::size_t>(*index)].empty()) return false;
  return list_number == main_list_number || value == list_number;
}

}  // namespace

ChartEntries expected_entries(int list_number, const std::vector<std::string>& records,
                              const ConferenceNameTable& table) {
  std::array<std::string, chart_rows> slots;
  slots.fill(std::string(filler_record));
  std::size_t position = 0;
  for (const std::string& record : records) {
    if (!takes(list_number, record, table)) continue;
    slots[position] = record;
    position = (position + 1) % slots.size();
  }
  const auto key = [](const std::string& record) {
    return expected_sort_key(columns(record, 4, 10));
  };
  std::stable_sort(slots.begin(), slots.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) > key(b); });
  ChartEntries entries;
  for (std::size_t row = 0; row < slots.size(); ++row) {
    entries[row] = expected_chart_entry(slots[row]);
  }
  return entries;
}

}  // namespace korvanix
