#pragma once
// Changes to the entries of some directories, as inotify reports them, so a test can stop a
// program at the k-th thing it does to its files rather than at a guessed moment.

#include <chrono>
#include <filesystem>
#include <vector>

namespace korvanix::faults {

class FileEvents {
 public:
  explicit FileEvents(const std::vector<std::filesystem::path>& directories);
  ~FileEvents();
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;

  // Forgets every event reported so far.
  void drain();
  // Waits until `count` events have come since the last drain or wait, or until no event comes
  // for `quiet`; gives the number that came.
  int wait_for(int count, std::chrono::milliseconds quiet = std::chrono::milliseconds(1000));

 private:
  int descriptor_ = -1;
};

}  // namespace korvanix::faults
