#pragma once
// The ten latest uploads of each list as a chart shows them: the records of a list's ring of ten
// slots (work_file_rings.h) put newest first and split into chart entries.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/config_tables.h"
#include "work_record.h"

namespace korvanix {

inline constexpr int chart_rows = 10;
inline constexpr int main_list_number = 0;

// The record that stands in a slot no upload reached.
inline constexpr std::string_view filler_record =
    "0000000000000IT'S A ZaNtO TOOL!\xFF"
    "DON'T PANiC";

// The five texts of one chart row.
struct ChartEntry {
  std::string date_text;  // day-month-year, 8 characters
  std::string time_text;  // hour:minute, 5 characters
  std::string uploader_name;
  std::string file_name;
  std::string conference_number_text;  // 3 characters, zero-filled

  bool operator==(const ChartEntry&) const = default;
};

using ChartEntries = std::array<ChartEntry, chart_rows>;

// The chart entry of one work record line. The uploader name runs from column 14 to the first
// 0xFF after it, the file name is everything after that 0xFF.
ChartEntry split_chart_entry(std::string_view record_line);

// The conference name table's entry for a conference value, the value rounded to the nearest
// whole number (a half to the even one); empty outside 0 to 200.
const std::string& conference_name_of(double conference_value, const ConferenceNameTable& table);

// A record longer than this is kept by the lists as its place in the work file and read from
// there for its chart, so the lists' memory stays small however long the uploads' names are.
inline constexpr std::size_t longest_kept_record = 1024;

// The `size` bytes of the work file from `offset` on.
using WorkFileReader = std::function<std::string(std::uint64_t offset, std::size_t size)>;

// The slots of a ring's records, largest sort key first; equal keys keep their slot order.
std::array<std::size_t, chart_rows> newest_first(
    const std::array<std::string_view, chart_rows>& records);

}  // namespace korvanix
