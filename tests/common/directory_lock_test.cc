#include "directory_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <variant>

#include "platform.h"
#include "run_time_error.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using std::chrono::milliseconds;
using testing::TempDirectory;
using testing::write_file;

// Whether another holder could lock `directory` now. flock locks belong to the open directory,
// so a second lock from the same process waits for the first like one from another process.
bool is_free(const std::filesystem::path& directory) {
  try {
    const DirectoryLocks probe({directory}, milliseconds(0));
    return true;
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), error_name::directory_in_use);
    return false;
  }
}

class DirectoryLockTest : public ::testing::Test {
 protected:
  DirectoryLockTest() {
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
  }
  TempDirectory root;
  const std::filesystem::path first = root.path() / "board";
  const std::filesystem::path second = root.path() / "host";
};

TEST_F(DirectoryLockTest, HeldUntilTheHolderEnds) {
  {
    const DirectoryLocks locks({first, second}, milliseconds(0));
    EXPECT_FALSE(is_free(first));
    EXPECT_FALSE(is_free(second));
  }
  EXPECT_TRUE(is_free(first));
  EXPECT_TRUE(is_free(second));
}

TEST_F(DirectoryLockTest, AWaiterGivesUpAfterItsLimitNamingTheDirectory) {
  const DirectoryLocks holder({second}, milliseconds(0));
  const auto started = std::chrono::steady_clock::now();
  try {
    const DirectoryLocks waiter({first, second}, milliseconds(300));
    ADD_FAILURE() << "locked a directory that another holder has";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.name(), "Directory is in use by another run");
    EXPECT_EQ(error.detail(), second.string());
  }
  EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(300));
  EXPECT_TRUE(is_free(first)) << "a waiter that gave up still holds what it had locked";
}

TEST_F(DirectoryLockTest, AWaiterGoesOnOnceTheHolderEnds) {
  auto holder = std::make_unique<DirectoryLocks>(std::vector{first}, milliseconds(0));
  std::atomic<bool> released = false;
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(200));
    released = true;
    holder.reset();
  });
  const DirectoryLocks waiter({first}, milliseconds(20000));
  EXPECT_TRUE(released);
  release.join();
}

TEST_F(DirectoryLockTest, OneDirectoryUnderSeveralNamesIsLockedOnce) {
  std::vector<std::filesystem::path> names = {first, first / ".." / "board"};
  if (testing::has_symbolic_links()) {
    std::filesystem::create_directory_symlink(first, root.path() / "link");
    names.push_back(root.path() / "link");
  }
  // Locked twice by its holder, the directory would keep the holder waiting on itself.
  const DirectoryLocks locks(names, milliseconds(0));
  EXPECT_FALSE(is_free(first));
}

TEST_F(DirectoryLockTest, ADirectoryThatCannotBeOpenedIsLeftUnlocked) {
  write_file(root.path() / "plain", "not a directory");
  const DirectoryLocks locks({root.path() / "missing", root.path() / "plain", first},
                             milliseconds(0));
  EXPECT_FALSE(is_free(first));
}

platform::FileIdentity identity_of(const std::filesystem::path& directory) {
  const auto opened = platform::open_to_read(directory);
  return std::get<platform::ReadableFile>(opened).identity;
}

// Every holder takes the directories in one order, by their identity, so two runs naming the
// same two directories the other way round never each hold one while waiting for the other:
// while the directory that comes first is taken, a waiter holds nothing.
TEST_F(DirectoryLockTest, TakesTheDirectoriesInOneOrderWhateverOrderTheyAreNamedIn) {
  const platform::FileIdentity first_identity = identity_of(first);
  const platform::FileIdentity second_identity = identity_of(second);
  const bool first_comes_first = first_identity.device != second_identity.device
                                     ? first_identity.device < second_identity.device
                                     : first_identity.index < second_identity.index;
  const std::filesystem::path& taken_first = first_comes_first ? first : second;
  const std::filesystem::path& taken_last = first_comes_first ? second : first;

  const DirectoryLocks holder({taken_first}, milliseconds(0));
  std::thread waiter([&] {
    EXPECT_THROW(DirectoryLocks({taken_last, taken_first}, milliseconds(600)), RunTimeError);
  });
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_TRUE(is_free(taken_last)) << "a waiter holds one directory while it waits for another";
  waiter.join();
}

TEST_F(DirectoryLockTest, TheHolderRemovesOnlyTheTemporaryFilesOfReplacedFiles) {
  write_file(root.path() / "elsewhere.txt", "target");
  for (const char* name : {"KORVANIX.005.korvanix-new", "korvanix.cfg.korvanix-new",
                           "KORVANIX.0-2.korvanix-new", "KORVANIX.DEL", "HEAD.ANS.korvanix-new",
                           "KORVANIX.CFG", "KORVANIX.1234.korvanix-new"}) {
    write_file(first / name, "x");
  }
  if (testing::has_symbolic_links()) {
    std::filesystem::create_symlink(root.path() / "elsewhere.txt",
                                    first / "KORVANIX.000.korvanix-new");
  }
  std::filesystem::create_directory(first / "KORVANIX.001.korvanix-new");

  const DirectoryLocks locks({first}, milliseconds(0));
  locks.remove_left_temporary_files(first);

  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(first)) {
    // Where the system locks no directory, the lock's own file is there while it is held.
    const std::string name = entry.path().filename().string();
    if (name != platform::directory_lock_file_name) left.push_back(name);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"HEAD.ANS.korvanix-new", "KORVANIX.001.korvanix-new",
                                            "KORVANIX.1234.korvanix-new", "KORVANIX.CFG",
                                            "KORVANIX.DEL"}));
  EXPECT_EQ(testing::read_file(root.path() / "elsewhere.txt"), "target");
}

}  // namespace
}  // namespace korvanix
