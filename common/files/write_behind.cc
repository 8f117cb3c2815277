#include "files/write_behind.h"

#include <utility>

namespace korvanix {

WriteBehind::WriteBehind(WriteAll write_all) : write_all_(std::move(write_all)) {}

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  given_.notify_one();
  thread_.join();
}

void WriteBehind::write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  wait(lock);
  piece_ = bytes;
  writing_ = true;
  lock.unlock();
  if (thread_.joinable()) {
    given_.notify_one();
  } else {
    thread_ = std::thread(&WriteBehind::write_pieces, this);
  }
}

void WriteBehind::wait() {
  std::unique_lock lock(mutex_);
  wait(lock);
}

void WriteBehind::wait(std::unique_lock<std::mutex>& lock) {
  written_.wait(lock, [this] { return !writing_; });
  if (error_) std::rethrow_exception(error_);
}

void WriteBehind::write_pieces() {
  std::unique_lock lock(mutex_);
  for (;;) {
    given_.wait(lock, [this] { return writing_ || stopping_; });
    // The piece given before the end is written still.
    if (!writing_) return;
    const std::string_view piece = piece_;
    lock.unlock();
    std::exception_ptr error;
    try {
      write_all_(piece);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    writing_ = false;
    error_ = error;
    written_.notify_one();
  }
}

}  // namespace korvanix
