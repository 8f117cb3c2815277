// The plain loop of upload_marks.h, a byte at a time.
#include "files/line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

void mark_portable(const char* bytes, std::size_t size, UploadMarks* marks) {
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    const char* const chunk = bytes + done;
    UploadMarks marked;
    for (std::size_t at = 0; at < marked_chunk_size; ++at) {
      const char byte = chunk[at];
      const char next = chunk[at + 1];
      const std::uint64_t bit = std::uint64_t{1} << at;
      if (byte == '\r' || byte == '\n' || byte == end_of_file_mark) marked.stops |= bit;
      if (byte == 'u' && next == 'p') marked.ups |= bit;
      if (byte == 'f' && next == ':') marked.confs |= bit;
    }
    *marks = marked;
  }
}

}  // namespace korvanix::upload_marks
