/*
 * Writes a file's new bytes only if they differ from the old ones. update_file holds them in
 * memory and compares at the end; once they outgrow the limit, it writes them to the replacement
 * and compares as they come. Either way nothing takes the old file's place before commit, which a
 * full match skips.
 */
#include "files/file_update.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/output_file.h"
#include "platform/platform.h"

namespace korvanix {

namespace {

constexpr std::size_t compare_buffer_size = 64 * 1024;

// Appends `piece` to `held`, whose room never grows past `limit`.
void hold(std::string& held, std::string_view piece, std::size_t limit) {
  const std::size_t needed = held.size() + piece.size();
  // Doubles the room up to the limit: with capacity 60, limit 100 and 70 bytes needed, it reserves
  // 100. The caller has checked that the needed size is within the limit.
  if (needed > held.capacity()) held.reserve(std::min(limit, std::max(needed, 2 * held.capacity())));
  held += piece;
}

}  // namespace

// same_ starts false when there is no regular file and never turns true again; each use of old_
// tests it first, so an empty old_ is not dereferenced.
FileComparison::FileComparison(const platform::Location& target, std::string_view dos_name)
    : old_(platform::open_regular_file_itself(target)), dos_name_(dos_name), same_(old_.has_value()) {}

FileComparison::~FileComparison() = default;

void FileComparison::expect_size(std::uint64_t size) { same_ = same_ && size == old_->size; }

void FileComparison::compare(std::string_view piece) {
  if (!same_) return;
  // While same_ holds, compared_ is at most the old size, so the subtraction cannot wrap. With 8
  // of 10 bytes compared, a piece of 3 fails without a read.
  same_ = piece.size() <= old_->size - compared_ && next_bytes_are(piece);
  compared_ += piece.size();
}

bool FileComparison::next_bytes_are(std::string_view expected) {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(compare_buffer_size);
  while (!expected.empty()) {
    const std::size_t count = platform::read_some(
        old_->file, buffer_.get(), std::min(expected.size(), compare_buffer_size), dos_name_);
    // A count of 0 means the file ended earlier than its recorded size.
    if (count == 0 || expected.substr(0, count) != std::string_view(buffer_.get(), count)) {
      return false;
    }
    expected.remove_prefix(count);
  }
  return true;
}

FileUpdate update_file(const platform::Location& target, std::string_view dos_name,
                       const std::function<void(const AppendBytes& append)>& write,
                       std::size_t held_in_memory) {
  FileReplacement replacement(target, dos_name);
  std::string held;
  // Opened when the new bytes are whole, or as soon as they go to the temporary file.
  std::optional<FileComparison> old;
  write([&](std::string_view piece) {
    if (!old && held.size() + piece.size() <= held_in_memory) {
      hold(held, piece, held_in_memory);
      return;
    }
    if (!old) {
      old.emplace(target, dos_name);
      // The held bytes precede this piece, so they go first to both the file and the comparison.
      // From here on `old` is set, and even small pieces bypass memory.
      replacement.file().write(held);
      old->compare(held);
      // The swap releases the memory, which clear() could keep.
      std::string().swap(held);
    }
    replacement.file().write(piece);
    old->compare(piece);
  });
  // Taken before `old` is filled below, as it tells whether the bytes already went to the
  // temporary file.
  const bool written = old.has_value();
  if (!written) {
    old.emplace(target, dos_name);
    old->expect_size(held.size());
    old->compare(held);
  }
  if (old->whole_file_matched()) return FileUpdate::left_alone;
  // Closed before the rename, so that on Windows it meets no handle of ours.
  old.reset();
  if (!written) replacement.file().write(held);
  replacement.commit();
  return FileUpdate::replaced;
}

}  // namespace korvanix
