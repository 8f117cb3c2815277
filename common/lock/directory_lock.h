#pragma once
// One run at a time: each directory is held open (platform::Directory) and locked through its
// lock file KORVANIX.LCK (platform::LockFile), which stays in the directory. The system drops a
// lock when its holder ends, however it ends.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace korvanix {

// How long a run waits for another run to leave its directories.
inline constexpr std::chrono::milliseconds run_wait_limit = std::chrono::minutes(10);

// How long a holder waits before it is told that it waits (korvacfg says so on its screen).
inline constexpr std::chrono::milliseconds long_lock_wait = std::chrono::seconds(1);

inline constexpr std::string_view lock_file_name = "KORVANIX.LCK";

// Whether `entry_name` is the temporary file behind a chart file or KORVANIX.CFG (in any letter
// case), which only a run or a save that was killed before its rename leaves behind.
bool is_left_temporary_file(std::string_view entry_name);

// A directory's lock file as one who does not lock finds it.
struct LockFileLook {
  std::string dos_name;
  std::filesystem::path path;  // where the DOS name led, from the working directory
  platform::LockFileState state;
  bool operator==(const LockFileLook&) const = default;
};

class DirectoryLocks {
 public:
  // Opens each directory that `dos_directories` names and holds it (platform::Directory), then
  // its lock file through it, in the order given: a directory's DOS name, "" for the current
  // directory, otherwise ending in a separator as find_host_directory gives it. The lock file is
  // found as any DOS name is (exact spelling first, then without regard to case) and opened as
  // platform::LockFile opens it. A failure of either is the run-time error naming the
  // directory's DOS name and "KORVANIX.LCK" ("Path not found" for a directory that does not
  // exist). A directory reached under two names is held once, with one lock file.
  // Then locks them in the order of the directories' identity (device and inode number, or
  // volume serial and file index), so that two callers locking the same directories never wait
  // for each other in a circle. While another holder has one, waits until `wait_limit` has
  // passed since the call, then throws the RunTimeError "Directory is in use by another run"
  // naming the directory; `on_long_wait`, when given, is called once as the wait passes
  // long_lock_wait.
  DirectoryLocks(const std::vector<std::string>& dos_directories,
                 std::chrono::milliseconds wait_limit,
                 const std::function<void()>& on_long_wait = {});
  ~DirectoryLocks();
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;

  // The directory that dos_directories[index] named, held open as long as the locks.
  const platform::Directory& directory(std::size_t index) const;

  // Removes every left temporary file (is_left_temporary_file) in `directory`, one of the
  // locked directories: links and FIFOs of those names too, never what a link points to.
  // Entries that cannot be removed stay; what writes next under that name reports it.
  void remove_left_temporary_files(const platform::Location& directory) const;

 private:
  struct Held;
  std::vector<std::unique_ptr<Held>> held_;  // in the order they are locked
  std::vector<const Held*> named_;           // by the index of the name given
};

// What a DirectoryLocks on `dos_directories` would meet, found without locking, waiting or
// making anything: each directory opened as DirectoryLocks opens it (and left at once), its lock
// file found as it finds it and looked at (platform::look_at_lock_file). A failure is the
// RunTimeError that DirectoryLocks would give. A directory reached under two names is looked at
// once, under the first.
std::vector<LockFileLook> look_at_lock_files(const std::vector<std::string>& dos_directories);

}  // namespace korvanix
