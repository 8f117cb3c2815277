#pragma once
// The ten latest uploads of each list: one pass over the work records fills a ring of ten slots
// per list, and each list's slots are then put newest first and split into chart entries. The
// run makes that pass while collection writes the work file, the slots viewing the records in
// the work file's buffer until it is written out (work_file_rings.h).

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The rings of the lists being made. A record goes to the main list when its conference has a
// name, and to the single list of that conference when its value is exactly that list's number.
// Each slot views its record: in the work file's buffer, for the records WorkFileRings puts
// there, or in the slot's own copy, which lives on the heap, so that moving the rings leaves the
// views where they were. They cannot be copied.
class LatestUploads {
 public:
  LatestUploads(const std::vector<int>& list_numbers, const ConferenceNameTable& table);
  LatestUploads(LatestUploads&&) = default;
  LatestUploads& operator=(LatestUploads&&) = default;

  // Takes a copy of the record, however long.
  void take(std::string_view record_line);
  // Takes a copy of the record, which starts at `offset` in the work file: of a record longer
  // than longest_kept_record only the fields that order it, and its place.
  void take(std::string_view record_line, std::uint64_t offset);

  // The ten chart entries of a list being made, newest first, fillers last. Equal stamps keep
  // their slot order. The records kept by their place are read through `work_file`.
  ChartEntries chart_entries(int list_number, const WorkFileReader& work_file = {}) const;

 private:
  friend class WorkFileRings;
  struct Ring;
  // The rings a record goes to: the main list's and its conference's, nullptr where none.
  struct RingsOfRecord {
    Ring* main;
    Ring* single;
  };
  RingsOfRecord rings_of(std::optional<ConferenceIndex> conference) const {
    if (!conference) return {nullptr, nullptr};
    const RingsOfRecord rings = rings_of_index_[static_cast<std::size_t>(conference->index)];
    return conference->exact ? rings : RingsOfRecord{rings.main, nullptr};
  }
  // Takes the record, whose conference index (record_conference_index) its writer already
  // knows, without copying it: the slot views it where it stands in the work file's buffer,
  // until keep_records. Inline, for the collection loop.
  [[gnu::always_inline]] void take_in_place(std::string_view record_line,
                                            std::optional<ConferenceIndex> conference) {
    const RingsOfRecord rings = rings_of(conference);
    if (rings.main != nullptr) rings.main->records[rings.main->next_slot()] = record_line;
    if (rings.single != nullptr) rings.single->records[rings.single->next_slot()] = record_line;
  }
  // Copies what the slots still view of the `size` bytes of the work file's buffer at `buffer`,
  // whose first byte is at `buffer_offset` in the work file: of a record longer than
  // longest_kept_record only the fields that order it, and its place.
  void keep_records(const char* buffer, std::size_t size, std::uint64_t buffer_offset);

  // A long record's place in the work file; its slot keeps only the fields that order it. A size
  // of 0 means the slot holds the whole record.
  struct Place {
    std::uint64_t offset = 0;
    std::size_t size = 0;
  };
  // A slot's own copy of its record: a short one, as nearly every one is, in the slot itself, so
  // copying it is one copy into memory the ring already holds; a longer one in a string.
  class SlotRecord {
   public:
    void assign(std::string_view record) {
      size_ = record.size();
      if (size_ <= inline_room) {
        std::memcpy(inline_.data(), record.data(), size_);
      } else {
        overflow_.assign(record);
      }
    }
    std::string_view view() const {
      return size_ <= inline_room ? std::string_view(inline_.data(), size_) : overflow_;
    }

   private:
    static constexpr std::size_t inline_room = 112;
    std::array<char, inline_room> inline_{};
    std::size_t size_ = 0;
    std::string overflow_;
  };
  // A ring's views and where its next record goes, apart from the copies, so that those of all
  // rings stay in the cache.
  struct Ring {
    std::array<std::string_view, chart_rows> records;
    std::size_t position = 0;
    // The slot that takes the next record; moves the ring on.
    std::size_t next_slot() {
      const std::size_t slot = position;
      position = position + 1 == chart_rows ? 0 : position + 1;
      return slot;
    }
  };
  using Kept = std::array<SlotRecord, chart_rows>;
  using Places = std::array<Place, chart_rows>;
  // Gives the slot of `ring` at `slot` its own copy of `record`, the first bytes of a long one
  // with its place when it has one.
  void keep(std::size_t ring, std::size_t slot, std::string_view record,
            std::optional<std::uint64_t> offset);
  void copy_into_rings(std::string_view record_line, std::optional<std::uint64_t> offset);

  std::vector<Ring> rings_;
  std::vector<Kept> kept_;
  std::vector<Places> places_;
  std::array<int, highest_conference_number + 1> ring_of_list_{};
  // Of each conference index, the rings its records go to when their value is exactly the index.
  std::array<RingsOfRecord, highest_conference_number + 1> rings_of_index_{};
};

}  // namespace korvanix
