#include "select.h"

#include <utility>

#include "ascii.h"
#include "numeric_value.h"
#include "text_file.h"
#include "work_record.h"

namespace korvanix {

namespace {

constexpr int no_ring = -1;
constexpr std::size_t uploader_name_column = conference_field_width + stamp_width + 1;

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
  const std::string_view after_stamp = columns(record_line, uploader_name_column);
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
  records_.resize(list_numbers.size());
  kept_.resize(list_numbers.size());
  places_.resize(list_numbers.size());
  for (std::size_t ring_index = 0; ring_index < list_numbers.size(); ++ring_index) {
    ring_of_list_.at(static_cast<std::size_t>(list_numbers[ring_index])) = static_cast<int>(ring_index);
    for (std::size_t slot = 0; slot < chart_rows; ++slot) {
      kept_[ring_index][slot] = filler_record;
      records_[ring_index][slot] = kept_[ring_index][slot];
    }
  }
  main_ring_ = ring_of_list_[main_list_number];
}

namespace {

// The conference value of a record's field of digits and blanks, as record_conference_index
// gives it, read here without a call; nullopt for any other field.
inline std::optional<ConferenceIndex> plain_conference_index(std::string_view record_line) {
  if (record_line.size() < conference_field_width) return std::nullopt;
  unsigned value = 0;
  bool plain = true;
  for (std::size_t at = 0; at < conference_field_width; ++at) {
    const char c = record_line[at];
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    plain &= digit < 10 || c == ' ';
    value = digit < 10 ? value * 10 + digit : value;
  }
  if (!plain || value > highest_conference_number) return std::nullopt;
  return ConferenceIndex{static_cast<int>(value), true};
}

inline int advance(int& position) {
  const int slot = position;
  position = position + 1 == chart_rows ? 0 : position + 1;
  return slot;
}

}  // namespace

inline LatestUploads::RingsOfRecord LatestUploads::rings_of(std::string_view record_line) const {
  auto conference = plain_conference_index(record_line);
  if (!conference) conference = record_conference_index(record_line);
  if (!conference || !named_[static_cast<std::size_t>(conference->index)]) {
    return {no_ring, no_ring};
  }
  if (!conference->exact || conference->index == main_list_number) return {main_ring_, no_ring};
  return {main_ring_, ring_of_list_[static_cast<std::size_t>(conference->index)]};
}

void LatestUploads::take(std::string_view record_line) {
  const RingsOfRecord rings = rings_of(record_line);
  for (const int ring_index : {rings.main, rings.single}) {
    if (ring_index == no_ring) continue;
    const auto ring = static_cast<std::size_t>(ring_index);
    const int slot = advance(states_[ring].position);
    std::string& kept = kept_[ring][static_cast<std::size_t>(slot)];
    kept.assign(record_line);
    records_[ring][static_cast<std::size_t>(slot)] = kept;
    places_[ring][static_cast<std::size_t>(slot)] = {};
    states_[ring].in_place &= ~(1u << slot);
  }
}

inline void LatestUploads::put_in_place(int ring_index, std::string_view record_line) {
  const auto ring = static_cast<std::size_t>(ring_index);
  RingState& state = states_[ring];
  const int slot = advance(state.position);
  records_[ring][static_cast<std::size_t>(slot)] = record_line;
  state.in_place |= 1u << slot;
}

void LatestUploads::take_in_place(std::string_view record_line) {
  const RingsOfRecord rings = rings_of(record_line);
  if (rings.main != no_ring) put_in_place(rings.main, record_line);
  if (rings.single != no_ring) put_in_place(rings.single, record_line);
}

void LatestUploads::keep_records(WorkFileBuffer where) {
  constexpr std::size_t ordering_fields = conference_field_width + stamp_width;
  for (std::size_t ring = 0; ring < states_.size(); ++ring) {
    unsigned& in_place = states_[ring].in_place;
    for (std::size_t slot = 0; in_place != 0; ++slot) {
      if ((in_place & (1u << slot)) == 0) continue;
      const std::string_view record = records_[ring][slot];
      const bool long_record = record.size() > longest_kept_record;
      kept_[ring][slot].assign(long_record ? record.substr(0, ordering_fields) : record);
      places_[ring][slot] = long_record ? Place{where.offset_of(record), record.size()} : Place{};
      records_[ring][slot] = kept_[ring][slot];
      in_place &= ~(1u << slot);
    }
  }
}

ChartEntries LatestUploads::chart_entries(int list_number, const WorkFileReader& work_file) const {
  const auto ring =
      static_cast<std::size_t>(ring_of_list_.at(static_cast<std::size_t>(list_number)));
  const Records& records = records_.at(ring);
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

LatestUploads select_latest(std::string_view host_directory, const std::vector<int>& list_numbers,
                            const ConferenceNameTable& table) {
  LatestUploads latest(list_numbers, table);
  TextLineReader work_file(std::string(host_directory) + "korvanix.tmp", LongLine::skip);
  std::string_view record;
  while (work_file.read_line(record)) {
    latest.take_in_place(record);
    latest.keep_records({record.data(), work_file.line_offset()});
  }
  return latest;
}

}  // namespace korvanix
