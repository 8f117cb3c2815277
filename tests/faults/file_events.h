#pragma once
// Changes to the entries of some directories, as inotify reports them, so a test can stop a
// program at the k-th thing it does to its files rather than at a guessed moment; or the uses of
// some files, so a test can tell that a program never looked into them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix::faults {

// What is counted: changes to entries and files; every opening or read of a file; reads alone.
enum class Watched { changes, opens_and_reads, reads };

class FileEvents {
 public:
  explicit FileEvents(const std::vector<std::filesystem::path>& directories,
                      Watched watched = Watched::changes);
  ~FileEvents();
  FileEvents(const FileEvents&) = delete;
  FileEvents& operator=(const FileEvents&) = delete;

  // Forgets every event reported so far.
  void drain();
  // Waits until `count` events have come since the last drain or wait, or until no event comes
  // for `quiet`; gives the number that came.
  int wait_for(int count, std::chrono::milliseconds quiet = std::chrono::milliseconds(1000));
  // The events that come until none comes for `quiet`, in order, each as its kind and the name of
  // the entry: "MOVED_TO KORVANIX.CFG", "CLOSE_WRITE KORVANIX.LCK".
  std::vector<std::string> named_events(
      std::chrono::milliseconds quiet = std::chrono::milliseconds(200));
  // As named_events, but only until the event `named` ("CREATE KORVANIX.CFG.korvanix-new") has
  // come, and so at once after it: the events read by then, the others that the system reported
  // together with it included.
  std::vector<std::string> named_events_until(
      std::string_view named, std::chrono::milliseconds quiet = std::chrono::milliseconds(1000));

 private:
  using EachEvent = std::function<void(std::uint32_t mask, std::string_view entry)>;
  // Reads the events that came, giving each of those watched to `each`; false, without a call,
  // when none comes for `quiet`.
  bool next_events(const EachEvent& each, std::chrono::milliseconds quiet);

  int descriptor_ = -1;
  std::uint32_t mask_;
};

// One whole run, as a test that stops later runs at random moments inside one needs it: how long
// it took, how many changes it made, and whether it ended well.
struct MeasuredRun {
  std::chrono::steady_clock::duration time{};
  int events = 0;
  bool succeeded = false;
};

// Runs `run_to_end` (true when the run ended well) once and counts the changes it makes in
// `events`' directories.
MeasuredRun measure_run(FileEvents& events, const std::function<bool()>& run_to_end);

}  // namespace korvanix::faults
