#pragma once
// One run at a time: exclusive locks on whole directories (platform::try_lock_directory: flock on
// the directory itself on Linux, so no lock file appears; a lock file on Windows). The system
// drops a lock when its holder ends, however it ends.

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform.h"

namespace korvanix {

// How long a run waits for another run to leave its directories.
inline constexpr std::chrono::milliseconds run_wait_limit = std::chrono::minutes(10);

// Whether `entry_name` is the temporary file behind a chart file or KORVANIX.CFG (in any letter
// case), which only a run or a save that was killed before its rename leaves behind.
bool is_left_temporary_file(std::string_view entry_name);

class DirectoryLocks {
 public:
  // Locks each directory of `directories` that can be opened, a directory reached under two
  // names once, in the order of their identity (device and inode number, or volume serial and
  // file index), so that two callers locking the same directories never wait for each other in a
  // circle. A directory that cannot be opened is left unlocked. While another process holds one, waits until `wait_limit` has passed since the
  // call, then throws the RunTimeError "Directory is in use by another run" naming it; a lock
  // the file system refuses is a "Device I/O error" naming it.
  DirectoryLocks(const std::vector<std::filesystem::path>& directories,
                 std::chrono::milliseconds wait_limit);
  ~DirectoryLocks();
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;

  // Removes every left temporary file (is_left_temporary_file) in `directory`, one of the
  // locked directories: links and FIFOs of those names too, never what a link points to.
  // Entries that cannot be removed stay; what writes next under that name reports it.
  void remove_left_temporary_files(const std::filesystem::path& directory) const;

 private:
  std::vector<platform::FileHandle> locks_;
};

}  // namespace korvanix
