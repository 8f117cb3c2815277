#pragma once
// Reading a text file a line at a time through a bounded buffer: a line ends at CR LF, LF or CR,
// the last line may lack one, and a byte 0x1A ends the file. A file of any size and content costs
// at most its blocks (file_blocks.h) and one line of longest_text_line bytes in memory. A caller
// that looks at every byte of a line anyway (the upload log's markers) does it in the pass that
// finds the line's end. Every failure is a RunTimeError naming the file by its DOS name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_blocks.h"
#include "platform/platform.h"
#include "text/text_lines.h"

namespace korvanix {

// A line of more than longest_text_line bytes (its line end not counted) is left out whole, or
// given as its first longest_text_line bytes. Either way it is read through in pieces.
enum class LongLine { skip, cut };

// The first CR, LF or 0x1A in [from, end), or end. Reads up to line_scan_margin bytes past end.
const char* find_line_stop(const char* from, const char* end);

// How many bytes past the end of what it is given a line scan may read; every buffer that a scan
// runs over holds that many more bytes.
inline constexpr std::size_t line_scan_margin = 64;

class TextLineReader {
 public:
  static constexpr std::size_t default_buffer_size = 64 * 1024;

  // Opens `dos_name` for reading (open_regular_file); its error when it cannot be opened.
  TextLineReader(std::string_view dos_name, LongLine long_line,
                 std::size_t buffer_size = default_buffer_size);
  // Reads `file`, opened by open_regular_file, which `dos_name` names in reports. The buffer
  // holds `buffer_size` bytes, 1 to longest_text_line (a size outside is taken as the nearest
  // one), so that a line that stands whole in it is never too long. The file is read in blocks
  // of that size (file_blocks.h), ahead on a thread of their own when asked.
  TextLineReader(std::string_view dos_name, platform::FileHandle file, LongLine long_line,
                 std::size_t buffer_size = default_buffer_size,
                 ReadingAhead reading_ahead = ReadingAhead::no);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // Reads the next line into `line`, without its line end; false at the end of the file.
  bool read_line(std::string& line);
  // As above, without a copy: `line` views the reader's buffer until the next call.
  bool read_line(std::string_view& line);
  // As above, the line's end found by `scan(begin, end)`, which gives the first CR, LF or 0x1A in
  // [begin, end), or end, and may read line_scan_margin bytes past end. `begin` is always where a
  // line starts; the last call before a line is given was on that line: from its first byte, and
  // its answer was the line's end (or the end given, for the last line of the file and for a
  // line longer than the buffer, gathered in pieces and then scanned whole). So what the scan
  // learnt of the bytes before its answer belongs to the line given. The bytes at the places a
  // call was given change only after a call whose answer was its end, so until then a scan may
  // keep what it saw behind the line end it gave, for the next line. The line given, like the
  // bytes given to a scan, is followed by line_scan_margin bytes that may be read.
  template <class Scan>
  bool read_line(std::string_view& line, Scan& scan);
  // Gives each line of the file in turn to `each(line)`, as read_line(line, scan) would give
  // them, each valid until `each` returns. The lines that stand whole in the buffer are given
  // one after another in a loop of their own, for a caller that takes every line.
  template <class Scan, class Each>
  void for_each_line(Scan& scan, Each&& each);
  // Where in the file the line read last starts.
  std::uint64_t line_offset() const { return line_offset_; }
  // How many lines LongLine::skip has left out so far; those since the call before stood in front
  // of the line given, or at the end of the file when no line was given.
  std::uint64_t long_lines_skipped() const { return long_lines_skipped_; }

 private:
  // What is left to do once a scan of the buffer's unread bytes found no line end in them, or a
  // 0x1A: a line given (`line_`), the bytes to scan again (more of them now), a long line to
  // scan (`carry_`), or no line left.
  enum class Step { line, scan_again, scan_carried, none };
  Step settle(const char* stop);
  // Where the line after the line end at `stop` starts, in the buffer whose unread bytes end at
  // `end`: a CR LF is one line end, also when the LF is read later.
  const char* after_line_end(const char* stop, const char* end) {
    const char* next = stop + 1;
    if (*stop == '\r') {
      if (next == end) {
        skip_line_feed_ = true;
      } else if (*next == '\n') {
        ++next;
      }
    }
    return next;
  }
  void pass_line_end(const char* stop) {
    begin_ = static_cast<std::size_t>(after_line_end(stop, buffer_ + end_) - buffer_);
  }
  void refill();
  bool next_block();
  Step gather_long_line();
  void keep(const char* piece, std::size_t size, bool& overlong);

  std::string dos_name_;
  LongLine long_line_;
  platform::FileHandle file_;
  std::size_t capacity_;
  FileBlocks blocks_;  // of file_, with room before each for capacity_ bytes
  // The block given last, from capacity_ bytes before its first byte: the unread bytes are
  // [begin_, end_), at most capacity_ of them, and the block's own end at block_end_. Each block
  // is looked at capacity_ bytes at a time, so that a line that stands whole in the buffer is
  // never too long.
  const char* buffer_ = nullptr;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t block_end_ = 0;
  std::uint64_t buffer_offset_ = 0;  // where in the file buffer_ is, modulo 2^64
  std::uint64_t line_offset_ = 0;
  bool file_read_ = false;  // nothing more to read: the file's end or its 0x1A was reached
  bool skip_line_feed_ = false;
  std::uint64_t long_lines_skipped_ = 0;
  std::string_view line_;
  std::string carry_;  // a line longer than the buffer, at most its first bytes
};

template <class Scan>
[[gnu::always_inline]] inline bool TextLineReader::read_line(std::string_view& line, Scan& scan) {
  for (;;) {
    const char* const begin = buffer_ + begin_;
    const char* const end = buffer_ + end_;
    const char* const stop = scan(begin, end);
    // The usual line stands whole in the buffer behind the line end of the one before.
    if (stop != end && *stop != end_of_file_mark) {
      line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
      line_offset_ = buffer_offset_ + begin_;
      pass_line_end(stop);
      return true;
    }
    switch (settle(stop)) {
      case Step::line:
        line = line_;
        return true;
      case Step::scan_again:
        continue;
      case Step::scan_carried: {
        const std::size_t size = carry_.size();
        carry_.append(line_scan_margin, '\0');
        scan(carry_.data(), carry_.data() + size);
        line = std::string_view(carry_.data(), size);
        return true;
      }
      case Step::none:
        return false;
    }
  }
}

template <class Scan, class Each>
[[gnu::always_inline]] inline void TextLineReader::for_each_line(Scan& scan, Each&& each) {
  for (;;) {
    const char* const buffer = buffer_;
    const char* const end = buffer + end_;
    const char* begin = buffer + begin_;
    for (;;) {
      const char* const stop = scan(begin, end);
      if (stop == end || *stop == end_of_file_mark) break;
      line_offset_ = buffer_offset_ + static_cast<std::size_t>(begin - buffer);
      const char* const next = after_line_end(stop, end);
      each(std::string_view(begin, static_cast<std::size_t>(stop - begin)));
      begin = next;
    }
    // What is left at the buffer's end, read as read_line reads it.
    begin_ = static_cast<std::size_t>(begin - buffer);
    std::string_view line;
    if (!read_line(line, scan)) return;
    each(line);
  }
}

}  // namespace korvanix
