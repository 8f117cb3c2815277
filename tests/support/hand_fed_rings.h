#pragma once
// The lists' rings given work records by hand, for tests: each record copied at once into the
// rings of every list that takes it (work_file_rings.h).

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/config_tables.h"
#include "select.h"
#include "work_file_rings.h"

namespace korvanix {

class HandFedRings {
 public:
  HandFedRings(const std::vector<int>& list_numbers, const ConferenceNameTable& table)
      : rings_(list_numbers, table) {}

  // Takes a copy of the record, however long.
  void take(std::string_view record_line) {
    rings_.take(record_line, record_conference_index(record_line), rings_detail::Holding::copy);
  }
  // Takes a copy of the record, which starts at `offset` in the work file: of a record longer
  // than longest_kept_record only the fields that order it, and its place.
  void take(std::string_view record_line, std::uint64_t offset) {
    rings_.take(record_line, record_conference_index(record_line), rings_detail::Holding::copy,
                offset);
  }

  // As LatestUploads::chart_entries.
  ChartEntries chart_entries(int list_number, const WorkFileReader& work_file = {}) const {
    return rings_.chart_entries(list_number, work_file);
  }

 private:
  rings_detail::Rings rings_;
};

}  // namespace korvanix
