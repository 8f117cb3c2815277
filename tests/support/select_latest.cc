#include "select_latest.h"

#include <string>

#include "collect.h"
#include "files/line_reader.h"

namespace korvanix {

HandFedRings select_latest(std::string_view host_directory, const std::vector<int>& list_numbers,
                           const ConferenceNameTable& table) {
  HandFedRings latest(list_numbers, table);
  TextLineReader work_file(std::string(host_directory) + std::string(work_file_name),
                           LongLine::skip);
  std::string_view record;
  while (work_file.read_line(record)) latest.take(record, work_file.line_offset());
  return latest;
}

}  // namespace korvanix
