#include "files/line_reader.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "files/file_reading.h"
#include "text/byte_block.h"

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
                               LongLine long_line, std::size_t buffer_size,
                               ReadingAhead reading_ahead)
    : dos_name_(dos_name),
      long_line_(long_line),
      file_(std::move(file)),
      capacity_(std::clamp<std::size_t>(buffer_size, 1, longest_text_line)),
      blocks_([this](char* into, std::size_t size) {
                return platform::read_some(file_, into, size, dos_name_);
              },
              capacity_, capacity_, line_scan_margin, reading_ahead) {
  // Before the first block: an empty one, at the place of the first.
  buffer_ = blocks_.before_first().data() - capacity_;
  begin_ = end_ = block_end_ = capacity_;
  buffer_offset_ = 0 - std::uint64_t{capacity_};
}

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
  const char* const begin = buffer_ + begin_;
  const auto size = static_cast<std::size_t>(stop - begin);
  if (stop != buffer_ + end_ || (file_read_ && size > 0)) {
    // At a 0x1A, or at the file's end: what stands before it is the last line.
    if (stop != buffer_ + end_) file_read_ = true;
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

// Shows the block's next bytes behind the unread ones, the start of a line, up to capacity_ in
// all, so that the line can stand whole in the buffer; at the block's end, the next block with
// the unread bytes in front of it. Marks the file as read when nothing is left.
void TextLineReader::refill() {
  std::size_t fresh = end_;  // where the bytes not looked at yet start
  if (end_ == block_end_) {
    if (!next_block()) {
      file_read_ = true;
      return;
    }
    fresh = capacity_;
  }
  end_ = std::min(block_end_, begin_ + capacity_);
  if (skip_line_feed_) {
    skip_line_feed_ = false;
    if (buffer_[fresh] == '\n') ++begin_;
  }
}

// Moves on to the next block, with the unread bytes kept in the room before its first byte;
// false at the file's end, where the block has no bytes.
bool TextLineReader::next_block() {
  const std::size_t kept = end_ - begin_;
  const std::string_view block = blocks_.next(std::string_view(buffer_ + begin_, kept));
  buffer_offset_ += block_end_ - capacity_;
  buffer_ = block.data() - capacity_;
  begin_ = capacity_ - kept;
  end_ = capacity_;
  block_end_ = capacity_ + block.size();
  return !block.empty();
}

// The buffer holds the start of a line and no line end: the line is gathered in carry_ from
// pieces of up to a buffer's size, at most its first longest_text_line bytes.
TextLineReader::Step TextLineReader::gather_long_line() {
  line_offset_ = buffer_offset_ + begin_;
  carry_.clear();
  carry_.reserve(longest_text_line + line_scan_margin);
  bool overlong = false;
  keep(buffer_ + begin_, end_ - begin_, overlong);
  for (;;) {
    begin_ = end_;
    if (end_ == block_end_ && !next_block()) {
      file_read_ = true;
      break;
    }
    end_ = std::min(block_end_, begin_ + capacity_);
    const char* const piece = buffer_ + begin_;
    const char* const stop = find_line_stop(piece, buffer_ + end_);
    keep(piece, static_cast<std::size_t>(stop - piece), overlong);
    if (stop == buffer_ + end_) continue;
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
