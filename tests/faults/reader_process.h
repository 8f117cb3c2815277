#pragma once
// A second process that keeps reading files whole while a program replaces them, as the board
// shows a bulletin or the generator reads its configuration, and counts every read that gave
// anything but one of the contents the file may have.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvanix::faults {

struct WatchedFile {
  std::filesystem::path path;
  std::vector<std::string> allowed;  // every content a reader may see
};

struct ReadTally {
  long reads = 0;
  long unexpected = 0;         // a read that gave none of the allowed contents
  long missing = 0;            // the file could not be opened
  std::string first_unexpected;  // the first such content, cut to 4 KiB
};

class ReaderProcess {
 public:
  // Starts reading each file in turn, over and over, until stop().
  explicit ReaderProcess(const std::vector<WatchedFile>& files);
  ~ReaderProcess();
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;

  ReadTally stop();

 private:
  struct Shared;
  void keep_reading(const std::vector<WatchedFile>& files);

  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

}  // namespace korvanix::faults
