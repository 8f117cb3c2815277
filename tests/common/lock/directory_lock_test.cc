/*
 * Exercises locks that keep two runs out of the same directories, each lock being held on a
 * KORVANIX.LCK file inside its directory. A DirectoryLocks object takes its locks when
 * constructed, waits up to the limit it is given, and lets go when destroyed, so the tests steer
 * holders and waiters through scopes and threads. Whether a directory is locked is found by trying
 * to lock it with no wait. Further tests cover the fixed locking order, the clearing of left
 * temporary files, and a look at lock files that takes no lock.
 */
#include "lock/directory_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <variant>

#include "base/run_time_error.h"
#include "platform/platform.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using std::chrono::milliseconds;
using testing::error_of;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

// A directory's DOS name as the programs hand it over: ending in a separator.
std::string dos_directory(const std::filesystem::path& directory) {
  return directory.string() + "/";
}

// Whether another holder could lock `directory` now. The lock belongs to the open lock file, so
// a second lock from the same process waits for the first like one from another process.
bool is_free(const std::filesystem::path& directory) {
  // The probe lives only inside the lambda, so a lock it gets is gone again before is_free
  // returns. It does make the lock file if there is none, so a test that expects an empty
  // directory must list it before calling this.
  const ThrownError error = error_of(
      [&directory] { const DirectoryLocks probe({dos_directory(directory)}, milliseconds(0)); });
  if (error.name == testing::no_run_time_error) return true;
  // An error other than directory_in_use fails the test here, since it would say nothing about a
  // holder.
  EXPECT_EQ(error.name, error_name::directory_in_use);
  return false;
}

