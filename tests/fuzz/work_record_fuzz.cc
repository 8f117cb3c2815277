// Work records of any bytes, through the selection into chart entries. The first line names the
// conferences (each of its bytes names conference byte mod 201); every later line is a record.
// The one-pass rings of all lists must give what the selection gives list by list with the
// general number reader: the last ten records taken, newest first (the years 00-79 after 1999),
// equal keys in slot order, fillers behind. Every record splits into its five texts.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "fuzz_check.h"
#include "numeric_value.h"
#include "run.h"
#include "select.h"
#include "sort_key_model.h"
#include "text_file.h"
#include "work_record.h"

namespace {

using korvanix::ChartEntries;
using korvanix::ConferenceNameTable;

void check_split(std::string_view record) {
  const korvanix::ChartEntry entry = korvanix::split_chart_entry(record);
  FUZZ_CHECK(entry.conference_number_text.size() == 3);
  const std::string padded =
      "000" + std::string(korvanix::trim_blanks(korvanix::columns(record, 1, 3)));
  FUZZ_CHECK(entry.conference_number_text == padded.substr(padded.size() - 3));
  if (record.size() < 14) return;
  FUZZ_CHECK(entry.date_text == std::string(record.substr(7, 2)) + "-" +
                                    std::string(record.substr(5, 2)) + "-" +
                                    std::string(record.substr(3, 2)));
  FUZZ_CHECK(entry.time_text ==
             std::string(record.substr(9, 2)) + ":" + std::string(record.substr(11, 2)));
  FUZZ_CHECK(entry.uploader_name.find('\xFF') == std::string::npos);
  if (record.substr(13).find('\xFF') == std::string_view::npos) {
    FUZZ_CHECK(entry.uploader_name == record.substr(13) && entry.file_name.empty());
  } else {
    FUZZ_CHECK(entry.uploader_name + '\xFF' + entry.file_name == record.substr(13));
  }
}

// Whether the list `list_number` takes `record`, read with the general number reader.
bool takes(int list_number, std::string_view record, const ConferenceNameTable& table) {
  const double value = korvanix::numeric_value(korvanix::columns(record, 1, 3));
  const auto index = korvanix::table_index(value, 0, korvanix::highest_conference_number);
  if (!index || table[static_cast<std::size_t>(*index)].empty()) return false;
  return list_number == korvanix::main_list_number || value == list_number;
}

ChartEntries expected_entries(int list_number, const std::vector<std::string>& records,
                              const ConferenceNameTable& table) {
  std::array<std::string, korvanix::chart_rows> slots;
  slots.fill(std::string(korvanix::filler_record));
  std::size_t position = 0;
  for (const std::string& record : records) {
    if (!takes(list_number, record, table)) continue;
    slots[position] = record;
    position = (position + 1) % slots.size();
  }
  const auto key = [](const std::string& record) {
    return expected_sort_key(korvanix::columns(record, 4, 10));
  };
  std::stable_sort(slots.begin(), slots.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) > key(b); });
  ChartEntries entries;
  for (std::size_t row = 0; row < slots.size(); ++row) {
    entries[row] = korvanix::split_chart_entry(slots[row]);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::vector<std::string> lines =
      korvanix::split_text_lines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (lines.empty()) return 0;
  korvanix::GeneratorConfig config;
  config.list_mode = 3;
  for (const char byte : lines.front()) {
    const auto number = static_cast<unsigned char>(byte) % 201;
    config.conference_name_table[number] = "Named";
    config.conference_name_table[0] = "No Conference";
  }
  lines.erase(lines.begin());

  for (const std::string& record : lines) {
    check_split(record);
    FUZZ_CHECK(korvanix::record_sort_key(record) ==
               expected_sort_key(korvanix::columns(record, 4, 10)));
    FUZZ_CHECK(korvanix::record_conference_value(record) ==
               korvanix::numeric_value(korvanix::columns(record, 1, 3)));
  }
  const std::vector<int> list_numbers = korvanix::lists_to_make(config);
  korvanix::LatestUploads latest(list_numbers, config.conference_name_table);
  for (const std::string& record : lines) latest.take(record);
  for (const int list_number : list_numbers) {
    FUZZ_CHECK(latest.chart_entries(list_number) ==
               expected_entries(list_number, lines, config.conference_name_table));
  }
  return 0;
}
