#pragma once
// A file's bytes from start to end, a block at a time, each block with room before it for the
// bytes that the reader keeps from the block before (the start of a line), so that they run on
// into the new ones without the block being copied. Read on demand, or read ahead on a thread of
// their own: while the reader works on one block, the kernel copies the next ones. For the upload
// logs, whose reading costs about as much time as their scan. A file that its first read does not
// fill a block with costs no thread.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace korvanix {

// Whether the file's next blocks are read on a thread of their own while the reader works on
// the ones before.
enum class ReadingAhead : bool { no, yes };

class FileBlocks {
 public:
  // Reads up to `size` of the file's next bytes into `into` and gives how many, 0 at its end, as
  // platform::read_some does; it may throw.
  using ReadSome = std::function<std::size_t(char* into, std::size_t size)>;

  // The blocks of the file that `read_some` reads: up to `block_size` bytes each, with
  // `front_room` bytes of room before them and `margin` readable bytes after them.
  FileBlocks(ReadSome read_some, std::size_t block_size, std::size_t front_room,
             std::size_t margin, ReadingAhead reading_ahead);
  // Stops the reading and waits for its thread.
  ~FileBlocks();
  FileBlocks(const FileBlocks&) = delete;
  FileBlocks& operator=(const FileBlocks&) = delete;

  // The first block's place, before anything is read: no bytes, with the room before them and
  // the margin after.
  std::string_view before_first() const { return {blocks_[0].bytes, 0}; }

  // The file's next bytes, as many as one read gives, at most block_size (none at the file's
  // end), with `kept` (at most front_room bytes, which may lie in the block given before) copied
  // just before them, also at the end. The block given before is read into again after this. A
  // read that failed throws its error here, after the bytes read before it were given.
  std::string_view next(std::string_view kept);

 private:
  struct Block {
    std::unique_ptr<char[]> storage;  // the front room, block_size bytes and the margin
    char* bytes = nullptr;            // after the front room
    std::size_t size = 0;
  };
  // The blocks of the ring, the one given among them; and, as each wake costs a switch of the
  // processor, how many blocks a thread that has to wait waits for: to be free (the reading
  // thread) or read (the reader).
  static constexpr std::size_t ring_size = 5;
  static constexpr std::size_t blocks_per_wake = 2;
  // How many times the reader waits for the thread, without finding it ahead in between, before
  // it stops the reading ahead.
  static constexpr std::size_t waits_before_stopping = 4;

  void allocate(Block& block) const;
  std::string_view read_here(std::string_view kept);
  void read_ahead();
  void stop_reading_ahead();

  ReadSome read_some_;
  std::size_t block_size_;
  std::size_t front_room_;
  std::size_t margin_;
  ReadingAhead reading_ahead_;
  std::vector<Block> blocks_;
  std::size_t given_ = 0;  // the block the reader holds; those read after it follow in the ring

  std::mutex mutex_;
  std::condition_variable filled_;  // the thread read blocks for the reader, or met the end
  std::condition_variable freed_;   // the reader took blocks, or asks the thread to stop
  std::size_t filled_count_ = 0;    // blocks read after the one given and not given yet
  std::size_t waits_in_a_row_ = 0;
  bool file_read_ = false;          // the thread met the file's end or a failure
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace korvanix