std::vector<std::string> entries_of(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order; sorting lets callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class DirectoryLockTest : public ::testing::Test {
 protected:
  // root is declared before first and second, so it is constructed before the paths that are built
  // from it.
  DirectoryLockTest() {
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
  }
  TempDirectory root;
  const std::filesystem::path first = root.path() / "board";
  const std::filesystem::path second = root.path() / "host";
};

TEST_F(DirectoryLockTest, HeldUntilTheHolderEndsThroughALockFileThatStaysEmpty) {
  {
    const DirectoryLocks locks({dos_directory(first), dos_directory(second)}, milliseconds(0));
    EXPECT_FALSE(is_free(first));
    EXPECT_FALSE(is_free(second));
  }
  EXPECT_TRUE(is_free(first));
  EXPECT_TRUE(is_free(second));
  for (const auto& directory : {first, second}) {
    // The lock file outlives the lock: letting go leaves it in place, ready for the next holder.
    EXPECT_EQ(entries_of(directory), std::vector<std::string>{"KORVANIX.LCK"});
    EXPECT_EQ(testing::read_file(directory / "KORVANIX.LCK"), "");
  }
}

TEST_F(DirectoryLockTest, TheCurrentDirectoryIsTheEmptyName) {
  std::filesystem::current_path(first);
  const DirectoryLocks locks({""}, milliseconds(0));
  EXPECT_FALSE(is_free(first));
}

// The file is found as any DOS name is, and opened as it is: never truncated or made anew.
TEST_F(DirectoryLockTest, TakesTheLockFileThereUnderAnySpellingAndLeavesItsBytes) {
  // The lower-case spelling must be found and used; a second file in upper case would show up in
  // the listing below.
  write_file(first / "korvanix.lck", "left by the sysop");
  {
    const DirectoryLocks locks({dos_directory(first)}, milliseconds(0));
    EXPECT_FALSE(is_free(first));
  }
  EXPECT_EQ(entries_of(first), std::vector<std::string>{"korvanix.lck"});
  EXPECT_EQ(testing::read_file(first / "korvanix.lck"), "left by the sysop");
}

TEST_F(DirectoryLockTest, AWaiterGivesUpAfterItsLimitNamingTheDirectory) {
  // The holder has only second, so the waiter can get first but never both.
  const DirectoryLocks holder({dos_directory(second)}, milliseconds(0));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(error_of([this] {
              const DirectoryLocks waiter({dos_directory(first), dos_directory(second)},
                                          milliseconds(300));
            }),
            ThrownError("Directory is in use by another run", second.string()))
      << "locked a directory that another holder has";
  // Only the lower bound is checked, because a busy machine may make the wait longer than 300 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(300));
  EXPECT_TRUE(is_free(first)) << "a waiter that gave up still holds what it had locked";
}

TEST_F(DirectoryLockTest, AWaiterGoesOnOnceTheHolderEndsAndIsToldOnceAfterALongWait) {
  int told = 0;
  // The callback runs in the waiting constructor, on this thread, so told needs no atomic.
  const std::function<void()> tell = [&told] { ++told; };
  { const DirectoryLocks at_once({dos_directory(first)}, milliseconds(0), tell); }
  EXPECT_EQ(told, 0) << "told of a wait that did not happen";

  // Held through a pointer so that the other thread can end the lock at a chosen moment.
  auto holder =
      std::make_unique<DirectoryLocks>(std::vector{dos_directory(first)}, milliseconds(0));
  std::atomic<bool> released = false;
  std::thread release([&] {
    // Sleeping 300 ms past long_lock_wait makes the waiter cross the point at which it is to be
    // told.
    std::this_thread::sleep_for(long_lock_wait + milliseconds(300));
    // Set before the reset: in the other order the waiter could get the lock and check released
    // before the store.
    released = true;
    holder.reset();
  });
  // The 20-second limit is far above the expected wait, so reaching it means that the release was
  // not noticed.
  const DirectoryLocks waiter({dos_directory(first)}, milliseconds(20000), tell);
  EXPECT_TRUE(released);
  EXPECT_EQ(told, 1);
  release.join();
}

TEST_F(DirectoryLockTest, OneDirectoryUnderSeveralNamesIsLockedOnce) {
  // The second name goes up from board and back into it, so the texts differ while the directory
  // is the same.
  std::vector<std::string> names = {dos_directory(first), dos_directory(first / ".." / "board")};
  if (testing::has_symbolic_links()) {
    std::filesystem::create_directory_symlink(first, root.path() / "link");
    names.push_back(dos_directory(root.path() / "link"));
  }
  // Locked twice by its holder, the directory would keep the holder waiting on itself.
  const DirectoryLocks locks(names, milliseconds(0));
  EXPECT_FALSE(is_free(first));
}

TEST_F(DirectoryLockTest, ADirectoryThatCannotHoldALockFileIsPathNotFoundNamingIt) {
  // Two ways to fail: a directory that does not exist, and a regular file named as if it were a
  // directory.
  write_file(root.path() / "plain", "not a directory");
  for (const auto& name :
       {dos_directory(root.path() / "missing"), dos_directory(root.path() / "plain")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(error_of([&] {
                const DirectoryLocks locks({dos_directory(first), name}, milliseconds(0));
              }),
              ThrownError(error_name::path_not_found, name + "KORVANIX.LCK"))
        << "locked a directory that is not there";
    // A failure on one directory must also leave the other one of the same call unlocked.
    EXPECT_TRUE(is_free(first));
  }
  EXPECT_FALSE(std::filesystem::exists(root.path() / "missing"));
  EXPECT_EQ(testing::read_file(root.path() / "plain"), "not a directory");
}

// Whatever is at the lock file's name and is not a regular file is refused, and nothing it
// leads to is made or changed.
TEST_F(DirectoryLockTest, ALinkOrADirectoryAtTheLockFilesNameIsPathFileAccessError) {
  write_file(root.path() / "target", "the link's target");
  std::vector<std::pair<std::string, std::function<void()>>> entries = {
      {"a directory", [&] { std::filesystem::create_directory(first / "KORVANIX.LCK"); }}};
  if (testing::has_symbolic_links()) {
    entries.emplace_back("a link to a file", [&] {
      std::filesystem::create_symlink(root.path() / "target", first / "KORVANIX.LCK");
    });
    entries.emplace_back("a dangling link", [&] {
      // Opening through this link with leave to create would make the file named made, which the
      // last check of the loop looks for.
      std::filesystem::create_symlink(root.path() / "made", first / "KORVANIX.LCK");
    });
  }
  for (const auto& [what, make] : entries) {
    SCOPED_TRACE(what);
    // Clears the previous case's entry, which may be a directory. For a link, remove_all takes the
    // link and not what it leads to, so target survives to be compared.
    std::filesystem::remove_all(first / "KORVANIX.LCK");
    make();
    EXPECT_EQ(
        error_of([this] { const DirectoryLocks locks({dos_directory(first)}, milliseconds(0)); }),
        ThrownError(error_name::path_file_access_error, dos_directory(first) + "KORVANIX.LCK"))
        << "locked through " << what;
    EXPECT_EQ(testing::read_file(root.path() / "target"), "the link's target");
    EXPECT_FALSE(std::filesystem::exists(root.path() / "made"));
  }
}

platform::FileIdentity identity_of(const std::filesystem::path& directory) {
  // open_to_read accepts directories as well as files. On a failed open std::get throws, which
  // ends the test.
  const auto opened = platform::open_to_read(directory);
  return std::get<platform::ReadableFile>(opened).identity;
}

// Every holder takes the directories in one order, by their identity, so two runs naming the
// same two directories the other way round never each hold one while waiting for the other:
// while the directory that comes first is taken, a waiter holds nothing.
TEST_F(DirectoryLockTest, TakesTheDirectoriesInOneOrderWhateverOrderTheyAreNamedIn) {
  const platform::FileIdentity first_identity = identity_of(first);
  const platform::FileIdentity second_identity = identity_of(second);
  // Devices are compared first and indexes only on a tie: device 1 with index 9 comes before
  // device 2 with index 3. This has to match the order in which DirectoryLocks takes its locks, or
  // the test would hold the wrong directory.
  const bool first_comes_first = first_identity.device != second_identity.device
                                     ? first_identity.device < second_identity.device
                                     : first_identity.index < second_identity.index;
  const std::filesystem::path& taken_first = first_comes_first ? first : second;
  const std::filesystem::path& taken_last = first_comes_first ? second : first;

  const DirectoryLocks holder({dos_directory(taken_first)}, milliseconds(0));
  std::thread waiter([&] {
    EXPECT_EQ(error_of([&] {
                // Names the directories against the locking order. A lock taken in the order given
                // would get taken_last first and keep it while waiting for taken_first.
                const DirectoryLocks waiter({dos_directory(taken_last), dos_directory(taken_first)},
                                            milliseconds(600));
              }).name,
              error_name::directory_in_use);
  });
  // At 200 ms the waiter should be well inside its 600 ms wait, so the next check sees what it
  // holds while waiting. The holder stays to the end of the test, so the waiter runs into its
  // limit.
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_TRUE(is_free(taken_last)) << "a waiter holds one directory while it waits for another";
  waiter.join();
}

TEST_F(DirectoryLockTest, TheHolderRemovesOnlyTheTemporaryFilesOfReplacedFiles) {
  write_file(root.path() / "elsewhere.txt", "target");
  // A name goes when it is KORVANIX, in either case, with an extension of three characters,
  // followed by .korvanix-new. So .005, .cfg and .0-2 go, while .1234 is too long, HEAD.ANS has
  // another base name, and KORVANIX.DEL and KORVANIX.CFG lack the suffix.
  for (const char* name : {"KORVANIX.005.korvanix-new", "korvanix.cfg.korvanix-new",
                           "KORVANIX.0-2.korvanix-new", "KORVANIX.DEL", "HEAD.ANS.korvanix-new",
                           "KORVANIX.CFG", "KORVANIX.1234.korvanix-new"}) {
    write_file(first / name, "x");
  }
  if (testing::has_symbolic_links()) {
    // A link under a matching name is removed itself; the file it leads to must keep its bytes.
    std::filesystem::create_symlink(root.path() / "elsewhere.txt",
                                    first / "KORVANIX.000.korvanix-new");
  }
  // A directory stays even though its name matches.
  std::filesystem::create_directory(first / "KORVANIX.001.korvanix-new");

  const DirectoryLocks locks({dos_directory(first)}, milliseconds(0));
  locks.remove_left_temporary_files(first);

  EXPECT_EQ(entries_of(first), (std::vector<std::string>{"HEAD.ANS.korvanix-new",
                                                         "KORVANIX.001.korvanix-new",
                                                         "KORVANIX.1234.korvanix-new",
                                                         "KORVANIX.CFG", "KORVANIX.DEL",
                                                         "KORVANIX.LCK"}));
  EXPECT_EQ(testing::read_file(root.path() / "elsewhere.txt"), "target");
}

// One who does not lock sees what a holder would meet, and makes, takes and changes nothing.
TEST_F(DirectoryLockTest, ALookAtTheLockFilesFindsThemAbsentFreeOrHeldAndChangesNothing) {
  using enum platform::LockFileState;
  const auto states = [&] {
    std::vector<platform::LockFileState> found;
    // first is named twice on purpose: each directory gives one look, so two states come back and
    // not three.
    for (const LockFileLook& look :
         look_at_lock_files({dos_directory(first), dos_directory(second), dos_directory(first)})) {
      found.push_back(look.state);
    }
    return found;
  };
  EXPECT_EQ(states(), (std::vector{absent, absent}));
  // Checked before the first lock is taken, as it is the lock and not the look that makes the
  // file.
  EXPECT_EQ(entries_of(first), std::vector<std::string>{});
  { const DirectoryLocks locks({dos_directory(first)}, milliseconds(0)); }
  const auto written = std::filesystem::last_write_time(first / "KORVANIX.LCK");
  EXPECT_EQ(states(), (std::vector{free, absent}));
  {
    const DirectoryLocks locks({dos_directory(first), dos_directory(second)}, milliseconds(0));
    // Held is reported even though the holder is this same process.
    EXPECT_EQ(states(), (std::vector{held, held}));
  }
  EXPECT_EQ(states(), (std::vector{free, free}));
  EXPECT_TRUE(is_free(first));
  // Neither the looks nor the locks taken since have written to the file.
  EXPECT_EQ(std::filesystem::last_write_time(first / "KORVANIX.LCK"), written);
  const std::vector<LockFileLook> looks = look_at_lock_files({dos_directory(second)});
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].dos_name, dos_directory(second) + "KORVANIX.LCK");
  // Compares the files themselves, since the path in a look may be spelt differently from the one
  // built here.
  EXPECT_TRUE(std::filesystem::equivalent(looks[0].path, second / "KORVANIX.LCK"));
}

TEST_F(DirectoryLockTest, ALookAtTheLockFilesMeetsTheErrorsALockWouldMeet) {
  std::filesystem::create_directory(first / "KORVANIX.LCK");
  const struct {
    std::string directory;
    std::string_view error;
  } cases[] = {
      {dos_directory(first), error_name::path_file_access_error},
      {dos_directory(root.path() / "missing"), error_name::path_not_found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    // The sound directory comes first, so the error must name the second one, and the look at
    // second must not have made a lock file there.
    EXPECT_EQ(error_of([&] { look_at_lock_files({dos_directory(second), c.directory}); }),
              ThrownError(c.error, c.directory + "KORVANIX.LCK"))
        << "looked at a lock file that a run cannot hold";
  }
  EXPECT_EQ(entries_of(second), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(root.path() / "missing"));
}

}  // namespace
}  // namespace korvanix
