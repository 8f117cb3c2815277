#include "files/output_file.h"

#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::TempDirectory;
using testing::ThrownError;
using testing::read_file;
using testing::write_file;

TEST(ReplaceFileAtomically, KeepsExistingSpellingAndLeavesNoTemporaryFile) {
  TempDirectory directory;
  write_file("korvanix.cfg", "old");
  replace_file_atomically("KORVANIX.CFG", "new\r\n");
  EXPECT_EQ(read_file("korvanix.cfg"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(ReplaceFileAtomically, FailureInMissingDirectoryIsPathNotFound) {
  TempDirectory directory;
  EXPECT_EQ(error_of([] { replace_file_atomically("NODIR\\X.CFG", "x"); }),
            ThrownError(error_name::path_not_found, "NODIR\\X.CFG"));
}

TEST(OutputFile, CreatingInMissingDirectoryIsPathNotFound) {
  TempDirectory directory;
  EXPECT_EQ(error_of([] { OutputFile file(resolve_dos_name("NODIR\\X"), "NODIR\\X"); }),
            ThrownError(error_name::path_not_found, "NODIR\\X"));
}

// Written behind, each full buffer is written while the next is filled, in the same order.
TEST(OutputFile, BytesBuiltInPlaceAndWrittenMixInOrderPastTheBuffer) {
  TempDirectory directory;
  const std::string long_piece(100 * 1024, 'L');
  for (const WritingBehind writing_behind : {WritingBehind::no, WritingBehind::yes}) {
    std::string expected;
    {
      OutputFile file(resolve_dos_name("OUT.TXT"), "OUT.TXT", 16, writing_behind);
      for (int round = 0; round < 3; ++round) {
        for (const std::string_view piece :
             {std::string_view("abc"), std::string_view(long_piece),
              std::string_view("0123456789abcdefXYZ"), std::string_view("0123456789")}) {
          char* room = file.extend(piece.size());
          piece.copy(room, piece.size());
          file.write("|");
          expected += std::string(piece) + "|";
        }
      }
      file.close();
    }
    EXPECT_EQ(read_file("OUT.TXT"), expected);
  }
}

}  // namespace
}  // namespace korvanix
