#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <variant>

#include "byte_block.h"
#include "dos_path.h"
#include "run_time_error.h"

namespace korvanix {

namespace {

constexpr std::size_t read_buffer_size = 64 * 1024;

// A descriptor open for reading, or the error that stopped it.
std::variant<int, RunTimeError> try_open_for_reading(std::string_view dos_name) {
  // A name that can name no file (on a drive that is not mapped) is a file that is not there.
  const auto path = try_resolve_dos_name(dos_name);
  if (!path) return RunTimeError(error_name::file_not_found, std::string(dos_name));
  int descriptor = -1;
  do {
    descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return file_error(errno, FileAccess::read, dos_name);
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  }
  return descriptor;
}

int open_for_reading(std::string_view dos_name) {
  auto opened = try_open_for_reading(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  return std::get<int>(opened);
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

struct ClosingDescriptor {
  explicit ClosingDescriptor(int descriptor) : value(descriptor) {}
  ~ClosingDescriptor() { ::close(value); }
  ClosingDescriptor(const ClosingDescriptor&) = delete;
  ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;
  int value;
};

ssize_t read_some(int descriptor, char* into, std::size_t size) {
  ssize_t count = 0;
  do {
    count = ::read(descriptor, into, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

void write_all(int descriptor, std::string_view bytes, std::string_view dos_name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw file_error(errno, FileAccess::create, dos_name);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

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
    : dos_name_(dos_name),
      long_line_(long_line),
      descriptor_(open_for_reading(dos_name)),
      buffer_(read_buffer_size) {}

TextLineReader::~TextLineReader() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool TextLineReader::fill() {
  if (at_end_) return false;
  buffer_offset_ += end_;
  begin_ = 0;
  const ssize_t count = read_some(descriptor_, buffer_.data(), buffer_.size());
  if (count < 0) throw file_error(errno, FileAccess::read, dos_name_);
  end_ = static_cast<std::size_t>(count);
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
  const ClosingDescriptor descriptor(open_for_reading(dos_name));
  std::string bytes(size, '\0');
  for (std::size_t done = 0; done < size;) {
    ssize_t count = 0;
    do {
      count = ::pread(descriptor.value, bytes.data() + done, size - done,
                      static_cast<off_t>(offset + done));
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw file_error(errno, FileAccess::read, dos_name);
    if (count == 0) throw RunTimeError(error_name::input_past_end_of_file, std::string(dos_name));
    done += static_cast<std::size_t>(count);
  }
  return bytes;
}

std::string read_file_bytes(std::string_view dos_name) {
  const int descriptor = open_for_reading(dos_name);
  std::string bytes;
  char chunk[read_buffer_size];
  for (;;) {
    const ssize_t count = read_some(descriptor, chunk, sizeof chunk);
    if (count < 0) {
      const int error = errno;
      ::close(descriptor);
      throw file_error(error, FileAccess::read, dos_name);
    }
    if (count == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return bytes;
}

OutputFile::OutputFile(const std::filesystem::path& path, std::string_view dos_name, Mode mode,
                       std::size_t buffer_size)
    : dos_name_(dos_name), buffer_limit_(buffer_size) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::append ? O_APPEND : O_TRUNC);
  do {
    descriptor_ = ::open(path.c_str(), flags, 0666);
  } while (descriptor_ < 0 && errno == EINTR);
  if (descriptor_ < 0) throw file_error(errno, FileAccess::create, dos_name);
  struct stat status {};
  if (mode == Mode::append && fstat(descriptor_, &status) == 0) {
    size_when_opened_ = static_cast<std::uint64_t>(status.st_size);
  }
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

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
    write_all(descriptor_, bytes, dos_name_);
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
  write_all(descriptor_, std::string_view(buffer_.get(), used_), dos_name_);
  written_ += used_;
  used_ = 0;
}

void OutputFile::close() {
  if (descriptor_ < 0) return;
  flush();
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0 && errno != EINTR) {
    throw file_error(errno, FileAccess::create, dos_name_);
  }
}

void replace_file_atomically(std::string_view dos_name, std::string_view bytes) {
  replace_file_atomically(dos_name, [bytes](OutputFile& file) { file.write(bytes); });
}

void replace_file_atomically(std::string_view dos_name,
                             const std::function<void(OutputFile&)>& write) {
  const std::filesystem::path target = resolve_dos_name(dos_name);
  std::filesystem::path temporary = target;
  // One fixed name per file: a run killed before its rename leaves at most this one file, which
  // the next run of the same program empties and renames away. Only one run works in a directory
  // at a time.
  temporary += ".korvanix-new";
  try {
    OutputFile file(temporary, dos_name);
    write(file);
    file.close();
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw file_error(error, FileAccess::create, dos_name);
  }
}

NewFile write_new_file(const std::filesystem::path& path, std::string_view dos_name,
                       std::string_view bytes) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0 && errno == EEXIST) return NewFile::name_taken;
  if (descriptor < 0) throw file_error(errno, FileAccess::create, dos_name);
  try {
    write_all(descriptor, bytes, dos_name);
  } catch (...) {
    ::close(descriptor);
    throw;
  }
  if (::close(descriptor) != 0 && errno != EINTR) {
    throw file_error(errno, FileAccess::create, dos_name);
  }
  return NewFile::written;
}

void rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string_view to_dos_name) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    throw file_error(errno, FileAccess::create, to_dos_name);
  }
}

std::optional<RunTimeError> reading_error(std::string_view dos_name) {
  auto opened = try_open_for_reading(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  ::close(std::get<int>(opened));
  return std::nullopt;
}

namespace {

void append_open_text_file(int descriptor, std::string_view dos_name, OutputFile& out) {
  const ClosingDescriptor closing(descriptor);
  const auto chunk = std::make_unique_for_overwrite<char[]>(read_buffer_size);
  for (;;) {
    const ssize_t count = read_some(descriptor, chunk.get(), read_buffer_size);
    if (count < 0) throw file_error(errno, FileAccess::read, dos_name);
    const std::string_view piece(chunk.get(), static_cast<std::size_t>(count));
    const std::size_t mark = piece.find(end_of_file_mark);
    out.write(piece.substr(0, mark));
    if (count == 0 || mark != std::string_view::npos) return;
  }
}

}  // namespace

void append_text_file(std::string_view dos_name, OutputFile& out) {
  append_open_text_file(open_for_reading(dos_name), dos_name, out);
}

std::optional<RunTimeError> append_readable_text_file(std::string_view dos_name, OutputFile& out) {
  auto opened = try_open_for_reading(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  append_open_text_file(std::get<int>(opened), dos_name, out);
  return std::nullopt;
}

void delete_file(std::string_view dos_name) {
  const std::filesystem::path path = resolve_dos_name(dos_name);
  if (::unlink(path.c_str()) != 0) throw file_error(errno, FileAccess::remove, dos_name);
}

bool dos_entry_exists(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  struct stat status {};
  return path && ::stat(path->c_str(), &status) == 0;
}

}  // namespace korvanix
