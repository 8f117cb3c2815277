#pragma once
// Writing a file by its DOS name: every file is made anew, never through a link, and written
// through a buffer; a replaced file through a temporary file renamed over it, so that a reader
// sees the old file or the new one. Every line ends with CR LF and no 0x1A is written. Every
// failure is a RunTimeError naming the file by its DOS name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/write_behind.h"
#include "platform/platform.h"
#include "text/text_lines.h"

namespace korvanix {

// Whether the bytes of a full buffer are written on a thread of their own while the next buffer
// is filled (write_behind.h).
enum class WritingBehind : bool { no, yes };

// Writes a new file through a buffer.
class OutputFile {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;
  // Makes the file at `path` anew (platform::create_anew: whatever entry is there is removed
  // first, a link itself and not its target); `dos_name` names it in reports. Writing behind, a
  // failed write is reported by the next call that writes out or closes.
  OutputFile(const platform::Location& path, std::string_view dos_name,
             std::size_t buffer_size = default_buffer_size,
             WritingBehind writing_behind = WritingBehind::no);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  void write_line(std::string_view line) {
    write(line);
    write(line_end);
  }
  // Room for the next `size` bytes of the file, for a writer that builds them in place: the
  // caller fills all of them before the next call, and may write `scratch` bytes after them,
  // which are not part of the file. Valid until then.
  char* extend(std::size_t size, std::size_t scratch = 0) {
    if (!extends_in_place(size + scratch)) make_room(size + scratch);
    char* const room = buffer_.get() + used_;
    used_ += size;
    return room;
  }
  // Whether extend(size) keeps the bytes given before where they are: it neither writes them out
  // nor moves them to a larger buffer.
  bool extends_in_place(std::size_t size) const { return used_ + size <= in_place_limit_; }
  // The bytes given but not yet written out, and where in the file the first of them goes.
  struct Buffered {
    std::string_view bytes;
    std::uint64_t offset;
  };
  Buffered buffered() const { return {std::string_view(buffer_.get(), used_), written_}; }
  // Flushes and closes; an error that shows only now (a full disk) is reported here.
  void close();
  // Gives the file the permission bits of the regular file at `replaced`, which it is made to
  // replace (platform::keep_permissions).
  void keep_permissions_of(const platform::Location& replaced) {
    platform::keep_permissions(replaced, file_, dos_name_);
  }

 private:
  void flush();
  void reserve(std::size_t size);
  void make_room(std::size_t size);

  std::string dos_name_;
  platform::FileHandle file_;
  std::uint64_t written_ = 0;
  std::size_t buffer_limit_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t in_place_limit_ = 0;  // the smaller of capacity_ and buffer_limit_
  std::size_t used_ = 0;
  // Writing behind: the buffer being written while buffer_ is filled, and the writer.
  std::unique_ptr<char[]> written_buffer_;
  std::size_t written_capacity_ = 0;
  std::unique_ptr<WriteBehind> behind_;
};

// The suffix of the temporary file behind a replaced file: KORVANIX.005.korvanix-new is renamed
// over KORVANIX.005 once it is whole.
inline constexpr std::string_view temporary_file_suffix = ".korvanix-new";

// The temporary file behind one replaced file, so that a reader sees the old file or the new one,
// never a part: the file's name and ".korvanix-new", in the same directory, renamed over the file
// once it is whole. It is registered for removal by a termination signal while the object lives,
// made anew at the first call of file() with the permission bits of the regular file it replaces,
// and removed when the object goes without commit(): after a failure, or when the caller keeps the
// old file after all.
class FileReplacement {
 public:
  // For the file at `target`, which `dos_name` names in reports.
  FileReplacement(const platform::Location& target, std::string_view dos_name);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The temporary file, made at the first call.
  OutputFile& file();
  // Closes the temporary file (made empty when file() was not called) and renames it over the
  // target.
  void commit();

 private:
  platform::Location target_;
  platform::Location temporary_;
  std::string dos_name_;
  platform::RegisteredTemporaryFile registered_;
  std::optional<OutputFile> file_;
  bool committed_ = false;
};

// Replaces the file `dos_name` with `bytes` through its FileReplacement: a reader sees the old
// file or the new one, and the new one has the old one's permission bits. A failure is a
// RunTimeError naming the file, with the old file as it was and no temporary file left.
void replace_file_atomically(std::string_view dos_name, std::string_view bytes);

}  // namespace korvanix
