#pragma once
// The work file being written together with the lists' rings, so that the rings can view each
// record where it was written in the file's buffer instead of copying it: before the buffer is
// written out or moved, and when the file is closed, the rings copy what they still view.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "files/output_file.h"
#include "select.h"
#include "text/text_lines.h"
#include "work_record.h"

namespace korvanix {

class WorkFileRings {
 public:
  // Makes the work file at `path` anew (OutputFile), with a buffer of `buffer_size` bytes; the
  // records written go to the rings of `lists` as well (none when there are no lists to make).
  WorkFileRings(const platform::Location& path, std::string_view dos_name,
                std::size_t buffer_size, LatestUploads lists);

  // Writes the work record line of an upload line, with its line end, and gives the record to
  // the rings, which view it in the buffer; its conference is read from the line's own number,
  // where the markers put it, never from the record just written. Inline, for the collection
  // loop; the markers are taken by value, as the bytes written could be theirs for all the
  // compiler knows.
  [[gnu::always_inline]] void write(std::string_view upload_line, UploadMarkers markers) {
    const std::size_t size = work_record_size(markers);
    const std::size_t room = size + std::max(line_end.size(), work_record_scratch);
    // The rings still view records in the buffer that this record's room would write out or
    // move.
    if (!file_.extends_in_place(room)) [[unlikely]] keep_records();
    char* const record = file_.extend(size + line_end.size(), room - size - line_end.size());
    write_work_record_line(upload_line, markers, record);
    std::memcpy(record + size, line_end.data(), line_end.size());
    lists_.take_in_place(std::string_view(record, size),
                         upload_conference_index(upload_line, markers));
  }

  // Closes the work file and gives up the rings, each slot then holding its own copy (or the
  // place of a long record in the work file).
  LatestUploads close();

 private:
  void keep_records();

  OutputFile file_;  // holds its buffer by pointer, and can be neither copied nor moved
  LatestUploads lists_;
};

}  // namespace korvanix
