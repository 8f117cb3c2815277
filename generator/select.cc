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

// Largest key first; a pass exchanges neighbours only where the key before is smaller, so equal
// keys never change places.
void order_newest_first(std::array<std::string_view, chart_rows>& records) {
  std::array<double, chart_rows> keys{};
  for (int slot = 0; slot < chart_rows; ++slot) keys[slot] = record_sort_key(records[slot]);
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int position = 1; position < chart_rows; ++position) {
      if (keys[position - 1] < keys[position]) {
        std::swap(keys[position - 1], keys[position]);
        std::swap(records[position - 1], records[position]);
        exchanged = true;
      }
    }
  }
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

LatestUploads::LatestUploads(const std::vector<int>& list_numbers, const ConferenceNameTable& table)
    : table_(table) {
  ring_of_list_.fill(no_ring);
  for (const int list_number : list_numbers) {
    ring_of_list_.at(static_cast<std::size_t>(list_number)) = static_cast<int>(rings_.size());
    Ring ring;
    for (Slot& slot : ring.slots) slot.assign(filler_record);
    rings_.push_back(std::move(ring));
  }
}

void LatestUploads::Slot::assign(std::string_view record_line) {
  if (record_line.size() <= short_record_limit) {
    record_line.copy(short_record_.data(), record_line.size());
    size_ = record_line.size();
    long_record_.clear();
  } else {
    long_record_.assign(record_line);
  }
}

void LatestUploads::put(Ring& ring, std::string_view record_line) {
  ring.slots[static_cast<std::size_t>(ring.position)].assign(record_line);
  ring.position = ring.position + 1 == chart_rows ? 0 : ring.position + 1;
}

void LatestUploads::take(std::string_view record_line) {
  const auto conference = record_conference_index(record_line);
  if (!conference || table_[static_cast<std::size_t>(conference->index)].empty()) return;
  if (const int main_ring = ring_of_list_[main_list_number]; main_ring != no_ring) {
    put(rings_[static_cast<std::size_t>(main_ring)], record_line);
  }
  if (!conference->exact || conference->index == main_list_number) return;
  if (const int single_ring = ring_of_list_[static_cast<std::size_t>(conference->index)];
      single_ring != no_ring) {
    put(rings_[static_cast<std::size_t>(single_ring)], record_line);
  }
}

ChartEntries LatestUploads::chart_entries(int list_number) const {
  const Ring& ring =
      rings_.at(static_cast<std::size_t>(ring_of_list_.at(static_cast<std::size_t>(list_number))));
  std::array<std::string_view, chart_rows> records;
  for (int slot = 0; slot < chart_rows; ++slot) records[slot] = ring.slots[slot].record_line();
  order_newest_first(records);
  ChartEntries entries;
  for (int row = 0; row < chart_rows; ++row) entries[row] = split_chart_entry(records[row]);
  return entries;
}

LatestUploads select_latest(std::string_view host_directory, const std::vector<int>& list_numbers,
                            const ConferenceNameTable& table) {
  LatestUploads latest(list_numbers, table);
  TextLineReader work_file(std::string(host_directory) + "korvanix.tmp");
  std::string_view record;
  while (work_file.read_line(record)) latest.take(record);
  return latest;
}

}  // namespace korvanix
