#include "files/write_behind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_time_error.h"

namespace korvanix {
namespace {

// The pieces reach the file in the order given, each whole, and a piece may be reused once the
// next one is given.
TEST(WriteBehind, WritesThePiecesInTheOrderGiven) {
  std::string file;
  std::vector<std::string> pieces(2);
  {
    WriteBehind behind([&file](std::string_view bytes) { file += bytes; });
    for (int piece = 0; piece < 100; ++piece) {
      std::string& buffer = pieces[static_cast<std::size_t>(piece % 2)];
      buffer = std::to_string(piece) + ",";
      behind.write(buffer);
    }
    behind.wait();
  }
  std::string expected;
  for (int piece = 0; piece < 100; ++piece) expected += std::to_string(piece) + ",";
  EXPECT_EQ(file, expected);
}

// A failed write is reported by the next call, and nothing given after it is written.
TEST(WriteBehind, ReportsAFailedWriteByTheNextCall) {
  for (const bool by_wait : {false, true}) {
    std::string file;
    WriteBehind behind([&file](std::string_view bytes) {
      if (bytes == "full") throw RunTimeError(error_name::disk_full, "W");
      file += bytes;
    });
    behind.write("a");
    behind.write("full");
    try {
      if (by_wait) {
        behind.wait();
      } else {
        behind.write("b");
      }
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.name(), error_name::disk_full);
      EXPECT_EQ(error.detail(), "W");
    }
    EXPECT_EQ(file, "a");
  }
}

}  // namespace
}  // namespace korvanix
