#pragma once
// The ten latest uploads of each list: one pass over the work records fills a ring of ten slots
// per list, and each list's slots are then put newest first and split into chart entries.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config_file.h"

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
using ConferenceNameTable = decltype(ConfigTables::conference_name_table);

// The chart entry of one work record line. The uploader name runs from column 14 to the first
// 0xFF after it, the file name is everything after that 0xFF.
ChartEntry split_chart_entry(std::string_view record_line);

// The conference name table's entry for a conference value, the value rounded to the nearest
// whole number (a half to the even one); empty outside 0 to 200.
const std::string& conference_name_of(double conference_value, const ConferenceNameTable& table);

// The rings of the lists being made. A record goes to the main list when its conference has a
// name, and to the single list of that conference when its value is exactly that list's number.
class LatestUploads {
 public:
  LatestUploads(const std::vector<int>& list_numbers, const ConferenceNameTable& table);

  void take(std::string_view record_line);

  // The ten chart entries of a list being made, newest first, fillers last. Equal stamps keep
  // their slot order.
  ChartEntries chart_entries(int list_number) const;

 private:
  // A slot keeps a short record, as nearly all are, in place, so taking one costs a copy and
  // no allocation; a longer one goes to a string of its own.
  class Slot {
   public:
    void assign(std::string_view record_line);
    std::string_view record_line() const {
      return long_record_.empty() ? std::string_view(short_record_.data(), size_) : long_record_;
    }

   private:
    static constexpr std::size_t short_record_limit = 64;
    std::array<char, short_record_limit> short_record_{};
    std::size_t size_ = 0;
    std::string long_record_;
  };
  struct Ring {
    std::array<Slot, chart_rows> slots;
    int position = 0;
  };
  void put(Ring& ring, std::string_view record_line);

  const ConferenceNameTable& table_;
  std::array<int, highest_conference_number + 1> ring_of_list_{};
  std::vector<Ring> rings_;
};

// Reads the work file host_directory + "korvanix.tmp" once and gives the rings of every list in
// `list_numbers`.
LatestUploads select_latest(std::string_view host_directory, const std::vector<int>& list_numbers,
                            const ConferenceNameTable& table);

}  // namespace korvanix
