#include "line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "byte_block.h"
#include "text_file.h"

namespace korvanix {

static_assert(line_scan_margin >= ByteBlock::size);

const char* find_line_stop(const char* from, const char* end) {
  const auto stops_in = [](const char* block) {
    return ByteBlock(block).equal('\r', '\n', end_of_file_mark);
  };
  for (; end - from >= static_cast<std::ptrdiff_t>(ByteBlock::size); from += ByteBlock::size) {
    if (const std::uint32_t stops = stops_in(from)) return from + std::countr_zero(stops);
  }
  // The last block reaches past the end, into the margin.
  const std::uint32_t stops = stops_in(from) & ((1u << (end - from)) - 1);
  return stops != 0 ? from + std::countr_zero(stops) : end;
}

TextLineReader::TextLineReader(std::string_view dos_name, LongLine long_line,
                               std::size_t buffer_size)
    : TextLineReader(dos_name, open_for_reading(dos_name), long_line, buffer_size) {}

TextLineReader::TextLineReader(std::string_view dos_name, platform::FileHandle file,
                               LongLine long_line, std::size_t buffer_size)
    : dos_name_(dos_name),
      long_line_(long_line),
      file_(std::move(file)),
      capacity_(std::clamp<std::size_t>(buffer_size, 1, longest_text_line)),
      buffer_(std::make_unique<char[]>(capacity_ + line_scan_margin)) {}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::read_line(std::string& line) {
  std::string_view view;
  const bool read = read_line(view);
  line.assign(view);
  return read;
}

bool TextLineReader::read_line(std::string_view& line) {
  const auto stop_only = [](const char* begin, const char* end) {
    return find_line_stop(begin, end);
  };
  return read_line(line, stop_only);
}

TextLineReader::Step TextLineReader::settle(const char* stop) {
  const char* const begin = buffer_.get() + begin_;
  const auto size = static_cast<std::size_t>(stop - begin);
  if (stop != buffer_.get() + end_ || (file_read_ && size > 0)) {
    // At a 0x1A, or at the file's end: what stands before it is the last line.
    if (stop != buffer_.get() + end_) file_read_ = true;
    line_offset_ = buffer_offset_ + begin_;
    begin_ = end_;
    if (size == 0) return Step::none;
    line_ = std::string_view(begin, size);
    return Step::line;
  }
  if (file_read_) return Step::none;
  if (size == capacity_) return gather_long_line();
  refill();
  return Step::scan_again;
}

// Moves the unread bytes, the start of a line, to the front of the buffer and reads behind them,
// so that the line can stand whole in the buffer; marks the file as read when nothing is left.
void TextLineReader::refill() {
  const std::size_t unread = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, unread);
    buffer_offset_ += begin_;
    begin_ = 0;
    end_ = unread;
  }
  const std::size_t count =
      platform::read_some(file_, buffer_.get() + end_, capacity_ - end_, dos_name_);
  if (count == 0) {
    file_read_ = true;
    return;
  }
  if (skip_line_feed_) {
    skip_line_feed_ = false;
    if (buffer_[end_] == '\n') ++begin_;
  }
  end_ += count;
}

// The buffer holds the start of a line and no line end: the line is gathered in carry_ from
// pieces read one buffer at a time, at most its first longest_text_line bytes.
TextLineReader::Step TextLineReader::gather_long_line() {
  line_offset_ = buffer_offset_ + begin_;
  carry_.clear();
  carry_.reserve(longest_text_line + line_scan_margin);
  bool overlong = false;
  keep(buffer_.get() + begin_, end_ - begin_, overlong);
  for (;;) {
    buffer_offset_ += end_;
    begin_ = end_ = 0;
    const std::size_t count = platform::read_some(file_, buffer_.get(), capacity_, dos_name_);
    if (count == 0) {
      file_read_ = true;
      break;
    }
    end_ = count;
    const char* const stop = find_line_stop(buffer_.get(), buffer_.get() + end_);
    keep(buffer_.get(), static_cast<std::size_t>(stop - buffer_.get()), overlong);
    if (stop == buffer_.get() + end_) continue;
    if (*stop == end_of_file_mark) {
      file_read_ = true;
      begin_ = end_;
    } else {
      pass_line_end(stop);
    }
    break;
  }
  if (overlong && long_line_ == LongLine::skip) {
    ++long_lines_skipped_;
    return Step::scan_again;
  }
  return Step::scan_carried;
}

// Keeps what a piece of the line adds to its first longest_text_line bytes; the rest of a longer
// line is read past, and the line marked as too long.
void TextLineReader::keep(const char* piece, std::size_t size, bool& overlong) {
  const std::size_t room = longest_text_line - carry_.size();
  if (size > room) overlong = true;
  carry_.append(piece, std::min(size, room));
}

}  // namespace korvanix
