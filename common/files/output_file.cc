#include "files/output_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dos/dos_path.h"

namespace korvanix {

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

}  // namespace korvanix
