#include "select.h"

#include <utility>

#include "ascii.h"
#include "numeric_value.h"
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
                             const ConferenceNameTable& table) {
  for (std::size_t number = 0; number < table.size(); ++number) named_[number] = !table[number].empty();
  ring_of_list_.fill(no_ring);
  states_.resize(list_numbers.size());
  viewed_.resize(list_numbers.size());
  kept_.resize(list_numbers.size());
  places_.resize(list_numbers.size());
  for (std::size_t ring_index = 0; ring_index < list_numbers.size(); ++ring_index) {
    ring_of_list_.at(static_cast<std::size_t>(list_numbers[ring_index])) = static_cast<int>(ring_index);
    for (auto& record : kept_[ring_index]) record.assign(filler_record);
  }
  main_ring_ = ring_of_list_[main_list_number];
}

namespace {

constexpr std::size_t ordering_fields = conference_field_width + stamp_width;

}  // namespace

inline void LatestUploads::copy_into(int ring_index, std::string_view record_line,
                                     std::optional<std::uint64_t> offset) {
  const auto ring = static_cast<std::size_t>(ring_index);
  const int slot = next_slot(states_[ring].position);
  const auto at = static_cast<std::size_t>(slot);
  const bool long_record = offset && record_line.size() > longest_kept_record;
  kept_[ring][at].assign(long_record ? record_line.substr(0, ordering_fields) : record_line);
  places_[ring][at] = long_record ? Place{*offset, record_line.size()} : Place{};
  states_[ring].in_place &= ~(1u << slot);
}

void LatestUploads::copy_into_rings(std::string_view record_line,
                                    std::optional<std::uint64_t> offset) {
  const RingsOfRecord rings = rings_of(record_conference_index(record_line));
  if (rings.main != no_ring) copy_into(rings.main, record_line, offset);
  if (rings.single != no_ring) copy_into(rings.single, record_line, offset);
}

void LatestUploads::take(std::string_view record_line) { copy_into_rings(record_line, std::nullopt); }

void LatestUploads::take(std::string_view record_line, std::uint64_t offset) {
  copy_into_rings(record_line, offset);
}

void LatestUploads::keep_records(const char* buffer_start, std::uint64_t buffer_offset) {
  for (std::size_t ring = 0; ring < states_.size(); ++ring) {
    unsigned& in_place = states_[ring].in_place;
    for (std::size_t slot = 0; in_place != 0; ++slot) {
      if ((in_place & (1u << slot)) == 0) continue;
      const std::string_view record = viewed_[ring][slot];
      const bool long_record = record.size() > longest_kept_record;
      const auto offset = buffer_offset + static_cast<std::uint64_t>(record.data() - buffer_start);
      kept_[ring][slot].assign(long_record ? record.substr(0, ordering_fields) : record);
      places_[ring][slot] = long_record ? Place{offset, record.size()} : Place{};
      in_place &= ~(1u << slot);
    }
  }
}

std::string_view LatestUploads::record_of(std::size_t ring, std::size_t slot) const {
  const bool in_place = (states_[ring].in_place & (1u << slot)) != 0;
  return in_place ? viewed_[ring][slot] : kept_[ring][slot].view();
}

ChartEntries LatestUploads::chart_entries(int list_number, const WorkFileReader& work_file) const {
  const auto ring =
      static_cast<std::size_t>(ring_of_list_.at(static_cast<std::size_t>(list_number)));
  std::array<std::string_view, chart_rows> records;
  for (std::size_t slot = 0; slot < chart_rows; ++slot) records[slot] = record_of(ring, slot);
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
