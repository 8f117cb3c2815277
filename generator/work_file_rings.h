#pragma once
// The lists' rings: the ten latest uploads of each list being made, taken in the one pass over the
// upload logs, in the order of the work file. A record goes to the main list's ring when its
// conference has a name, and to the ring of that conference's single list when its value is
// exactly the list's number; each ring gives its next slot to the next record it takes.
//
// How a slot holds its record. A run writes each record into the work file's buffer and the slots
// view it there, without a copy: nearly every record is overwritten in its ring by later ones
// long before the buffer is written out, and so is never copied. Before a record would make the
// buffer write out or move the bytes it holds (OutputFile::extends_in_place), and when the file is
// closed, every slot whose view points into the buffer copies its record. A slot's copy lives in
// the slot itself, or in a string of its own for a longer record, both on the heap with the rings,
// so that moving the rings leaves each view where it points. A copy of a record longer than
// longest_kept_record is only the fields that order it, with the record's place in the work file,
// from which its chart reads it again. The check writes no work file: it gives each record with
// the place of its line in its log, and the slots copy it at once.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_tables.h"
#include "files/output_file.h"
#include "select.h"
#include "text/text_lines.h"
#include "work_record.h"

namespace korvanix {

namespace rings_detail {

// Whether a slot views its record where the record stands or copies it.
enum class Holding : bool { view, copy };

// Where a long record is (its offset and size), which its chart reads it from; a size of 0 for a
// record held whole.
struct Place {
  std::uint64_t offset = 0;
  std::size_t size = 0;
};

// One slot of a ring, holding the record it was last given.
class Slot {
 public:
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Makes the slot hold `record`: viewed where it stands, as long as those bytes stay there, or
  // copied into the slot; a copy of a record longer than longest_kept_record that has a `place`
  // is only the fields that order it, with that place. A view leaves the place as it was, so that
  // the collection loop stores the view alone: a slot's place is read only once it holds a copy.
  [[gnu::always_inline]] void assign(std::string_view record, Holding holding,
                                     std::optional<std::uint64_t> place = std::nullopt) {
    if (holding == Holding::copy) {
      copy(record, place);
      return;
    }
    record_ = record;
  }

  // The record, or the fields that order it when it is kept by its place.
  std::string_view record() const { return record_; }
  // Of a copy, where the record is when it is kept by its place.
  const Place& place() const { return place_; }

 private:
  void copy(std::string_view record, std::optional<std::uint64_t> place);

  // Nearly every record fits here, so copying it is one copy into memory the ring already holds.
  static constexpr std::size_t inline_room = 112;
  std::string_view record_;
  Place place_;
  std::array<char, inline_room> inline_{};
  std::string overflow_;
};

// The rings of the lists being made. Moved, they keep their memory and every view in it; they
// cannot be copied.
class Rings {
 public:
  // One ring for each of `list_numbers`, its slots holding the filler record.
  Rings(const std::vector<int>& list_numbers, const ConferenceNameTable& table);
  Rings(Rings&&) = default;
  Rings& operator=(Rings&&) = default;

  // Gives `record_line`, of conference `conference` (record_conference_index), to the rings that
  // take it, each slot holding it as `holding` says. Inline, for the collection loop.
  [[gnu::always_inline]] void take(std::string_view record_line,
                                   std::optional<ConferenceIndex> conference, Holding holding,
                                   std::optional<std::uint64_t> place = std::nullopt) {
    const RingsOfRecord rings = rings_of(conference);
    if (rings.main != nullptr) rings.main->next_slot().assign(record_line, holding, place);
    if (rings.single != nullptr) rings.single->next_slot().assign(record_line, holding, place);
  }
  // Makes every slot that views a record in `buffer`, whose first byte is at `buffer_offset` in
  // the work file, copy it, with that place.
  void copy_viewed(std::string_view buffer, std::uint64_t buffer_offset);

  // The ten chart entries of a list being made, newest first, fillers last; equal stamps keep
  // their slot order. The records kept by their place are read through `work_file`.
  ChartEntries chart_entries(int list_number, const WorkFileReader& work_file) const;

 private:
  // A ring is never moved (its slots cannot be), so it can point into its own slots.
  struct Ring {
    std::array<Slot, chart_rows> slots;
    Slot* next = slots.data();
    // The slot that takes the next record; moves the ring on.
    Slot& next_slot() {
      Slot& slot = *next;
      next = next + 1 == slots.data() + chart_rows ? slots.data() : next + 1;
      return slot;
    }
  };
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

  std::vector<Ring> rings_;
  std::array<int, highest_conference_number + 1> ring_of_list_{};
  // Of each conference index, the rings its records go to when their value is exactly the index.
  std::array<RingsOfRecord, highest_conference_number + 1> rings_of_index_{};
};

}  // namespace rings_detail

// The ten latest uploads of each list being made, as the rings kept them.
class LatestUploads {
 public:
  explicit LatestUploads(rings_detail::Rings rings) : rings_(std::move(rings)) {}

  // The ten chart entries of a list being made, newest first, fillers last; equal stamps keep
  // their slot order. The records kept by their place are read through `work_file`.
  ChartEntries chart_entries(int list_number, const WorkFileReader& work_file = {}) const {
    return rings_.chart_entries(list_number, work_file);
  }

 private:
  rings_detail::Rings rings_;
};

// The rings of the lists being made, as a run fills them while it writes the work file, or as the
// check fills them without one.
class WorkFileRings {
 public:
  // A run's: makes the work file at `path` anew (OutputFile), which `dos_name` names in reports,
  // with a buffer of `buffer_size` bytes written behind; the rings are those of `list_numbers`
  // (none when there are no lists to make).
  WorkFileRings(const std::vector<int>& list_numbers, const ConferenceNameTable& table,
                const platform::Location& path, std::string_view dos_name,
                std::size_t buffer_size);
  // The check's: no work file; the records are given by take().
  WorkFileRings(const std::vector<int>& list_numbers, const ConferenceNameTable& table);

  // A run's: writes the work record line of an upload line, with its line end, and gives the
  // record to the rings, which view it in the buffer; its conference is read from the line's own
  // number, where the markers put it, never from the record just written. Inline, for the
  // collection loop; the markers are taken by value, as the bytes written could be theirs for all
  // the compiler knows.
  [[gnu::always_inline]] void write(std::string_view upload_line, UploadMarkers markers) {
    const std::size_t size = work_record_size(markers);
    const std::size_t room = size + std::max(line_end.size(), work_record_scratch);
    if (!file_->extends_in_place(room)) [[unlikely]] copy_viewed();
    char* const record = file_->extend(size + line_end.size(), room - size - line_end.size());
    write_work_record_line(upload_line, markers, record);
    std::memcpy(record + size, line_end.data(), line_end.size());
    rings_.take(std::string_view(record, size), upload_conference_index(upload_line, markers),
                rings_detail::Holding::view);
  }

  // The check's: gives the rings a copy of `record_line`, whose line starts at `place` in its log
  // (check_uploads.h: log_place).
  void take(std::string_view record_line, std::uint64_t place) {
    rings_.take(record_line, record_conference_index(record_line), rings_detail::Holding::copy,
                place);
  }

  // Closes the work file, if any, and gives up the rings, each slot then holding its own copy.
  LatestUploads close();

 private:
  void copy_viewed();

  std::optional<OutputFile> file_;  // none for the check; it can be neither copied nor moved
  rings_detail::Rings rings_;
};

}  // namespace korvanix
