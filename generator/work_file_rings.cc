/*
 * Sets up the rings of latest uploads, turns their views into copies and reads charts from them.
 * Building the rings fills each slot with the filler record and works out, for each named
 * conference index, which rings take its records. Slots that view the work file's buffer must be
 * copied before those bytes move or go, so closing copies first and only then closes the file and
 * hands the rings on. Charts order the slots' records, then fetch from the work file those kept
 * only by their place.
 */
#include "work_file_rings.h"

#include <utility>

namespace korvanix {

namespace rings_detail {

namespace {

// 3 + 10 = 13 bytes, enough for record_sort_key, which reads columns 4 to 13.
constexpr std::size_t ordering_fields = conference_field_width + stamp_width;

// The C library's memcpy, called: it copies a record of a few dozen bytes in a few moves, where the
// compiler, knowing the size to be at most a slot's room, would copy it with a string instruction
// that is slow to start (the check, which copies every record, takes a tenth longer so).
[[gnu::noinline]] void copy_bytes(char* to, const char* from, std::size_t size) {
  std::memcpy(to, from, size);
}

}  // namespace

void Slot::copy(std::string_view record, std::optional<std::uint64_t> place) {
  const bool kept_by_place = place && record.size() > longest_kept_record;
  // Set on every copy, so that a place left by an earlier record never stays with a new one.
  place_ = kept_by_place ? Place{*place, record.size()} : Place{};
  const std::string_view kept = kept_by_place ? record.substr(0, ordering_fields) : record;
  // A kept text of 112 bytes still goes into inline_; one of 113 goes to overflow_.
  if (kept.size() <= inline_room) {
    copy_bytes(inline_.data(), kept.data(), kept.size());
    record_ = std::string_view(inline_.data(), kept.size());
  } else {
    overflow_.assign(kept);
    record_ = overflow_;
  }
}

Rings::Rings(const std::vector<int>& list_numbers, const ConferenceNameTable& table)
    : rings_(list_numbers.size()) {
  ring_of_list_.fill(-1);
  for (std::size_t ring = 0; ring < list_numbers.size(); ++ring) {
    // A list number outside 0 to highest_conference_number makes at() throw; of a number given
    // twice, the later ring is the one found.
    ring_of_list_.at(static_cast<std::size_t>(list_numbers[ring])) = static_cast<int>(ring);
    for (Slot& slot : rings_[ring].slots) slot.assign(filler_record, Holding::copy);
  }
  const auto ring_of = [this](std::size_t list_number) {
    const int ring = ring_of_list_[list_number];
    return ring < 0 ? nullptr : &rings_[static_cast<std::size_t>(ring)];
  };
  for (std::size_t index = 0; index < table.size(); ++index) {
    if (table[index].empty()) continue;
    // The main list's own index gets no single ring, or its records would enter the same ring
    // twice.
    rings_of_index_[index] = {ring_of(main_list_number),
                              index == main_list_number ? nullptr : ring_of(index)};
  }
}

void Rings::copy_viewed(std::string_view buffer, std::uint64_t buffer_offset) {
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  for (Ring& ring : rings_) {
    for (Slot& slot : ring.slots) {
      // Compared as addresses: a slot's own copy is in another block of memory.
      const std::uintptr_t into_buffer =
          reinterpret_cast<std::uintptr_t>(slot.record().data()) - start;
      // The subtraction is unsigned, so one comparison checks both ends: with a buffer of 100
      // bytes at 1000, a record at 1040 gives 40 and is copied, while one at 990 wraps to a huge
      // number and is skipped.
      if (into_buffer >= buffer.size()) continue;
      slot.assign(slot.record(), Holding::copy, buffer_offset + into_buffer);
    }
  }
}

ChartEntries Rings::chart_entries(int list_number, const WorkFileReader& work_file) const {
  // The list must be one the rings were built for: any other number in range gives -1, which is no
  // index into rings_.
  const Ring& ring =
      rings_[static_cast<std::size_t>(ring_of_list_.at(static_cast<std::size_t>(list_number)))];
  std::array<std::string_view, chart_rows> records;
  for (std::size_t slot = 0; slot < chart_rows; ++slot) records[slot] = ring.slots[slot].record();
  const std::array<std::size_t, chart_rows> slots = newest_first(records);
  ChartEntries entries;
  for (std::size_t row = 0; row < chart_rows; ++row) {
    const Place& place = ring.slots[slots[row]].place();
    entries[row] = split_chart_entry(place.size == 0 ? records[slots[row]]
                                                     : work_file(place.offset, place.size));
  }
  return entries;
}

}  // namespace rings_detail

WorkFileRings::WorkFileRings(const std::vector<int>& list_numbers, const ConferenceNameTable& table,
                             const platform::Location& path, std::string_view dos_name,
                             std::size_t buffer_size)
    : file_(std::in_place, path, dos_name, buffer_size, WritingBehind::yes),
      rings_(list_numbers, table) {}

WorkFileRings::WorkFileRings(const std::vector<int>& list_numbers, const ConferenceNameTable& table)
    : rings_(list_numbers, table) {}

void WorkFileRings::copy_viewed() {
  const OutputFile::Buffered buffered = file_->buffered();
  rings_.copy_viewed(buffered.bytes, buffered.offset);
}

LatestUploads WorkFileRings::close() {
  if (file_) {
    copy_viewed();
    file_->close();
  }
  return LatestUploads(std::move(rings_));
}

}  // namespace korvanix
