#include "work_file_rings.h"

#include <utility>

namespace korvanix {

WorkFileRings::WorkFileRings(const platform::Location& path, std::string_view dos_name,
                             std::size_t buffer_size, std::optional<LatestUploads> lists)
    : file_(path, dos_name, buffer_size), lists_(std::move(lists)) {}

void WorkFileRings::keep_records() {
  lists_->keep_records(file_.buffered(), file_.buffered_offset());
}

void WorkFileRings::write(std::string_view upload_line, const UploadMarkers& markers) {
  const std::size_t size = work_record_size(markers);
  const std::size_t line_size = size + line_end.size();
  // The rings still view records in the buffer that this record's room would write out or move.
  if (lists_ && !file_.extends_in_place(line_size)) keep_records();
  char* const record = file_.extend(line_size);
  write_work_record_line(upload_line, markers, record);
  line_end.copy(record + size, line_end.size());
  if (lists_) lists_->take_in_place(std::string_view(record, size));
}

std::optional<LatestUploads> WorkFileRings::close() {
  if (lists_) keep_records();
  file_.close();
  return std::move(lists_);
}

}  // namespace korvanix
