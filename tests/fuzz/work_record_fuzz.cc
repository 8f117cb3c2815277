// Work records of any bytes, through the selection into chart entries. The first line names the
// conferences (each of its bytes names conference byte mod 201); every later line is a record.
// The one-pass rings of all lists must give what the selection gives list by list with the
// general number reader: the last ten records taken, newest first (the years 00-79 after 1999),
// equal keys in slot order, fillers behind. Every record splits into its five texts.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "run.h"
#include "select.h"
#include "support/hand_fed_rings.h"
#include "support/sort_key_model.h"
#include "support/upload_model.h"
#include "text/ascii.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"
#include "work_record.h"

namespace {

void check_split(std::string_view record) {
  const korvanix::ChartEntry entry = korvanix::split_chart_entry(record);
  FUZZ_CHECK(entry == korvanix::expected_chart_entry(record));
  FUZZ_CHECK(entry.conference_number_text.size() == 3);
  FUZZ_CHECK(entry.uploader_name.find('\xFF') == std::string::npos);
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
    const std::string_view field = korvanix::columns(record, 1, 3);
    if (const auto plain = korvanix::digits_and_blanks_value(field)) {
      FUZZ_CHECK(static_cast<double>(*plain) == korvanix::numeric_value(field));
    }
  }
  const std::vector<int> list_numbers = korvanix::lists_to_make(config);
  korvanix::HandFedRings latest(list_numbers, config.conference_name_table);
  for (const std::string& record : lines) latest.take(record);
  for (const int list_number : list_numbers) {
    FUZZ_CHECK(latest.chart_entries(list_number) ==
               korvanix::expected_entries(list_number, lines, config.conference_name_table));
  }
  return 0;
}
