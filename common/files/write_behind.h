#pragma once
// A file's bytes written on a thread of their own, a piece at a time, while the writer fills the
// next piece: for the work file, whose writing costs the kernel about a fifth of a run. Files of
// a single piece cost no thread.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace korvanix {

class WriteBehind {
 public:
  // Writes all the bytes it is given to the file, as platform::write_all does; it may throw.
  using WriteAll = std::function<void(std::string_view bytes)>;

  explicit WriteBehind(WriteAll write_all);
  // Waits for the piece being written, whose failure is then no news to report.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Has `bytes` written after the piece before, once that is written; they must stay as they are
  // until the next call. A write that failed before throws its error here.
  void write(std::string_view bytes);
  // Waits until every piece given is written; a write that failed throws its error here.
  void wait();

 private:
  void write_pieces();
  void wait(std::unique_lock<std::mutex>& lock);

  WriteAll write_all_;
  std::mutex mutex_;
  std::condition_variable given_;    // a piece to write, or the end
  std::condition_variable written_;  // the piece was written, or failed
  std::string_view piece_;
  bool writing_ = false;  // piece_ is given and not written yet
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace korvanix
