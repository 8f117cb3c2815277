// The lock files KORVANIX.LCK of the board and the host directory, as another user, a careless
// sysop and a second program meet them: nobody who may not open the file holds up a run or a
// save, whatever is put at its name ends the run before anything is written, and a save that
// waits says so and can still be stopped.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "file_events.h"
#include "lock/directory_lock.h"
#include "support/special_files.h"
#include "text/ascii.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr std::string_view command_prompt = "YOUR WiSH iS MY COMMAND";

// The DOS name of a file in the host directory, as a run names it in its reports.
std::string host_dos_name(const Board& board, std::string_view name) {
  return to_upper_ascii(board.host.string()) + "\\" + std::string(name);
}

// What the other user tried, each the errno it got (0: it got it).
enum Attempt {
  flock_board,
  flock_host,
  read_board_lock_file,
  write_board_lock_file,
  read_host_lock_file,
  write_host_lock_file,
  attempts
};

// Opens `path` as the other user and, where it may, takes the lock that open allows and keeps it.
int open_and_lock(const char* path, int flags) {
  const int descriptor = ::open(path, flags | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct flock lock {};
  lock.l_type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

int flock_directory(const char* path) {
  const int descriptor = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// Another user, `nobody`, who can read both directories: it takes what it can of the two
// directories and their lock files and holds it until the object goes.
class OtherUser {
 public:
  OtherUser(const Board& board, const passwd& nobody) {
    const std::string board_path = board.board.string();
    const std::string host_path = board.host.string();
    const std::string board_lock = (board.board / "KORVANIX.LCK").string();
    const std::string host_lock = (board.host / "KORVANIX.LCK").string();
    int report[2];
    if (::pipe(report) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(report[0]);
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobody.pw_gid) != 0 ||
          ::setuid(nobody.pw_uid) != 0) {
        ::_exit(126);
      }
      std::array<int, attempts> results{};
      results[flock_board] = flock_directory(board_path.c_str());
      results[flock_host] = flock_directory(host_path.c_str());
      results[read_board_lock_file] = open_and_lock(board_lock.c_str(), O_RDONLY);
      results[write_board_lock_file] = open_and_lock(board_lock.c_str(), O_WRONLY);
      results[read_host_lock_file] = open_and_lock(host_lock.c_str(), O_RDONLY);
      results[write_host_lock_file] = open_and_lock(host_lock.c_str(), O_WRONLY);
      if (::write(report[1], results.data(), sizeof results) != sizeof results) ::_exit(126);
      for (;;) ::pause();
    }
    ::close(report[1]);
    const ssize_t got = ::read(report[0], results_.data(), sizeof results_);
    ::close(report[0]);
    if (got != sizeof results_) throw std::runtime_error("the other user could not be set up");
  }
  ~OtherUser() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  int result(Attempt attempt) const { return results_[attempt]; }

 private:
  pid_t pid_ = -1;
  std::array<int, attempts> results_{};
};

// Saves the list mode `digit` in korvacfg, from its main screen back to it.
bool save_list_mode(TerminalSession& session, char digit) {
  if (!session.wait_for(command_prompt)) return false;
  session.type("S");
  if (!session.wait_for("Which List-File do you wish to generate ?")) return false;
  session.type(std::string(1, digit));
  if (!session.wait_for("Are all Datas correct (Y/N)")) return false;
  session.type("Y");
  return session.wait_for(command_prompt);
}

TEST_F(BoardTest, AnotherUserWhoCanReadTheDirectoriesHoldsUpNeitherARunNorASave) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "the other user is a child that drops to nobody, which needs root; the "
                    "wait for a holder of the same user is tested with the runs at once";
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "this system has no user nobody";
  // Readable by all, as boards usually are; the lock files of a first run are there.
  std::filesystem::permissions(root.path(), std::filesystem::perms(0755));
  ASSERT_EQ(run(generator()).exit_code, 0);
  const Snapshot clean = tree();
  for (const std::string& name : chart_names) std::filesystem::remove(board / name);

  const OtherUser other(*this, *nobody);
  if (other.result(flock_board) == EACCES) {
    GTEST_SKIP() << "nobody cannot reach the test's directories under "
                 << root.path().parent_path();
  }
  EXPECT_EQ(other.result(flock_board), 0) << "the other user could not lock the directory";
  EXPECT_EQ(other.result(flock_host), 0) << "the other user could not lock the directory";
  for (const Attempt attempt : {read_board_lock_file, write_board_lock_file, read_host_lock_file,
                                write_host_lock_file}) {
    EXPECT_EQ(other.result(attempt), EACCES) << "the other user opened a lock file, attempt "
                                             << attempt;
  }
  const Ending ending = run(generator(), std::chrono::seconds(10));
  EXPECT_FALSE(ending.timed_out) << "the run waited for the other user";
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(differences(clean, tree()), "");

  TerminalSession session(manager());
  EXPECT_TRUE(save_list_mode(session, '1')) << "the save waited for the other user";
  session.type("X");
  EXPECT_EQ(session.wait().exit_code, 0);
  EXPECT_NE(board_file("KORVANIX.CFG").find("MAKE_LOG =1\r\n"), std::string::npos);
}

struct LockFileEntry {
  const char* what;
  std::function<void(const std::filesystem::path& at, const std::filesystem::path& target)> make;
};

