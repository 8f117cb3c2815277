#include "files/output_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <variant>

#include "base/run_time_error.h"
#include "dos/dos_path.h"

namespace korvanix {

namespace {

constexpr std::size_t read_buffer_size = 64 * 1024;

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

platform::FileHandle open_for_reading(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  return std::move(std::get<platform::ReadableFile>(opened).file);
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
                       std::size_t buffer_size, WritingBehind writing_behind)
    : dos_name_(dos_name), file_(platform::create_anew(path, dos_name)), buffer_limit_(buffer_size) {
  if (writing_behind == WritingBehind::yes) {
    behind_ = std::make_unique<WriteBehind>(
        [this](std::string_view bytes) { platform::write_all(file_, bytes, dos_name_); });
  }
}

OutputFile::~OutputFile() = default;

// The buffer grows to what is written, up to its limit, so a small file costs no large buffer.
void OutputFile::reserve(std::size_t size) {
  if (size <= capacity_) return;
  const std::size_t capacity = std::max(size, std::min(buffer_limit_, std::max(2 * capacity_, size)));
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
  in_place_limit_ = std::min(capacity_, buffer_limit_);
}

void OutputFile::write(std::string_view bytes) {
  if (used_ + bytes.size() > buffer_limit_) flush();
  if (bytes.size() >= buffer_limit_) {
    if (behind_) behind_->wait();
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
  if (!behind_) {
    platform::write_all(file_, std::string_view(buffer_.get(), used_), dos_name_);
  } else {
    // The full buffer is written while the other one is filled.
    behind_->write(std::string_view(buffer_.get(), used_));
    std::swap(buffer_, written_buffer_);
    std::swap(capacity_, written_capacity_);
    if (capacity_ < written_capacity_) {
      buffer_ = std::make_unique_for_overwrite<char[]>(written_capacity_);
      capacity_ = written_capacity_;
    }
    in_place_limit_ = std::min(capacity_, buffer_limit_);
  }
  written_ += used_;
  used_ = 0;
}

void OutputFile::close() {
  if (!file_.is_open()) return;
  // The last piece is written here: a file of one piece costs no thread.
  if (behind_) behind_->wait();
  platform::write_all(file_, std::string_view(buffer_.get(), used_), dos_name_);
  written_ += used_;
  used_ = 0;
  platform::close_written(file_, dos_name_);
}

namespace {

// One fixed temporary name per file: a run killed before its rename leaves at most this one file,
// which the next holder of the directory's lock removes. Only one run works in a directory at a
// time.
platform::Location temporary_of(const platform::Location& target) {
  platform::Location temporary = target;
  temporary.name += temporary_file_suffix;
  return temporary;
}

}  // namespace

FileReplacement::FileReplacement(const platform::Location& target, std::string_view dos_name)
    : target_(target),
      temporary_(temporary_of(target)),
      dos_name_(dos_name),
      registered_(temporary_) {}

FileReplacement::~FileReplacement() {
  if (!file_ || committed_) return;
  file_.reset();
  platform::remove_entry_quietly(temporary_);
}

OutputFile& FileReplacement::file() {
  if (!file_) {
    file_.emplace(temporary_, dos_name_);
    file_->keep_permissions_of(target_);
  }
  return *file_;
}

void FileReplacement::commit() {
  file().close();
  platform::rename_over(temporary_, target_, dos_name_);
  committed_ = true;
}

void replace_file_atomically(std::string_view dos_name, std::string_view bytes) {
  FileReplacement replacement(resolve_dos_name(dos_name), dos_name);
  replacement.file().write(bytes);
  replacement.commit();
}

std::optional<RunTimeError> reading_error(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  return std::nullopt;
}

namespace {

void append_open_text_file(const platform::FileHandle& file, std::string_view dos_name,
                           const std::function<void(std::string_view piece)>& append) {
  const auto chunk = std::make_unique_for_overwrite<char[]>(read_buffer_size);
  for (;;) {
    const std::size_t count = platform::read_some(file, chunk.get(), read_buffer_size, dos_name);
    const std::string_view piece(chunk.get(), count);
    const std::size_t mark = piece.find(end_of_file_mark);
    append(piece.substr(0, mark));
    if (count == 0 || mark != std::string_view::npos) return;
  }
}

}  // namespace

std::optional<RunTimeError> append_readable_text_file(
    std::string_view dos_name, const std::function<void(std::string_view piece)>& append) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  append_open_text_file(std::get<platform::ReadableFile>(opened).file, dos_name, append);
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
