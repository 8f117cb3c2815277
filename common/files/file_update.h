#pragma once
// Files replaced only when their bytes change. The new bytes are held in memory up to a bound, and
// past it go through the file's temporary file; before anything replaces the file they are
// compared with the regular file at its name, which is left as it is when it holds them already:
// its time stamps, its inode and its mode stay.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace korvanix {

// Takes the next piece of a file's new bytes.
using AppendBytes = std::function<void(std::string_view piece)>;

enum class FileUpdate { left_alone, replaced };

// The new bytes of a file held in memory at most: a chart with its pre-files fits many times over,
// and the run's memory stays far below its bound whatever a pre-file holds.
inline constexpr std::size_t held_new_bytes = 1024 * 1024;

// The regular file at a name compared piece by piece with the bytes it is to hold: read no further
// than they match, never past its own size, and never through a link (anything but a regular file
// there, or nothing, holds no bytes). A read that fails is the RunTimeError of reading
// `dos_name`.
class FileComparison {
 public:
  FileComparison(const platform::Location& target, std::string_view dos_name);
  ~FileComparison();
  FileComparison(const FileComparison&) = delete;
  FileComparison& operator=(const FileComparison&) = delete;

  // Bytes of another size than the file's are not its bytes, and nothing is read.
  void expect_size(std::uint64_t size);
  // The next piece of the bytes it is to hold.
  void compare(std::string_view piece);
  // Whether the pieces compared so far are the whole file.
  bool whole_file_matched() const { return same_ && compared_ == old_->size; }

 private:
  bool next_bytes_are(std::string_view expected);

  std::optional<platform::RegularFile> old_;
  std::string dos_name_;
  bool same_;
  std::uint64_t compared_ = 0;
  std::unique_ptr<char[]> buffer_;
};

// Gives the file at `target` (`dos_name` in reports) the bytes that `write` passes to its
// AppendBytes. When the entry at `target` is a regular file that holds exactly those bytes, it is
// left alone. Anything else there (other bytes, a link, which is never followed, a directory, a
// FIFO, nothing) is replaced through a FileReplacement, so it keeps the mode of a regular file it
// replaces. The old file is read only as far as it matches the new bytes, never past their size:
// while they are held in memory (at most `held_in_memory` bytes), a file of another size is
// replaced without a read; larger new bytes are compared as they go to the temporary file.
// Failures are the RunTimeErrors of reading and replacing; the temporary file is then gone.
FileUpdate update_file(const platform::Location& target, std::string_view dos_name,
                       const std::function<void(const AppendBytes& append)>& write,
                       std::size_t held_in_memory = held_new_bytes);

}  // namespace korvanix
