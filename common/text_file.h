#pragma once
// Text files as both programs see them. Reading: only a regular file is read (after links), a
// line ends at CR LF, LF or CR, the last line may lack one, and a byte 0x1A ends the file.
// Writing: every file is made anew, never through a link; every line ends with CR LF and no 0x1A
// is written. Every failure is a RunTimeError naming the file by its DOS name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform.h"
#include "run_time_error.h"

namespace korvanix {

inline constexpr char end_of_file_mark = '\x1A';
inline constexpr std::string_view line_end = "\r\n";

// The lines of `content`, read as a text file is read.
std::vector<std::string> split_text_lines(std::string_view content);

// The longest line a reader gives; what it does with a longer one is LongLine.
inline constexpr std::size_t longest_text_line = 65536;

// A line of more than longest_text_line bytes (its line end not counted) is left out whole, or
// given as its first longest_text_line bytes. Either way it is read through in pieces.
enum class LongLine { skip, cut };

// Opens `dos_name` to read without waiting for anything. The error that opening gives ("File not
// found", "Permission denied", ...) when it cannot be opened, a name that can name no file
// included; "Path/File access error" for anything but a regular file: a directory, a FIFO, a
// device or a socket.
std::variant<platform::ReadableFile, RunTimeError> open_regular_file(std::string_view dos_name);

// Reads a text file line by line with a bounded buffer, so a file of any size and content costs
// at most a buffer and one line of longest_text_line bytes in memory.
class TextLineReader {
 public:
  // Opens `dos_name` for reading; the error of open_regular_file when it cannot be.
  TextLineReader(std::string_view dos_name, LongLine long_line);
  // Reads `file`, opened by open_regular_file, which `dos_name` names in reports.
  TextLineReader(std::string_view dos_name, platform::FileHandle file, LongLine long_line);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Reads the next line into `line`, without its line end; false at the end of the file.
  bool read_line(std::string& line);
  // As above, without a copy: `line` views the reader's buffer until the next call.
  bool read_line(std::string_view& line);
  // Where in the file the line read last starts.
  std::uint64_t line_offset() const { return line_offset_; }

 private:
  bool fill();
  void keep(const char* piece, std::size_t size, bool& overlong);

  std::string dos_name_;
  LongLine long_line_;
  platform::FileHandle file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t buffer_offset_ = 0;  // where in the file the buffer's bytes start
  std::uint64_t line_offset_ = 0;
  bool at_end_ = false;
  bool skip_line_feed_ = false;
  std::string carry_;  // a line that runs across a refill of the buffer, at most its first bytes
};

// The `size` bytes of the file `dos_name` from `offset` on; "Input past end of file" when the
// file ends before them.
std::string read_file_range(std::string_view dos_name, std::uint64_t offset, std::size_t size);

// The bytes of the file `dos_name`, whole.
std::string read_file_bytes(std::string_view dos_name);

// Writes a new file through a buffer.
class OutputFile {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;
  // Makes the file at `path` anew (platform::create_anew: whatever entry is there is removed
  // first, a link itself and not its target); `dos_name` names it in reports.
  OutputFile(const platform::Location& path, std::string_view dos_name,
             std::size_t buffer_size = default_buffer_size);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  void write_line(std::string_view line) {
    write(line);
    write(line_end);
  }
  // Room for the next `size` bytes of the file, for a writer that builds them in place: the
  // caller fills all of them before the next call. Valid until then.
  char* extend(std::size_t size) {
    if (!extends_in_place(size)) make_room(size);
    char* const room = buffer_.get() + used_;
    used_ += size;
    return room;
  }
  // Whether extend(size) keeps the bytes given before where they are: it neither writes them out
  // nor moves them to a larger buffer.
  bool extends_in_place(std::size_t size) const {
    return used_ + size <= capacity_ && used_ + size <= buffer_limit_;
  }
  // The bytes given but not yet written out, and where in the file the first of them goes.
  const char* buffered() const { return buffer_.get(); }
  std::uint64_t buffered_offset() const { return written_; }
  // Flushes and closes; an error that shows only now (a full disk) is reported here.
  void close();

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
  std::size_t used_ = 0;
};

// The suffix of the temporary file behind a replaced file: KORVANIX.005.korvanix-new is renamed
// over KORVANIX.005 once it is whole.
inline constexpr std::string_view temporary_file_suffix = ".korvanix-new";

// Replaces the file `dos_name` with `bytes` so that a reader sees the old file or the new one,
// never a part: the bytes go to a temporary file in the same directory (the file's name and
// ".korvanix-new"), which is then renamed over it. The temporary file is registered for removal
// by a termination signal, and removed when anything fails.
void replace_file_atomically(std::string_view dos_name, std::string_view bytes);

// As above, with the content that `write` puts into the temporary file, so a file of any size
// needs no more memory than the writer's buffer.
void replace_file_atomically(std::string_view dos_name,
                             const std::function<void(OutputFile&)>& write);

// The error that opening `dos_name` for reading gives ("File not found", "Path not found", ...);
// nullopt when it opens. A caller that reports an unreadable file and goes on asks this first.
std::optional<RunTimeError> reading_error(std::string_view dos_name);

// Appends the file `dos_name` to `out` as text files are joined: up to, not including, its first
// 0x1A byte, or whole when it has none, through a bounded buffer. Gives the error that opening
// it gives ("File not found", ...), with nothing appended, or nullopt once it is appended. A read
// that fails later throws.
std::optional<RunTimeError> append_readable_text_file(std::string_view dos_name, OutputFile& out);

// Deletes the file `dos_name`; "File not found" when there is none.
void delete_file(std::string_view dos_name);

// Deletes the entry that `dos_name` names, a link itself, when there is one.
void delete_entry_if_present(std::string_view dos_name);

// True when nothing is there to open at `dos_name`: it can name no file (its drive is not mapped,
// a NUL byte in it), or the file or a directory on its way does not exist. False when an entry
// is there, or when the way to it cannot be searched or the name is too long to look up, which
// are faults to report rather than absences.
bool dos_entry_missing(std::string_view dos_name);

}  // namespace korvanix
