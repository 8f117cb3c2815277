#include "files/file_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/run_time_error.h"

namespace korvanix {
namespace {

// A file of `content` whose reads give at most `most` bytes each, and fail with "Device I/O
// error" once `failing_at` bytes were given, where that is set; each read takes `delay`, and the
// threads that read are noted.
struct FakeFile {
  FakeFile(std::string bytes, std::size_t at_most, std::optional<std::size_t> failing = {},
           std::chrono::microseconds each_delay = {})
      : content(std::move(bytes)), most(at_most), failing_at(failing), delay(each_delay) {}

  std::string content;
  std::size_t most;
  std::optional<std::size_t> failing_at;
  std::chrono::microseconds delay;
  std::size_t given = 0;
  std::vector<std::thread::id> readers;

  std::size_t read(char* into, std::size_t size) {
    std::this_thread::sleep_for(delay);
    readers.push_back(std::this_thread::get_id());
    if (failing_at && given >= *failing_at) throw RunTimeError(error_name::device_io_error, "F");
    std::size_t count = std::min({size, most, content.size() - given});
    if (failing_at) count = std::min(count, *failing_at - given);
    content.copy(into, count, given);
    given += count;
    return count;
  }
};

// What the blocks give, each asked for with its last `kept` bytes before the next one: the
// bytes given, and whether each block had the bytes kept in front of it.
std::string read_through(FileBlocks& blocks, std::size_t kept, bool& kept_in_front) {
  std::string bytes;
  std::string_view last;
  kept_in_front = true;
  for (;;) {
    const std::string_view keep = last.substr(last.size() - std::min(kept, last.size()));
    const std::string wanted(keep);
    const std::string_view block = blocks.next(keep);
    kept_in_front &= std::string_view(block.data() - wanted.size(), wanted.size()) == wanted;
    if (block.empty()) return bytes;
    bytes += block;
    last = block;
  }
}

std::string sample(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>('a' + at * 7 % 26);
  return bytes;
}

// Read on demand or ahead, through reads that come short or not, a file of no bytes, of less
// than a block (no thread), of whole blocks and more: every byte once, in order, and each block
// with the bytes kept from the one before in front of it.
TEST(FileBlocks, GiveEveryByteInOrderWithTheKeptBytesBeforeEachBlock) {
  for (const ReadingAhead reading_ahead : {ReadingAhead::no, ReadingAhead::yes}) {
    for (const std::size_t size : {0, 5, 16, 17, 64, 100, 1000}) {
      for (const std::size_t most : {1, 7, 16, 1000}) {
        SCOPED_TRACE(std::to_string(size) + " bytes, reads of at most " + std::to_string(most) +
                     (reading_ahead == ReadingAhead::yes ? ", read ahead" : ""));
        FakeFile file(sample(size), most);
        FileBlocks blocks(
            [&file](char* into, std::size_t count) { return file.read(into, count); }, 16, 8,
            4, reading_ahead);
        bool kept_in_front = false;
        EXPECT_EQ(read_through(blocks, 5, kept_in_front), file.content);
        EXPECT_TRUE(kept_in_front);
        EXPECT_TRUE(blocks.next({}).empty());
      }
    }
  }
}

// A read that fails is reported where the reader reaches it, after every byte read before it,
// whichever thread made it.
TEST(FileBlocks, ThrowTheErrorOfAFailedReadAfterTheBytesBeforeIt) {
  for (const ReadingAhead reading_ahead : {ReadingAhead::no, ReadingAhead::yes}) {
    for (const std::size_t failing_at : {0, 10, 16, 200}) {
      SCOPED_TRACE(std::to_string(failing_at) +
                   (reading_ahead == ReadingAhead::yes ? ", read ahead" : ""));
      FakeFile file(sample(500), 16, failing_at);
      FileBlocks blocks(
          [&file](char* into, std::size_t count) { return file.read(into, count); }, 16, 8, 4,
          reading_ahead);
      std::string bytes;
      try {
        for (;;) {
          const std::string_view block = blocks.next({});
          ASSERT_FALSE(block.empty());
          bytes += block;
        }
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.name(), error_name::device_io_error);
      }
      EXPECT_EQ(bytes, file.content.substr(0, failing_at));
    }
  }
}

// A reader faster than the reads (a long line read past, a file on a slow disk) would wait for
// the thread at every block, so it stops the reading ahead and reads the rest itself, after the
// blocks the thread read. The slow reads make that likely, but whether and when the reader stops
// depends on how the threads are scheduled (a reader held up long enough finds the thread ahead
// and keeps it), so only what holds either way is asserted: the first block is read by the
// reader, the second by the thread, and every byte comes once, in order.
TEST(FileBlocks, AReaderFasterThanTheReadsGetsEveryByteInOrder) {
  // Whole milliseconds, which every system's sleep keeps.
  FakeFile file(sample(400), 16, std::nullopt, std::chrono::milliseconds(2));
  FileBlocks blocks([&file](char* into, std::size_t count) { return file.read(into, count); }, 16,
                    8, 4, ReadingAhead::yes);
  bool kept_in_front = false;
  EXPECT_EQ(read_through(blocks, 5, kept_in_front), file.content);
  EXPECT_TRUE(kept_in_front);
  ASSERT_GE(file.readers.size(), 2u);
  EXPECT_EQ(file.readers[0], std::this_thread::get_id());
  EXPECT_NE(file.readers[1], std::this_thread::get_id());
}

// Blocks left unread when the reader is done (a file cut by its 0x1A) stop their thread.
TEST(FileBlocks, GivenUpHalfWayEndTheirReading) {
  FakeFile file(sample(100000), 64);
  {
    FileBlocks blocks(
        [&file](char* into, std::size_t count) { return file.read(into, count); }, 64, 8, 4,
        ReadingAhead::yes);
    EXPECT_EQ(blocks.next({}), file.content.substr(0, 64));
    EXPECT_EQ(blocks.next({}), file.content.substr(64, 64));
  }
  EXPECT_LT(file.given, file.content.size());
}

}  // namespace
}  // namespace korvanix
