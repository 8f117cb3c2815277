#pragma once
// Text files as both programs see them. Reading: a line ends at CR LF, LF or CR, the last line may
// lack one, and a byte 0x1A ends the file. Writing: every line ends with CR LF and no 0x1A is
// written. Every failure is a RunTimeError naming the file by its DOS name.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_time_error.h"

namespace korvanix {

inline constexpr char end_of_file_mark = '\x1A';
inline constexpr std::string_view line_end = "\r\n";

// The lines of `content`, read as a text file is read.
std::vector<std::string> split_text_lines(std::string_view content);

// Reads a text file line by line with a bounded buffer, so a file of any size costs only its
// longest line in memory.
class TextLineReader {
 public:
  // Opens `dos_name` for reading; "File not found" (or the matching error) when it cannot be.
  explicit TextLineReader(std::string_view dos_name);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Reads the next line into `line`, without its line end; false at the end of the file.
  bool read_line(std::string& line);
  // As above, without a copy: `line` views the reader's buffer until the next call.
  bool read_line(std::string_view& line);

 private:
  bool fill();

  std::string dos_name_;
  int descriptor_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool skip_line_feed_ = false;
  std::string carry_;  // a line that runs across a refill of the buffer
};

// The bytes of the file `dos_name`, whole.
std::string read_file_bytes(std::string_view dos_name);

// Writes a file through a buffer; creating it replaces an existing file of that name.
class OutputFile {
 public:
  enum class Mode { truncate, append };
  // Creates (or opens for appending) the file at `path`, which `dos_name` names in reports.
  OutputFile(const std::filesystem::path& path, std::string_view dos_name, Mode mode = Mode::truncate);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes);
  void write_line(std::string_view line) {
    write(line);
    write(line_end);
  }
  // Flushes and closes; an error that shows only now (a full disk) is reported here.
  void close();

 private:
  void flush();

  std::string dos_name_;
  int descriptor_ = -1;
  std::string buffer_;
};

// Replaces the file `dos_name` with `bytes` so that a reader sees the old file or the new one,
// never a part: the bytes go to a temporary file in the same directory, which is then renamed.
void replace_file_atomically(std::string_view dos_name, std::string_view bytes);

// As above, with the content that `write` puts into the temporary file, so a file of any size
// needs no more memory than the writer's buffer.
void replace_file_atomically(std::string_view dos_name,
                             const std::function<void(OutputFile&)>& write);

// The error that opening `dos_name` for reading gives ("File not found", "Path not found", ...);
// nullopt when it opens. A caller that reports an unreadable file and goes on asks this first.
std::optional<RunTimeError> reading_error(std::string_view dos_name);

// Appends the file `dos_name` to `out` as text files are joined: up to, not including, its first
// 0x1A byte, or whole when it has none, through a bounded buffer.
void append_text_file(std::string_view dos_name, OutputFile& out);

// Deletes the file `dos_name`; "File not found" when there is none.
void delete_file(std::string_view dos_name);

// True when `dos_name` names an existing entry of any kind.
bool dos_entry_exists(std::string_view dos_name);

}  // namespace korvanix
