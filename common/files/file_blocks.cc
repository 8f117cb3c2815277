#include "files/file_blocks.h"

#include <cstring>
#include <utility>

namespace korvanix {

FileBlocks::FileBlocks(ReadSome read_some, std::size_t block_size, std::size_t front_room,
                       std::size_t margin, ReadingAhead reading_ahead)
    : read_some_(std::move(read_some)),
      block_size_(block_size),
      front_room_(front_room),
      margin_(margin),
      reading_ahead_(reading_ahead),
      blocks_(1) {
  allocate(blocks_[0]);
}

FileBlocks::~FileBlocks() { stop_reading_ahead(); }

void FileBlocks::stop_reading_ahead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  freed_.notify_one();
  thread_.join();
}

void FileBlocks::allocate(Block& block) const {
  block.storage = std::make_unique<char[]>(front_room_ + block_size_ + margin_);
  block.bytes = block.storage.get() + front_room_;
}

std::string_view FileBlocks::next(std::string_view kept) {
  std::unique_lock lock(mutex_);
  // The thread is ahead when the reader finds more blocks read than it would wait for.
  if (filled_count_ > blocks_per_wake) waits_in_a_row_ = 0;
  if (filled_count_ == 0 && thread_.joinable() && !file_read_) {
    if (++waits_in_a_row_ == waits_before_stopping) {
      // The reader is faster than the reads, so reading ahead costs more in wakes than it
      // saves: the thread stops, and the blocks it read are given first.
      lock.unlock();
      stop_reading_ahead();
      lock.lock();
    } else {
      filled_.wait(lock, [this] { return filled_count_ >= blocks_per_wake || file_read_; });
    }
  }
  if (filled_count_ == 0 && !file_read_) {
    lock.unlock();
    return read_here(kept);
  }
  const bool at_end = filled_count_ == 0;
  if (at_end && error_) std::rethrow_exception(error_);
  // The thread leaves the blocks read alone, and the one given, so the copy needs no lock; at the
  // file's end it reads no more, and the next block is given with no bytes.
  const std::size_t next_block = (given_ + 1) % blocks_.size();
  Block& block = blocks_[next_block];
  lock.unlock();
  if (!kept.empty()) std::memcpy(block.bytes - kept.size(), kept.data(), kept.size());
  lock.lock();
  given_ = next_block;
  if (at_end) return {block.bytes, 0};
  if (--filled_count_ == ring_size - 1 - blocks_per_wake) freed_.notify_one();
  return {block.bytes, block.size};
}

// Reads here, into the block after the one given: before the reading ahead starts, without it,
// or after it stopped. Starts it once the first read fills its block.
std::string_view FileBlocks::read_here(std::string_view kept) {
  const std::size_t next_block = (given_ + 1) % blocks_.size();
  Block& block = blocks_[next_block];
  if (!kept.empty()) std::memmove(block.bytes - kept.size(), kept.data(), kept.size());
  block.size = read_some_(block.bytes, block_size_);
  given_ = next_block;
  const std::string_view bytes(block.bytes, block.size);
  if (reading_ahead_ == ReadingAhead::yes && blocks_.size() == 1 && block.size == block_size_) {
    blocks_.resize(ring_size);
    for (std::size_t other = 1; other < ring_size; ++other) allocate(blocks_[other]);
    thread_ = std::thread(&FileBlocks::read_ahead, this);
  }
  return bytes;
}

void FileBlocks::read_ahead() {
  for (;;) {
    std::size_t slot = 0;
    {
      std::unique_lock lock(mutex_);
      if (filled_count_ == ring_size - 1) {
        freed_.wait(lock, [this] {
          return stopping_ || filled_count_ <= ring_size - 1 - blocks_per_wake;
        });
      }
      if (stopping_) return;
      slot = (given_ + 1 + filled_count_) % ring_size;
    }
    Block& block = blocks_[slot];
    std::exception_ptr error;
    std::size_t count = 0;
    try {
      count = read_some_(block.bytes, block_size_);
    } catch (...) {
      error = std::current_exception();
    }
    bool waking = true;
    {
      const std::lock_guard lock(mutex_);
      if (count > 0) {
        block.size = count;
        waking = ++filled_count_ == blocks_per_wake;
      } else {
        file_read_ = true;
        error_ = error;
      }
    }
    if (waking) filled_.notify_one();
    if (count == 0) return;
  }
}

}  // namespace korvanix
