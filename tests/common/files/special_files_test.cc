// Entries that only Linux has (FIFOs, sockets, devices, links to them) are refused by name and
// never waited on.

#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "dos/dos_search.h"
#include "files/line_reader.h"
#include "support/error_of.h"
#include "support/special_files.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::TempDirectory;
using testing::ThrownError;

TEST(TextLineReader, ReportsAnythingButARegularFileByNameWithoutWaiting) {
  TempDirectory directory;
  testing::make_fifo("FIFO.TXT");
  testing::make_socket_file("SOCKET.TXT");
  std::filesystem::create_symlink("/dev/zero", "ZERO.TXT");
  std::filesystem::create_symlink("FIFO.TXT", "TOFIFO.TXT");
  const testing::HangGuard guard(10);
  for (const char* name : {"FIFO.TXT", "tofifo.txt", "SOCKET.TXT", "ZERO.TXT"}) {
    EXPECT_EQ(error_of([name] { TextLineReader reader(name, LongLine::skip); }),
              ThrownError(error_name::path_file_access_error, name));
  }
}

TEST(FileExists, LinksAndSocketsCountOnlyWhenTheyLeadToAnOrdinaryFile) {
  TempDirectory directory;
  testing::write_file(".hidden.ans", "x");
  std::filesystem::create_symlink("missing-target", "broken.ans");
  testing::make_socket_file("socket.ans");
  EXPECT_FALSE(file_exists("BROKEN.ANS"));
  EXPECT_FALSE(file_exists("SOCKET.ANS"));
  EXPECT_FALSE(file_exists("*.ANS"));
  std::filesystem::create_symlink(".hidden.ans", "visible.ans");
  EXPECT_TRUE(file_exists("*.ANS"));
}

}  // namespace
}  // namespace korvanix
