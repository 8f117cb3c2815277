/*
 * Checks the layer over the operating system's file, lock and signal calls on a POSIX system. Each
 * file test works in a temporary directory, sets up entries such as links, FIFOs and odd
 * permission bits, and then looks at the disk with plain system calls. What is asked throughout is
 * that links are not written through, that errors carry the name the caller gave, and that files
 * beside the target stay untouched. Tests that end a process or close its standard streams do so
 * in a forked child and judge it by its wait status.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

#include "dos/dos_entries.h"
#include "dos/dos_path.h"
#include "files/file_reading.h"
#include "files/file_update.h"
#include "files/output_file.h"
#include "support/error_of.h"
#include "support/special_files.h"
#include "support/temp_directory.h"

namespace korvanix::platform {
namespace {

using testing::error_of;
using testing::TempDirectory;
using testing::ThrownError;
using testing::read_file;
using testing::write_file;

void write_new(const std::filesystem::path& path, std::string_view bytes) {
  // The three steps a caller goes through: make the file, write it, then close it with a check, so
  // that an error that shows only at closing is still reported under the file's name.
  FileHandle file = create_anew(path, path.string());
  write_all(file, bytes, path.string());
  close_written(file, path.string());
}

TEST(CreateAnew, RemovesWhateverEntryHasTheNameAndNeverWritesThroughALink) {
  const struct {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"nothing", [] {}},
      {"an old file", [] { write_file("NEW.TXT", "old content, longer than the new"); }},
      {"a link to a file", [] { std::filesystem::create_symlink("VICTIM.TXT", "NEW.TXT"); }},
      {"a dangling link", [] { std::filesystem::create_symlink("NOWHERE.TXT", "NEW.TXT"); }},
      {"a FIFO", [] { testing::make_fifo("NEW.TXT"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory directory;
    write_file("VICTIM.TXT", "victim");
    c.put();
    // Opening a FIFO for writing can block until a reader comes, so a create_anew that opened the
    // old entry would hang here.
    const testing::HangGuard guard(10);
    write_new("NEW.TXT", "new");
    // symlink_status does not follow links, so a link still standing at the name would fail this
    // even if it led to a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("NEW.TXT")));
    EXPECT_EQ(read_file("NEW.TXT"), "new");
    EXPECT_EQ(read_file("VICTIM.TXT"), "victim");
    // For the dangling link, a file here would mean that the new bytes went through it.
    EXPECT_FALSE(std::filesystem::exists("NOWHERE.TXT"));
  }
}

TEST(CreateAnew, GivesMode0666LessTheUmask) {
  TempDirectory directory;
  // The umask belongs to the whole process, so it is put back right after the call. 0666 without
  // the bits of 027 is 0640.
  const mode_t saved = ::umask(027);
  write_new("NEW.TXT", "");
  ::umask(saved);
  struct stat status {};
  ASSERT_EQ(::stat("NEW.TXT", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(CreateAnew, KeepsADirectoryAndReportsAMissingOne) {
  TempDirectory directory;
  // The file inside shows that the directory was neither removed nor emptied to free its name.
  write_file("DIR/INSIDE.TXT", "kept");
  const struct {
    const char* name;
    std::string_view error;
  } cases[] = {{"DIR", error_name::path_file_access_error},
               {"NODIR/X.TXT", error_name::path_not_found}};
  for (const auto& c : cases) {
    EXPECT_EQ(error_of([&c] { create_anew(c.name, c.name); }), ThrownError(c.error, c.name));
  }
  EXPECT_EQ(read_file("DIR/INSIDE.TXT"), "kept");
}

TEST(OpenToRead, TellsTheKindAfterLinksAndTheSameIdentityForTwoNamesOfOneFile) {
  TempDirectory directory;
  write_file("FILE.TXT", "x");
  // Has the same bytes as FILE.TXT, so an identity drawn from the content would wrongly match.
  write_file("OTHER.TXT", "x");
  std::filesystem::create_symlink("FILE.TXT", "LINK.TXT");
  std::filesystem::create_directory("DIR");
  testing::make_fifo("FIFO");
  // A plain open of a FIFO for reading waits for a writer, and there is none here.
  const testing::HangGuard guard(10);
  const auto open = [](const char* name) {
    auto opened = open_to_read(name);
    EXPECT_TRUE(std::holds_alternative<ReadableFile>(opened)) << name;
    return std::get<ReadableFile>(std::move(opened));
  };
  // Both files stay open while their identities are compared, so the system cannot give the number
  // of one to another file in between.
  const ReadableFile file = open("FILE.TXT");
  const ReadableFile link = open("LINK.TXT");
  EXPECT_EQ(file.kind, FileKind::regular);
  EXPECT_EQ(link.kind, FileKind::regular);
  EXPECT_EQ(link.identity, file.identity);
  EXPECT_NE(open("OTHER.TXT").identity, file.identity);
  EXPECT_EQ(open("DIR").kind, FileKind::directory);
  EXPECT_EQ(open("FIFO").kind, FileKind::other);
  EXPECT_EQ(open("/dev/zero").kind, FileKind::other);
  // A failed open comes back as a SystemError value and is not thrown; file_error turns it into
  // the named error once the kind of access is known.
  const auto missing = open_to_read("MISSING.TXT");
  ASSERT_TRUE(std::holds_alternative<SystemError>(missing));
  EXPECT_EQ(file_error(std::get<SystemError>(missing), FileAccess::read, "MISSING.TXT").name(),
            error_name::file_not_found);
}

TEST(LockFile, IsMadeEmptyWithMode0660LessTheUmaskAndRefusesAFifoWithoutWaiting) {
  TempDirectory directory;
  const mode_t saved = ::umask(027);
  { const LockFile lock("KORVANIX.LCK", "KORVANIX.LCK"); }
  ::umask(saved);
  struct stat status {};
  ASSERT_EQ(::stat("KORVANIX.LCK", &status), 0);
  // The mask 07777 takes in the set-ID and sticky bits too. 0660 without the bits of 027 is 0640.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(status.st_size, 0);

  testing::make_fifo("FIFO.LCK");
  const testing::HangGuard guard(10);
  EXPECT_EQ(error_of([] { const LockFile lock("FIFO.LCK", "FIFO.LCK"); }),
            ThrownError(error_name::path_file_access_error, "FIFO.LCK"))
      << "a FIFO was taken as the lock file";
}

// The lock is the file's: a lock on the directory does not stop it, and a lock on the file taken
// through any other open of it does, a read lock included.
TEST(LockFile, IsHeldOnTheFileAgainstEveryOtherOpenOfIt) {
  TempDirectory directory;
  const int directory_descriptor = ::open(".", O_RDONLY | O_DIRECTORY);
  // A flock on the directory stands for some other program's lock there; it must not get in the
  // way of the lock file.
  ASSERT_EQ(::flock(directory_descriptor, LOCK_EX), 0);
  {
    LockFile lock("KORVANIX.LCK", "KORVANIX.LCK");
    EXPECT_TRUE(lock.try_lock()) << "a lock on the directory kept the lock file from being locked";
    // Making a second LockFile succeeds while the first is locked; only try_lock tells that it is
    // taken.
    LockFile second("KORVANIX.LCK", "KORVANIX.LCK");
    EXPECT_FALSE(second.try_lock());
  }
  ::close(directory_descriptor);

  const int reader = ::open("KORVANIX.LCK", O_RDONLY);
  // Zeroed start and length make the lock cover the whole file. The zero l_pid matters too, as
  // F_OFD_SETLK requires it.
  struct flock shared {};
  shared.l_type = F_RDLCK;
  shared.l_whence = SEEK_SET;
  // This kind of lock belongs to the open file and not to the process, so it conflicts with
  // another open in the same process. An ordinary F_SETLK lock would not.
  ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &shared), 0);
  LockFile lock("KORVANIX.LCK", "KORVANIX.LCK");
  EXPECT_FALSE(lock.try_lock());
  ::close(reader);
  // The same object may try again after a refusal, and gets the lock once the reader's descriptor
  // is closed.
  EXPECT_TRUE(lock.try_lock());
}

// Held and anchored, a directory is where the names within it lead, whatever is put at its name
// after: another directory, or a link to one. Reading, making, replacing (a file's mode kept),
// comparing, listing and removing all go to the directory held, and the one now at its name is
// left alone.
TEST(AnchoredDirectory, NamesWithinItReachTheDirectoryHeldAfterAnotherTakesItsName) {
  for (const bool through_a_link : {false, true}) {
    SCOPED_TRACE(through_a_link ? "a link put in its place" : "a directory put in its place");
    TempDirectory directory;
    write_file("held/UDLOG0.TXT", "held log");
    write_file("held/KORVANIX.TMP", "old work file");
    write_file("other/UDLOG0.TXT", "other log");
    write_file("other/KORVANIX.TMP", "other work file");
    auto opened = open_directory("host");
    ASSERT_FALSE(std::holds_alternative<Directory>(opened)) << "opened before it was made";
    // host is only a link to held, so it can be taken away later while the directory itself stays
    // on disk for the checks.
    std::filesystem::create_directory_symlink("held", "host");
    opened = open_directory("host");
    ASSERT_TRUE(std::holds_alternative<Directory>(opened));
    const Directory& held = std::get<Directory>(opened);
    const AnchoredDirectory anchored("HOST\\", held);
    std::filesystem::remove("host");
    if (through_a_link) {
      std::filesystem::create_directory_symlink("other", "host");
    } else {
      std::filesystem::rename("other", "host");
    }
    // After the rename the other directory is found as host; in the link case it keeps its own
    // name.
    const std::filesystem::path other = through_a_link ? "other" : "host";

    EXPECT_EQ(read_file_bytes("HOST\\udlog0.txt"), "held log");
    delete_file("HOST\\KORVANIX.TMP");
    // The old work file was deleted just before, so this makes a new one, and it must turn up in
    // held.
    replace_file_atomically("HOST\\KORVANIX.TMP", "new work file");
    EXPECT_FALSE(dos_entry_missing("HOST\\KORVANIX.TMP"));
    EXPECT_EQ(read_file("held/KORVANIX.TMP"), "new work file");
    // Compared with the file held, and replaced with the held file's mode.
    write_file("held/KORVANIX.000", "chart");
    // The two charts get different modes, 0640 and 0604, so the mode after the replacement tells
    // which file it was taken from.
    std::filesystem::permissions("held/KORVANIX.000", std::filesystem::perms(0640));
    write_file(other / "KORVANIX.000", "other chart");
    std::filesystem::permissions(other / "KORVANIX.000", std::filesystem::perms(0604));
    const Location chart = resolve_dos_name("HOST\\KORVANIX.000");
    const auto chart_of = [](std::string_view bytes) {
      // Captures a string_view, which is sound because each call below passes a string literal.
      return [bytes](const AppendBytes& append) { append(bytes); };
    };
    // The bytes equal the held chart but not the other one, so left_alone proves which file was
    // compared.
    EXPECT_EQ(update_file(chart, "KORVANIX.000", chart_of("chart")), FileUpdate::left_alone);
    EXPECT_EQ(update_file(chart, "KORVANIX.000", chart_of("new chart")), FileUpdate::replaced);
    EXPECT_EQ(read_file("held/KORVANIX.000"), "new chart");
    EXPECT_EQ(std::filesystem::status("held/KORVANIX.000").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(read_file(other / "KORVANIX.000"), "other chart");
    EXPECT_EQ(std::filesystem::status(other / "KORVANIX.000").permissions(),
              std::filesystem::perms(0604));
    delete_entry_if_present("HOST\\UDLOG0.TXT");
    EXPECT_TRUE(dos_entry_missing("HOST\\UDLOG0.TXT"));
    EXPECT_FALSE(std::filesystem::exists("held/UDLOG0.TXT"));
    EXPECT_EQ(read_file(other / "UDLOG0.TXT"), "other log");
    EXPECT_EQ(read_file(other / "KORVANIX.TMP"), "other work file");
  }
}

TEST(RenameOver, ReplacesTheTargetOrALinkThereItselfOrReportsItsNameAndKeepsTheSource) {
  TempDirectory directory;
  write_file("FROM.TXT", "new");
  write_file("to.txt", "old");
  // The third argument is the name for error messages, given apart from the path that is used.
  rename_over("FROM.TXT", "to.txt", "TO.TXT");
  EXPECT_EQ(read_file("to.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists("FROM.TXT"));
  write_file("FROM.TXT", "newer");
  write_file("VICTIM.TXT", "victim");
  std::filesystem::create_symlink("VICTIM.TXT", "LINK.TXT");
  rename_over("FROM.TXT", "LINK.TXT", "LINK.TXT");
  // The rename takes the place of the link; had it followed the link, VICTIM.TXT would hold the
  // new bytes.
  EXPECT_FALSE(std::filesystem::is_symlink("LINK.TXT"));
  EXPECT_EQ(read_file("LINK.TXT"), "newer");
  EXPECT_EQ(read_file("VICTIM.TXT"), "victim");
  write_file("FROM.TXT", "newest");
  write_file("DIR/INSIDE.TXT", "kept");
  // A file cannot be renamed over a directory. The source must survive the failure, since it holds
  // the only copy of the new content.
  EXPECT_EQ(error_of([] { rename_over("FROM.TXT", "DIR", "DIR"); }),
            ThrownError(error_name::path_file_access_error, "DIR"));
  EXPECT_EQ(read_file("FROM.TXT"), "newest");
  EXPECT_EQ(read_file("DIR/INSIDE.TXT"), "kept");
}

TEST(OpenRegularFileItself, OpensOnlyARegularFileAtTheNameAndGivesItsSize) {
  TempDirectory directory;
  write_file("FILE.TXT", "12345");
  std::filesystem::create_symlink("FILE.TXT", "LINK.TXT");
  std::filesystem::create_directory("DIR");
  testing::make_fifo("FIFO");
  std::filesystem::create_symlink("/dev/zero", "ZERO");
  const testing::HangGuard guard(10);
  const auto file = open_regular_file_itself("FILE.TXT");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, 5u);
  // LINK.TXT leads to a good regular file and is still refused, unlike in open_to_read, which
  // follows links. ZERO is a link to a device, and /dev/null is a device at the name itself.
  for (const char* name : {"LINK.TXT", "DIR", "FIFO", "ZERO", "/dev/null", "MISSING.TXT"}) {
    EXPECT_FALSE(open_regular_file_itself(name)) << name;
  }
}

// The permission bits of a file and the umask in force while it is replaced.
struct ReplacedMode {
  const char* what;
  std::optional<mode_t> old_mode;  // nullopt: no file there
  mode_t umask;
  mode_t new_mode;
};

TEST(ReplaceFileAtomically, KeepsThePermissionBitsOfTheRegularFileItReplaces) {
  // The modes are chosen so that a wrong rule shows. With umask 022 a new file would get 0644 and
  // not the old 0640, and applying umask 077 to 0464 would leave 0400.
  const ReplacedMode cases[] = {
      {"nothing there: 0666 less the umask", std::nullopt, 027, 0640},
      {"a file the sysop set to 0640", 0640, 022, 0640},
      {"a read-only file, against the umask", 0464, 077, 0464},
      {"set-user-ID and sticky bits are not carried", 04755 | 01000, 022, 0755},
  };
  for (const ReplacedMode& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory directory;
    if (c.old_mode) {
      write_file("KORVANIX.CFG", "old\r\n");
      // Set with chmod because the mode given at creation would pass through the umask.
      ASSERT_EQ(::chmod("KORVANIX.CFG", *c.old_mode), 0);
    }
    // Changed only after the old file is prepared, so that it acts on the replacement alone.
    const mode_t saved = ::umask(c.umask);
    replace_file_atomically("KORVANIX.CFG", "new\r\n");
    ::umask(saved);
    struct stat status {};
    ASSERT_EQ(::stat("KORVANIX.CFG", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.new_mode);
    EXPECT_EQ(read_file("KORVANIX.CFG"), "new\r\n");
  }
}

TEST(ReplaceFileAtomically, GivesALinkReplacedTheNewFilesModeAndLeavesItsTargetAlone) {
  TempDirectory directory;
  write_file("VICTIM.TXT", "victim");
  ASSERT_EQ(::chmod("VICTIM.TXT", 0604), 0);
  std::filesystem::create_symlink("VICTIM.TXT", "KORVANIX.CFG");
  const mode_t saved = ::umask(022);
  replace_file_atomically("KORVANIX.CFG", "new\r\n");
  ::umask(saved);
  struct stat status {};
  // lstat looks at the entry itself, so this shows that the link has become a regular file.
  ASSERT_EQ(::lstat("KORVANIX.CFG", &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  // 0666 without 022 is 0644: neither the link's own bits nor the target's 0604 are carried over.
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  ASSERT_EQ(::stat("VICTIM.TXT", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_EQ(read_file("VICTIM.TXT"), "victim");
}

// Runs `body` in a child process and gives its wait status.
int status_of_child(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // A body that returns gives exit code 0. The child leaves through _exit, which skips the exit
    // handlers and stream flushing it inherited from the test program.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(TemporaryFiles, AnEndingSignalRemovesTheRegisteredOnesAndEndsByTheSameSignal) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDirectory directory;
    const int status = status_of_child([signal_number] {
      ::signal(signal_number, SIG_DFL);
      // The default action is set first because a signal ignored at this point would stay ignored,
      // and the child inherits such settings from whoever started the tests.
      remove_temporary_files_on_termination();
      const RegisteredTemporaryFile first("FIRST.TMP");
      write_file("FIRST.TMP", "x");
      {
        // Leaving the scope only takes the file off the list. It stays on disk, and the signal
        // must not remove it afterwards.
        const RegisteredTemporaryFile done("DONE.TMP");
        write_file("DONE.TMP", "x");
      }
      // One path is relative and one absolute, so both forms are tried.
      const RegisteredTemporaryFile second(std::filesystem::current_path() / "SECOND.TMP");
      write_file("SECOND.TMP", "x");
      write_file("RESULT.TXT", "x");
      ::raise(signal_number);
      ::_exit(0);
    });
    // WIFSIGNALED tells an end by the signal from a handler that cleans up and exits, or one that
    // returns and lets the child reach _exit(0).
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_FALSE(std::filesystem::exists("FIRST.TMP"));
    EXPECT_FALSE(std::filesystem::exists("SECOND.TMP"));
    EXPECT_TRUE(std::filesystem::exists("DONE.TMP"));
    EXPECT_TRUE(std::filesystem::exists("RESULT.TXT"));
  }
}

TEST(TemporaryFiles, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDirectory directory;
  const int status = status_of_child([] {
    ::signal(SIGHUP, SIG_IGN);
    // Must come after SIG_IGN, since the call goes by the action it finds in place. A program
    // started under nohup relies on this for SIGHUP.
    remove_temporary_files_on_termination();
    const RegisteredTemporaryFile registered("KEPT.TMP");
    write_file("KEPT.TMP", "x");
    ::raise(SIGHUP);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::exists("KEPT.TMP"));
}

// A restore action as a terminal's is: async-signal-safe calls only. It notes in RESTORED.TXT
// whether the registered temporary file was already gone when it ran.
void note_restoring() noexcept {
  const char* const noted = ::access("FIRST.TMP", F_OK) != 0 ? "after the removal" : "before it";
  // Appending makes a second run of the action visible: the text would then stand in the file
  // twice and fail the comparison.
  const int file = ::open("RESTORED.TXT", O_WRONLY | O_CREAT | O_APPEND, 0666);
  [[maybe_unused]] const ssize_t written = ::write(file, noted, std::strlen(noted));
  ::close(file);
}

TEST(EndingSignals, RunTheRestoreActionOnceTheTemporaryFilesAreGoneAndThenEndByTheSignal) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDirectory directory;
    const int status = status_of_child([signal_number] {
      ::signal(signal_number, SIG_DFL);
      remove_temporary_files_on_termination();
      const RegisteredTemporaryFile first("FIRST.TMP");
      write_file("FIRST.TMP", "x");
      // Has to be alive when the signal is raised, as its destructor withdraws the action.
      const RestoreOnTermination restore(note_restoring);
      ::raise(signal_number);
      ::_exit(0);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_FALSE(std::filesystem::exists("FIRST.TMP"));
    EXPECT_EQ(read_file("RESTORED.TXT"), "after the removal");
  }
}

TEST(EndingSignals, RestoreNothingOnceTheRestoreActionHasGone) {
  TempDirectory directory;
  const int status = status_of_child([] {
    ::signal(SIGTERM, SIG_DFL);
    remove_temporary_files_on_termination();
    { const RestoreOnTermination restore(note_restoring); }
    ::raise(SIGTERM);
  });
  // Withdrawing the action does not withdraw the handling: the child still ends by SIGTERM.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(std::filesystem::exists("RESTORED.TXT"));
}

TEST(EndingSignals, TakeOneRestoreActionAtATime) {
  // In an optional so that the first one can be ended in the middle of the test, which frees the
  // place for another.
  std::optional<RestoreOnTermination> first(std::in_place, note_restoring);
  EXPECT_THROW(RestoreOnTermination second(note_restoring), std::logic_error);
  first.reset();
  EXPECT_NO_THROW(RestoreOnTermination again(note_restoring));
}

TEST(StandardStreams, ClosedOnesAreReopenedSoNoFileTakesTheirNumber) {
  TempDirectory directory;
  // open gives the lowest free number. With stream 1 closed, the next file would become number 1
  // and receive whatever is printed.
  const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {0, 1, 2}, {1, 2}};
  for (const auto& closed : closed_sets) {
    const int status = status_of_child([&closed] {
      for (const int stream : closed) ::close(stream);
      reopen_closed_standard_streams();
      for (const int stream : {0, 1, 2}) {
        // F_GETFD fails on a number that is not open. The exit code names the stream: 11 means
        // that standard output was still closed.
        if (::fcntl(stream, F_GETFD) < 0) ::_exit(10 + stream);
      }
      // A failed open gives -1, which also ends in code 20.
      if (::open("FILE.TXT", O_WRONLY | O_CREAT, 0666) <= 2) ::_exit(20);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "closed " << closed.size() << " streams, status " << status;
  }
}

}  // namespace
}  // namespace korvanix::platform
