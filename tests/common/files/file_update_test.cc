#include "files/file_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <variant>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "platform/platform.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::read_file;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

constexpr std::string_view new_bytes = "head\r\nchart\r\n";

std::size_t entries_in(const std::filesystem::path& directory) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(directory), {}));
}

platform::FileIdentity identity_of(const std::filesystem::path& path) {
  auto opened = platform::open_to_read(path);
  EXPECT_TRUE(std::holds_alternative<platform::ReadableFile>(opened)) << path;
  return std::get<platform::ReadableFile>(opened).identity;
}

// Both ways of update_file: the new bytes held in memory, and new bytes past a bound of three,
// which go to the temporary file and are compared as they come.
class UpdateFile : public ::testing::TestWithParam<std::size_t> {
 protected:
  // Gives the file `dos_name` the new bytes in two pieces.
  FileUpdate update(std::string_view dos_name, std::string_view bytes = new_bytes) {
    return update_file(
        resolve_dos_name(dos_name), dos_name,
        [bytes](const AppendBytes& append) {
          append(bytes.substr(0, 6));
          append(bytes.substr(std::min<std::size_t>(6, bytes.size())));
        },
        GetParam());
  }

  TempDirectory directory;
};

TEST_P(UpdateFile, LeavesARegularFileThatHoldsTheBytesAsItIs) {
  for (const std::string_view bytes : {new_bytes, std::string_view()}) {
    write_file("korvanix.005", bytes);
    const auto written = std::filesystem::last_write_time("korvanix.005") - std::chrono::hours(1);
    std::filesystem::last_write_time("korvanix.005", written);
    const platform::FileIdentity before = identity_of("korvanix.005");
    EXPECT_EQ(update("KORVANIX.005", bytes), FileUpdate::left_alone);
    EXPECT_EQ(identity_of("korvanix.005"), before);
    EXPECT_EQ(std::filesystem::last_write_time("korvanix.005"), written);
    EXPECT_EQ(read_file("korvanix.005"), bytes);
    EXPECT_EQ(entries_in("."), 1u);
  }
}

TEST_P(UpdateFile, ReplacesAnythingElseAtTheNameAndLeavesNoTemporaryFile) {
  const struct {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"nothing", [] {}},
      {"a longer file", [] { write_file("KORVANIX.005", std::string(new_bytes) + "x"); }},
      {"a shorter file", [] { write_file("KORVANIX.005", new_bytes.substr(1)); }},
      {"a file of the same size with other bytes",
       [] { write_file("KORVANIX.005", "head\r\nchArt\r\n"); }},
      {"an empty file", [] { write_file("KORVANIX.005", ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("KORVANIX.005");
    c.put();
    const bool was_there = std::filesystem::exists("KORVANIX.005");
    const auto before = was_there ? identity_of("KORVANIX.005") : platform::FileIdentity{};
    EXPECT_EQ(update("KORVANIX.005"), FileUpdate::replaced);
    EXPECT_EQ(read_file("KORVANIX.005"), new_bytes);
    if (was_there) {
      EXPECT_NE(identity_of("KORVANIX.005"), before);
    }
    EXPECT_EQ(entries_in("."), 1u);
  }
}

TEST_P(UpdateFile, ReplacesALinkWithoutLookingThroughIt) {
  if (!testing::has_symbolic_links()) GTEST_SKIP() << "no symbolic links here";
  write_file("TARGET.ANS", new_bytes);
  const auto written = std::filesystem::last_write_time("TARGET.ANS") - std::chrono::hours(1);
  std::filesystem::last_write_time("TARGET.ANS", written);
  std::filesystem::create_symlink("TARGET.ANS", "KORVANIX.005");
  EXPECT_EQ(update("KORVANIX.005"), FileUpdate::replaced);
  EXPECT_FALSE(std::filesystem::is_symlink("KORVANIX.005"));
  EXPECT_EQ(read_file("KORVANIX.005"), new_bytes);
  EXPECT_EQ(read_file("TARGET.ANS"), new_bytes);
  EXPECT_EQ(std::filesystem::last_write_time("TARGET.ANS"), written);
  EXPECT_EQ(entries_in("."), 2u);
}

TEST_P(UpdateFile, FailureLeavesTheOldEntryAndNoTemporaryFile) {
  write_file("KORVANIX.003/INSIDE.TXT", "kept");
  EXPECT_EQ(error_of([this] { update("KORVANIX.003"); }),
            ThrownError(error_name::path_file_access_error, "KORVANIX.003"));
  EXPECT_EQ(read_file("KORVANIX.003/INSIDE.TXT"), "kept");

  write_file("KORVANIX.005", "old");
  const auto failing_source = [](const AppendBytes& append) {
    append(new_bytes);
    throw RunTimeError(error_name::device_io_error, "HEAD.ANS");
  };
  EXPECT_EQ(error_of([&] {
              update_file(resolve_dos_name("KORVANIX.005"), "KORVANIX.005", failing_source,
                          GetParam());
            }),
            ThrownError(error_name::device_io_error, "HEAD.ANS"));
  EXPECT_EQ(read_file("KORVANIX.005"), "old");
  EXPECT_EQ(entries_in("."), 2u);
}

INSTANTIATE_TEST_SUITE_P(NewBytes, UpdateFile, ::testing::Values(held_new_bytes, 3),
                         [](const auto& info) {
                           return info.param == held_new_bytes ? "HeldInMemory"
                                                               : "PastTheBoundInTheTemporaryFile";
                         });

}  // namespace
}  // namespace korvanix
