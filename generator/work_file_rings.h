#pragma once
// The work file being written together with the lists' rings, so that the rings can view each
// record where it was written in the file's buffer instead of copying it: before the buffer is
// written out or moved, and when the file is closed, the rings copy what they still view.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "select.h"
#include "text_file.h"
#include "work_record.h"

namespace korvanix {

class WorkFileRings {
 public:
  // Makes the work file at `path` anew (OutputFile), with a buffer of `buffer_size` bytes; the
  // records written go to `lists` as well, where there are lists to make.
  WorkFileRings(const platform::Location& path, std::string_view dos_name,
                std::size_t buffer_size, std::optional<LatestUploads> lists);

  // Writes the work record line of an upload line, with its line end, and gives the record to
  // the rings, which view it in the buffer; its conference is read from the line's own number,
  // where the markers put it, never from the record just written. Inline, for the collection
  // loop.
  [[gnu::always_inline]] void write(std::string_view upload_line, const UploadMarkers& markers) {
    const std::size_t size = work_record_size(markers);
    const std::size_t line_size = size + line_end.size();
    // The rings still view records in the buffer that this record's room would write out or
    // move.
    if (lists_ && !file_.extends_in_place(line_size)) keep_records();
    char* const record = file_.extend(line_size);
    write_work_record_line(upload_line, markers, record);
    line_end.copy(record + size, line_end.size());
    if (lists_) {
      lists_->take_in_place(std::string_view(record, size),
                            upload_conference_index(upload_line, markers));
    }
  }

  // Closes the work file and gives up the rings, each slot then holding its own copy (or the
  // place of a long record in the work file).
  std::optional<LatestUploads> close();

 private:
  void keep_records();

  OutputFile file_;  // holds its buffer by pointer, and can be neither copied nor moved
  std::optional<LatestUploads> lists_;
};

}  // namespace korvanix
