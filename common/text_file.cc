#include "text_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <variant>

#include "byte_block.h"
#include "dos_path.h"
#include "run_time_error.h"

namespace korvanix {

namespace {

constexpr std::size_t read_buffer_size = 64 * 1024;

platform::FileHandle open_for_reading(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  return std::move(std::get<platform::ReadableFile>(opened).file);
}

// The first CR, LF or 0x1A in [from, end), or end, looked for a block of bytes at a time.
inline const char* find_line_stop(const char* from, const char* end) {
  for (; end - from >= static_cast<std::ptrdiff_t>(ByteBlock::size); from += ByteBlock::size) {
    const ByteBlock block(from);
    const std::uint32_t stops =
        block.equal('\r') | block.equal('\n') | block.equal(end_of_file_mark);
    if (stops != 0) return from + std::countr_zero(stops);
  }
  for (; from < end; ++from) {
    if (*from == '\r' || *from == '\n' || *from == end_of_file_mark) return from;
  }
  return end;
}

}  // namespace

std::variant<platform::ReadableFile, RunTimeError> open_regular_file(std::string_view dos_name) {
  // A name that can name no file (on a drive that is not mapped) is a file that is not there.
  const auto path = try_resolve_dos_name(dos_name);
  if (!path) return RunTimeError(error_name::file_not_found, std::string(dos_name));
  auto opened = platform::open_to_read(*path);
  if (const auto* error = std::get_if<platform::SystemError>(&opened)) {
    return platform::file_error(*error, FileAccess::read, dos_name);
  }
  if (std::get<platform::ReadableFile>(opened).kind != platform::FileKind::regular) {
    return RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  }
  return std::move(std::get<platform::ReadableFile>(opened));
}

std::vector<std::string> split_text_lines(std::string_view content) {
  content = content.substr(0, content.find(end_of_file_mark));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '\r' && content[i] != '\n') continue;
    lines.emplace_back(content.substr(start, i - start));
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

// A line that stands whole in the buffer is never too long, so the usual line needs no check.
static_assert(read_buffer_size <= longest_text_line);

TextLineReader::TextLineReader(std::string_view dos_name, LongLine long_line)
    : TextLineReader(dos_name, open_for_reading(dos_name), long_line) {}

TextLineReader::TextLineReader(std::string_view dos_name, platform::FileHandle file,
                               LongLine long_line)
    : dos_name_(dos_name), long_line_(long_line), file_(std::move(file)), buffer_(read_buffer_size) {}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::fill() {
  if (at_end_) return false;
  buffer_offset_ += end_;
  begin_ = 0;
  const std::size_t count = platform::read_some(file_, buffer_.data(), buffer_.size(), dos_name_);
  end_ = count;
  if (count == 0) at_end_ = true;
  return count > 0;
}

bool TextLineReader::read_line(std::string& line) {
  std::string_view view;
  const bool read = read_line(view);
  line.assign(view);
  return read;
}

bool TextLineReader::read_line(std::string_view& line) {
  // The usual line stands whole in the buffer behind the line end of the one before.
  if (!skip_line_feed_ && begin_ < end_) {
    const char* const start = buffer_.data() + begin_;
    const char* const end = buffer_.data() + end_;
    const char* const stop = find_line_stop(start, end);
    if (stop != end && *stop != end_of_file_mark) {
      line = std::string_view(start, static_cast<std::size_t>(stop - start));
      line_offset_ = buffer_offset_ + begin_;
      const char* next = stop + 1;
      if (*stop == '\r') {
        if (next == end) skip_line_feed_ = true;
        else if (*next == '\n') ++next;
      }
      begin_ = static_cast<std::size_t>(next - buffer_.data());
      return true;
    }
  }
  carry_.clear();
  bool any = false;
  bool started = false;
  bool overlong = false;
  for (;;) {
    if (begin_ == end_ && !fill()) {
      line = carry_;
      return any && !(overlong && long_line_ == LongLine::skip);
    }
    if (skip_line_feed_) {
      skip_line_feed_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    if (!started) line_offset_ = buffer_offset_ + begin_;
    started = true;
    const char* start = buffer_.data() + begin_;
    const char* stop = find_line_stop(start, buffer_.data() + end_);
    const auto length = static_cast<std::size_t>(stop - start);
    if (stop == buffer_.data() + end_) {
      keep(start, length, overlong);
      any = true;
      begin_ = end_;
      continue;
    }
    if (carry_.empty() && !overlong) {
      line = std::string_view(start, length);
    } else {
      keep(start, length, overlong);
      line = carry_;
    }
    const bool at_mark = *stop == end_of_file_mark;
    if (at_mark) {
      at_end_ = true;
      begin_ = end_ = 0;
    } else {
      begin_ += length + 1;
      skip_line_feed_ = *stop == '\r';
    }
    if (overlong && long_line_ == LongLine::skip) {
      if (at_mark) return false;
      carry_.clear();
      any = false;
      started = false;
      overlong = false;
      continue;
    }
    return !at_mark || any || length > 0;
  }
}

// Keeps what a piece of the line adds to its first longest_text_line bytes; the rest of a longer
// line is read past, and the line marked as too long.
void TextLineReader::keep(const char* piece, std::size_t size, bool& overlong) {
  const std::size_t room = longest_text_line - carry_.size();
  if (size > room) overlong = true;
  carry_.append(piece, std::min(size, room));
}

std::string read_file_range(std::string_view dos_name, std::uint64_t offset, std::size_t size) {
  const platform::FileHandle file = open_for_reading(dos_name);
  std::string bytes(size, '\0');
  for (std::size_t done = 0; done < size;) {
    const std::size_t count =
        platform::read_some_at(file, bytes.data() + done, size - done, offset + done, dos_name);
    if (count == 0) throw RunTimeError(error_name::input_past_end_of_file, std::string(dos_name));
    done += count;
  }
  return bytes;
}

std::string read_file_bytes(std::string_view dos_name) {
  const platform::FileHandle file = open_for_reading(dos_name);
  std::string bytes;
  char chunk[read_buffer_size];
  while (const std::size_t count = platform::read_some(file, chunk, sizeof chunk, dos_name)) {
    bytes.append(chunk, count);
  }
  return bytes;
}

OutputFile::OutputFile(const platform::Location& path, std::string_view dos_name,
                       std::size_t buffer_size)
    : dos_name_(dos_name), file_(platform::create_anew(path, dos_name)), buffer_limit_(buffer_size) {}

OutputFile::~OutputFile() = default;

// The buffer grows to what is written, up to its limit, so a small file costs no large buffer.
void OutputFile::reserve(std::size_t size) {
  if (size <= capacity_) return;
  const std::size_t capacity = std::max(size, std::min(buffer_limit_, std::max(2 * capacity_, size)));
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void OutputFile::write(std::string_view bytes) {
  if (used_ + bytes.size() > buffer_limit_) flush();
  if (bytes.size() >= buffer_limit_) {
    platform::write_all(file_, bytes, dos_name_);
    written_ += bytes.size();
    return;
  }
  reserve(used_ + bytes.size());
  bytes.copy(buffer_.get() + used_, bytes.size());
  used_ += bytes.size();
}

void OutputFile::make_room(std::size_t size) {
  if (used_ + size > buffer_limit_) flush();
  reserve(used_ + size);
}

void OutputFile::flush() {
  platform::write_all(file_, std::string_view(buffer_.get(), used_), dos_name_);
  written_ += used_;
  used_ = 0;
}

void OutputFile::close() {
  if (!file_.is_open()) return;
  flush();
  platform::close_written(file_, dos_name_);
}

void replace_file_atomically(std::string_view dos_name, std::string_view bytes) {
  replace_file_atomically(dos_name, [bytes](OutputFile& file) { file.write(bytes); });
}

void replace_file_atomically(std::string_view dos_name,
                             const std::function<void(OutputFile&)>& write) {
  const platform::Location target = resolve_dos_name(dos_name);
  platform::Location temporary = target;
  // One fixed name per file: a run killed before its rename leaves at most this one file, which
  // the next holder of the directory's lock removes. Only one run works in a directory at a time.
  temporary.name += temporary_file_suffix;
  const platform::RegisteredTemporaryFile registered(temporary);
  try {
    OutputFile file(temporary, dos_name);
    write(file);
    file.close();
    platform::rename_over(temporary, target, dos_name);
  } catch (...) {
    platform::remove_entry_quietly(temporary);
    throw;
  }
}

std::optional<RunTimeError> reading_error(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  return std::nullopt;
}

namespace {

void append_open_text_file(const platform::FileHandle& file, std::string_view dos_name,
                           OutputFile& out) {
  const auto chunk = std::make_unique_for_overwrite<char[]>(read_buffer_size);
  for (;;) {
    const std::size_t count = platform::read_some(file, chunk.get(), read_buffer_size, dos_name);
    const std::string_view piece(chunk.get(), count);
    const std::size_t mark = piece.find(end_of_file_mark);
    out.write(piece.substr(0, mark));
    if (count == 0 || mark != std::string_view::npos) return;
  }
}

}  // namespace

std::optional<RunTimeError> append_readable_text_file(std::string_view dos_name, OutputFile& out) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  append_open_text_file(std::get<platform::ReadableFile>(opened).file, dos_name, out);
  return std::nullopt;
}

void delete_file(std::string_view dos_name) {
  if (platform::remove_entry(resolve_dos_name(dos_name), dos_name) == platform::Removal::absent) {
    throw RunTimeError(error_name::file_not_found, std::string(dos_name));
  }
}

void delete_entry_if_present(std::string_view dos_name) {
  platform::remove_entry(resolve_dos_name(dos_name), dos_name);
}

bool dos_entry_missing(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  return !path || platform::is_absent(*path);
}

}  // namespace korvanix
