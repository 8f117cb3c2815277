#include "work_file_rings.h"

#include <utility>

namespace korvanix {

WorkFileRings::WorkFileRings(const platform::Location& path, std::string_view dos_name,
                             std::size_t buffer_size, LatestUploads lists)
    : file_(path, dos_name, buffer_size, WritingBehind::yes), lists_(std::move(lists)) {}

void WorkFileRings::keep_records() {
  lists_.keep_records(file_.buffered(), file_.buffered_size(), file_.buffered_offset());
}

LatestUploads WorkFileRings::close() {
  keep_records();
  file_.close();
  return std::move(lists_);
}

}  // namespace korvanix
