#include "select.h"

#include <utility>

#include "text/ascii.h"
#include "text/numeric_value.h"
#include "work_record.h"

namespace korvanix {

namespace {

constexpr std::size_t record_name_column = conference_field_width + stamp_width + 1;

std::string date_text_of(std::string_view record) {
  return std::string(columns(record, 8, 2)) + "-" + std::string(columns(record, 6, 2)) + "-" +
         std::string(columns(record, 4, 2));
}

std::string time_text_of(std::string_view record) {
  return std::string(columns(record, 10, 2)) + ":" + std::string(columns(record, 12, 2));
}

std::string conference_number_text_of(std::string_view record) {
  const std::string padded =
      "000" + std::string(trim_blanks(columns(record, 1, conference_field_width)));
  return padded.substr(padded.size() - 3);
}

}  // namespace

ChartEntry split_chart_entry(std::string_view record_line) {
  ChartEntry entry;
  entry.date_text = date_text_of(record_line);
  entry.time_text = time_text_of(record_line);
  const std::string_view after_stamp = columns(record_line, record_name_column);
  const std::size_t separator = after_stamp.find(work_record_separator);
  entry.uploader_name = std::string(after_stamp.substr(0, separator));
  if (separator != std::string_view::npos) entry.file_name = after_stamp.substr(separator + 1);
  entry.conference_number_text = conference_number_text_of(record_line);
  return entry;
}

const std::string& conference_name_of(double conference_value, const ConferenceNameTable& table) {
  static const std::string no_name;
  const auto index = table_index(conference_value, 0, highest_conference_number);
  return index ? table[static_cast<std::size_t>(*index)] : no_name;
}

// A pass exchanges neighbours only where the key before is smaller, so equal keys never change
// places.
std::array<std::size_t, chart_rows> newest_first(
    const std::array<std::string_view, chart_rows>& records) {
  std::array<double, chart_rows> keys{};
  std::array<std::size_t, chart_rows> slots{};
  for (std::size_t slot = 0; slot < chart_rows; ++slot) {
    keys[slot] = record_sort_key(records[slot]);
    slots[slot] = slot;
  }
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (std::size_t position = 1; position < chart_rows; ++position) {
      if (keys[position - 1] < keys[position]) {
        std::swap(keys[position - 1], keys[position]);
        std::swap(slots[position - 1], slots[position]);
        exchanged = true;
      }
    }
  }
  return slots;
}

}  // namespace korvanix
