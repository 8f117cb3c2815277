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

// The slots of `records`, largest key first; a pass exchanges neighbours only where the key
// before is smaller, so equal keys never change places.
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

LatestUploads::LatestUploads(const std::vector<int>& list_numbers,
                             const ConferenceNameTable& table)
    : rings_(list_numbers.size()), kept_(list_numbers.size()), places_(list_numbers.size()) {
  ring_of_list_.fill(-1);
  for (std::size_t ring = 0; ring < list_numbers.size(); ++ring) {
    ring_of_list_.at(static_cast<std::size_t>(list_numbers[ring])) = static_cast<int>(ring);
    for (std::size_t slot = 0; slot < chart_rows; ++slot) {
      keep(ring, slot, filler_record, std::nullopt);
    }
  }
  const auto ring_of = [this](std::size_t list_number) {
    const int ring = ring_of_list_[list_number];
    return ring < 0 ? nullptr : &rings_[static_cast<std::size_t>(ring)];
  };
  for (std::size_t index = 0; index < table.size(); ++index) {
    if (table[index].empty()) continue;
    rings_of_index_[index] = {ring_of(main_list_number),
                              index == main_list_number ? nullptr : ring_of(index)};
  }
}

namespace {

constexpr std::size_t ordering_fields = conference_field_width + stamp_width;

}  // namespace

void LatestUploads::keep(std::size_t ring, std::size_t slot, std::string_view record,
                         std::optional<std::uint64_t> offset) {
  const bool long_record = offset && record.size() > longest_kept_record;
  kept_[ring][slot].assign(long_record ? record.substr(0, ordering_fields) : record);
  places_[ring][slot] = long_record ? Place{*offset, record.size()} : Place{};
  rings_[ring].records[slot] = kept_[ring][slot].view();
}

void LatestUploads::copy_into_rings(std::string_view record_line,
                                    std::optional<std::uint64_t> offset) {
  const RingsOfRecord rings = rings_of(record_conference_index(record_line));
  for (Ring* const ring : {rings.main, rings.single}) {
    if (ring == nullptr) continue;
    keep(static_cast<std::size_t>(ring - rings_.data()), ring->next_slot(), record_line, offset);
  }
}

void LatestUploads::take(std::string_view record_line) { copy_into_rings(record_line, std::nullopt); }

void LatestUploads::take(std::string_view record_line, std::uint64_t offset) {
  copy_into_rings(record_line, offset);
}

void LatestUploads::keep_records(const char* buffer, std::size_t size,
                                 std::uint64_t buffer_offset) {
  const auto start = reinterpret_cast<std::uintptr_t>(buffer);
  for (std::size_t ring = 0; ring < rings_.size(); ++ring) {
    for (std::size_t slot = 0; slot < chart_rows; ++slot) {
      const std::string_view record = rings_[ring].records[slot];
      // Compared as addresses: a slot's own copy is in another block of memory.
      const std::uintptr_t into_buffer = reinterpret_cast<std::uintptr_t>(record.data()) - start;
      if (into_buffer >= size) continue;
      keep(ring, slot, record, buffer_offset + into_buffer);
    }
  }
}

ChartEntries LatestUploads::chart_entries(int list_number, const WorkFileReader& work_file) const {
  const auto ring =
      static_cast<std::size_t>(ring_of_list_.at(static_cast<std::size_t>(list_number)));
  const std::array<std::string_view, chart_rows>& records = rings_[ring].records;
  const std::array<std::size_t, chart_rows> slots = newest_first(records);
  ChartEntries entries;
  for (std::size_t row = 0; row < chart_rows; ++row) {
    const Place& place = places_[ring][slots[row]];
    if (place.size == 0) {
      entries[row] = split_chart_entry(records[slots[row]]);
    } else {
      entries[row] = split_chart_entry(work_file(place.offset, place.size));
    }
  }
  return entries;
}

}  // namespace korvanix
