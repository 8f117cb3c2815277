#pragma once
// Reference models of the generator's rules for the tests, written with plain searches and the
// general number reader, apart from the generator's fast code: an upload line's work record,
// a record's chart entry, and the ten entries a list's chart shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "select.h"

namespace korvanix {

struct WorkRecord {
  std::string conference_field;  // the conference number, padded with blanks to 3 characters
  std::string stamp;             // year, month, day, hour and minute, 10 characters
  std::string uploader_name;
  std::string file_name;

  bool operator==(const WorkRecord&) const = default;
};

// The work record of an upload line: " up " at column 21 or later, "conf:" at least 5 columns
// after it and a conference number of at most 3 characters; nullopt for any other line.
std::optional<WorkRecord> parse_upload_line(std::string_view line);

// The work record as the line of the work file that holds it, without its line end.
std::string work_record_line(const WorkRecord& record);

// The markers that the generator's one-pass scan finds in `line`, scanned as a whole line (the
// last of a log); nullopt where it finds no upload line, or a line end in it.
std::optional<UploadMarkers> find_upload_markers(std::string_view line);

// The work record line that the generator itself writes for `line`; nullopt where it finds no
// upload line.
std::optional<std::string> written_record_line(std::string_view line);

// The chart entry of a work record line: the name up to the first 0xFF after the stamp.
ChartEntry expected_chart_entry(std::string_view record_line);

// The ten entries of list `list_number` after `records` in work file order: the last ten
// records the list takes, each in ring slot (its place among them modulo ten), newest first,
// equal keys in slot order, fillers behind.
ChartEntries expected_entries(int list_number, const std::vector<std::string>& records,
                              const ConferenceNameTable& table);

}  // namespace korvanix