// A link to a file, a dangling link, a FIFO or a directory at KORVANIX.LCK in either directory:
// the run names it and ends before it reads or writes anything else, and what a link points to
// is neither changed nor made.
TEST(LockFileFaults, AnythingButARegularFileAtItsNameEndsTheRunBeforeAnythingIsWritten) {
  const LockFileEntry entries[] = {
      {"a link to a file",
       [](auto& at, auto& target) {
         write_file(target, "someone else's file\n");
         std::filesystem::create_symlink(target, at);
       }},
      {"a dangling link",
       [](auto& at, auto& target) { std::filesystem::create_symlink(target, at); }},
      {"a FIFO", [](auto& at, auto&) { testing::make_fifo(at); }},
      {"a directory", [](auto& at, auto&) { std::filesystem::create_directory(at); }},
  };
  for (const bool in_host : {false, true}) {
    for (const LockFileEntry& entry : entries) {
      SCOPED_TRACE(std::string(entry.what) +
                   (in_host ? " in the host directory" : " in the board"));
      const Board b;
      const std::filesystem::path at = (in_host ? b.host : b.board) / "KORVANIX.LCK";
      const std::filesystem::path target = b.root.path() / "target";
      entry.make(at, target);
      const auto kind = std::filesystem::symlink_status(at).type();
      const bool target_existed = std::filesystem::exists(target);
      const Ending ending = run(b.generator());
      EXPECT_EQ(ending.exit_code, 255);
      EXPECT_EQ(ending.out, "");
      const std::string lock_file = in_host ? host_dos_name(b, "KORVANIX.LCK") : "KORVANIX.LCK";
      EXPECT_EQ(ending.err, "Path/File access error\n" + lock_file + "\n");
      EXPECT_EQ(std::filesystem::symlink_status(at).type(), kind);
      if (target_existed) {
        EXPECT_EQ(testing::read_file(target), "someone else's file\n");
      } else {
        EXPECT_FALSE(std::filesystem::exists(target)) << "made through the link";
      }
      EXPECT_FALSE(std::filesystem::exists(b.host / "KORVANIX.TMP"));
      EXPECT_FALSE(std::filesystem::exists(b.board / "KORVANIX.000"));
      // The board's lock file is opened first: a fault in the host directory finds it made.
      if (in_host) {
        EXPECT_TRUE(std::filesystem::is_regular_file(b.board / "KORVANIX.LCK"));
      }
    }
  }
}

TEST_F(BoardTest, AHostDirectoryThatIsNotThereIsPathNotFoundNamingItsLockFile) {
  std::filesystem::rename(host, root.path() / "elsewhere");
  const Ending ending = run(generator());
  EXPECT_EQ(ending.exit_code, 255);
  EXPECT_EQ(ending.err, "Path not found\n" + host_dos_name(*this, "KORVANIX.LCK") + "\n");
  EXPECT_FALSE(std::filesystem::exists(host));
}

// While a run holds the board, a save waits and says so on its screen; Ctrl-C still ends it,
// with KORVANIX.CFG as it was, and a save let wait goes on once the run has ended.
TEST_F(BoardTest, ASaveThatWaitsForARunSaysSoAndCtrlCStillEndsIt) {
  const std::string configuration = board_file("KORVANIX.CFG");
  auto holder = std::make_unique<DirectoryLocks>(std::vector<std::string>{board.string() + "/"},
                                                 std::chrono::milliseconds(0));
  {
    TerminalSession session(manager());
    ASSERT_TRUE(session.wait_for(command_prompt));
    session.type("S1Y");
    EXPECT_TRUE(session.wait_for("Waiting for another run in this directory"));
    session.type("\x03");
    const Ending ending = session.wait();
    EXPECT_EQ(ending.signal, SIGINT);
    EXPECT_EQ(board_file("KORVANIX.CFG"), configuration);
  }
  TerminalSession session(manager());
  ASSERT_TRUE(session.wait_for(command_prompt));
  session.type("S1Y");
  EXPECT_TRUE(session.wait_for("Waiting for another run in this directory"));
  holder.reset();
  EXPECT_TRUE(session.wait_for(command_prompt));
  session.type("X");
  EXPECT_EQ(session.wait().exit_code, 0);
  EXPECT_NE(board_file("KORVANIX.CFG").find("MAKE_LOG =1\r\n"), std::string::npos);
}

// The missing-file dialog's Y writes the one-line file and then saves the empty tables under one
// hold of the board's lock, so that no run reads the one-line file between them: the lock file,
// whose closing lets the lock go, stays open from before the first rename over KORVANIX.CFG to
// after the second.
TEST_F(BoardTest, TheMissingFileDialogsTwoWritesAreMadeUnderOneHoldOfTheLock) {
  std::filesystem::remove(board / "KORVANIX.CFG");
  FileEvents events({board});
  TerminalSession session(manager());
  ASSERT_TRUE(session.wait_for("as a Config-File (Y/N) ?"));
  events.drain();
  session.type("Y");
  ASSERT_TRUE(session.wait_for(command_prompt));
  session.type("X");
  EXPECT_EQ(session.wait().exit_code, 0);
  std::vector<std::string> renames_and_lets_go;
  for (const std::string& event : events.named_events()) {
    if (event == "MOVED_TO KORVANIX.CFG" || event == "CLOSE_WRITE KORVANIX.LCK") {
      renames_and_lets_go.push_back(event);
    }
  }
  EXPECT_EQ(renames_and_lets_go,
            (std::vector<std::string>{"MOVED_TO KORVANIX.CFG", "MOVED_TO KORVANIX.CFG",
                                      "CLOSE_WRITE KORVANIX.LCK"}));
}

}  // namespace
}  // namespace korvanix::faults
