// The built korvanix where its files fail it: each fault ends the run with the error's name and
// exit code 255, and leaves every file the run had not yet reached as it was.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <map>

#include "board.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

// Standard input is not a terminal in these runs, so the report asks for no key.
constexpr std::string_view key_prompt = "Hit any key";

// Chart files and a work file from some earlier run, which a failed run must leave alone.
void put_old_files(const Board& board) {
  for (const std::string& name : chart_names) {
    write_file(board.board / name, "old chart " + name + "\r\n");
  }
  write_file(board.host / "KORVANIX.TMP", "old work file\r\n");
}

class GeneratorFaults : public BoardTest {
 protected:
  GeneratorFaults() { put_old_files(*this); }
};

// How far the run got with the work file before the fault stopped it.
enum class WorkFile { untouched, emptied, made };

// Which of the lock files the run made before the fault stopped it: it opens the board's, then
// the host directory's, before it reads anything.
enum class LockFiles { none, board_only, both };

struct StartFault {
  const char* what;
  std::function<void(const std::filesystem::path& board, const std::filesystem::path& host)> make;
  std::string report_start;  // the error name and, where it is known here, the file
  WorkFile work_file;
  std::string_view console = "";  // the chart file names written before the fault
  LockFiles lock_files = LockFiles::both;
};

void expect_the_error_and_nothing_changed(const StartFault& fault, FilePermissions permissions) {
  SCOPED_TRACE(fault.what);
  const Board b;
  put_old_files(b);
  const std::string new_work_file =
      fault.work_file == WorkFile::made ? entry_of(clean_run_of_copy(b), "host/KORVANIX.TMP") : "";
  fault.make(b.board, b.host);
  const Snapshot before = b.tree();
  const Ending ending = run(b.generator(permissions));
  for (const auto& directory : {b.board, b.host}) {
    std::error_code missing;
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, missing);
  }
  EXPECT_EQ(ending.exit_code, 255);
  EXPECT_TRUE(ending.err.starts_with(fault.report_start)) << ending.err;
  EXPECT_EQ(ending.err.find(key_prompt), std::string::npos) << ending.err;
  EXPECT_EQ(ending.out, fault.console);
  std::vector<std::pair<std::string, std::optional<std::string>>> changes;
  if (fault.lock_files != LockFiles::none) changes.push_back(board_lock_file_made);
  if (fault.lock_files == LockFiles::both) changes.push_back(host_lock_file_made);
  if (fault.work_file != WorkFile::untouched) {
    changes.emplace_back("host/KORVANIX.TMP", new_work_file);
  }
  EXPECT_EQ(differences(with_changes(before, changes), b.tree()), "");
}

TEST(GeneratorStartFaults, EndWithTheErrorAndChangeNothingTheRunHadNotReached) {
  const StartFault faults[] = {
      {"KORVANIX.CFG missing",
       [](auto& board, auto&) { std::filesystem::remove(board / "KORVANIX.CFG"); },
       "File not found\nkorvanix.cfg\n", WorkFile::untouched},
      {"KORVANIX.CFG a directory",
       [](auto& board, auto&) {
         std::filesystem::remove(board / "KORVANIX.CFG");
         std::filesystem::create_directory(board / "KORVANIX.CFG");
       },
       "Path/File access error\nkorvanix.cfg\n", WorkFile::untouched},
      {"host directory missing",
       [](auto&, auto& host) { std::filesystem::rename(host, host.parent_path() / "elsewhere"); },
       "Path not found\n", WorkFile::untouched, "", LockFiles::board_only},
      {"UDLOG0.TXT missing", [](auto&, auto& host) { std::filesystem::remove(host / "UDLOG0.TXT"); },
       "File not found\n", WorkFile::emptied},
      {"UDLOG0.TXT a directory",
       [](auto&, auto& host) {
         std::filesystem::remove(host / "UDLOG0.TXT");
         std::filesystem::create_directory(host / "UDLOG0.TXT");
       },
       "Path/File access error\n", WorkFile::emptied},
      {"KORVANIX.TMP a directory",
       [](auto&, auto& host) {
         std::filesystem::remove(host / "KORVANIX.TMP");
         std::filesystem::create_directory(host / "KORVANIX.TMP");
       },
       "Path/File access error\n", WorkFile::untouched},
      {"KORVANIX.DEL a directory",
       [](auto& board, auto&) { std::filesystem::create_directory(board / "KORVANIX.DEL"); },
       "Path/File access error\nKORVANIX.DEL\n", WorkFile::made, "KORVANIX.000\n"},
      {"a conference number beyond the table",
       [](auto& board, auto&) {
         write_file(board / "KORVANIX.CFG", config_text(3, {{5, "Games"}, {201, "Too Far"}}, {}));
       },
       "Subscript out of range\n", WorkFile::untouched},
      {"eleven pre-files",
       [](auto& board, auto&) {
         write_file(board / "KORVANIX.CFG",
                    config_text(3, {{5, "Games"}}, std::vector<std::string>(11, "HEAD.ANS")));
       },
       "Subscript out of range\n", WorkFile::untouched},
  };
  for (const StartFault& fault : faults) {
    expect_the_error_and_nothing_changed(fault, FilePermissions::as_root_sees_them);
  }
}

TEST(GeneratorStartFaults, PermissionsThatForbidTheRunEndItBeforeAnythingIsWritten) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  const StartFault faults[] = {
      {"current directory read-only, so that it cannot hold its lock file",
       [](auto& board, auto&) { std::filesystem::permissions(board, std::filesystem::perms(0555)); },
       "Permission denied\nKORVANIX.LCK\n", WorkFile::untouched, "", LockFiles::none},
      {"current directory read-only behind its lock file, so that no chart can be made",
       [](auto& board, auto&) {
         write_file(board / "KORVANIX.LCK", "");
         std::filesystem::permissions(board, std::filesystem::perms(0555));
       },
       "Permission denied\nKORVANIX.000\n", WorkFile::made, "KORVANIX.000\n"},
      {"KORVANIX.CFG unreadable",
       [](auto& board, auto&) {
         std::filesystem::permissions(board / "KORVANIX.CFG", std::filesystem::perms::none);
       },
       "Permission denied\nkorvanix.cfg\n", WorkFile::untouched},
      {"host directory read-only, so that it cannot hold its lock file",
       [](auto&, auto& host) { std::filesystem::permissions(host, std::filesystem::perms(0555)); },
       "Permission denied\n", WorkFile::untouched, "", LockFiles::board_only},
      {"UDLOG0.TXT unreadable",
       [](auto&, auto& host) {
         std::filesystem::permissions(host / "UDLOG0.TXT", std::filesystem::perms::none);
       },
       "Permission denied\n", WorkFile::emptied},
  };
  for (const StartFault& fault : faults) {
    expect_the_error_and_nothing_changed(fault, FilePermissions::enforced);
  }
}

// At the terminal the sysop also reads which program makes the missing KORVANIX.CFG; cron mail
// stays as it was.
TEST(GeneratorReport, AsksForAKeyAndNamesKorvacfgOnlyAtATerminal) {
  const Board b;
  std::filesystem::remove(b.board / "KORVANIX.CFG");
  TerminalSession session(b.generator());
  EXPECT_TRUE(session.wait_for(
      "File not found\r\nkorvanix.cfg\r\n"
      "korvacfg makes KORVANIX.CFG: run it in this directory, then korvanix --check\r\n"
      "Hit any key to return to system"));
  session.type(" ");
  EXPECT_EQ(session.wait().exit_code, 255);
  const Ending piped = run(b.generator());
  EXPECT_EQ(piped.err, "File not found\nkorvanix.cfg\n");
  EXPECT_EQ(piped.exit_code, 255);
}

TEST_F(GeneratorFaults, ChartFileNameTakenByADirectoryEndsTheRunAtThatChart) {
  for (const std::vector<std::string>& pre_files : {std::vector<std::string>{"HEAD.ANS"},
                                                    std::vector<std::string>{}}) {
    SCOPED_TRACE(pre_files.empty() ? "chart alone" : "behind a pre-file");
    const Board b;
    put_old_files(b);
    write_file(b.board / "KORVANIX.CFG", config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, pre_files));
    const Snapshot clean = clean_run_of_copy(b);
    std::filesystem::remove(b.board / "KORVANIX.005");
    write_file(b.board / "KORVANIX.005" / "INSIDE.TXT", "kept\r\n");
    const Snapshot before = b.tree();
    const Ending ending = run(b.generator());
    EXPECT_EQ(ending.exit_code, 255);
    EXPECT_EQ(ending.out, "KORVANIX.000\nKORVANIX.005\n");
    EXPECT_EQ(ending.err, "Path/File access error\nKORVANIX.005\n");
    // The main list was made before; the directory and the chart after it are as they were, and
    // no temporary chart file is left.
    const Snapshot expected =
        with_changes(before, {{"board/KORVANIX.000", entry_of(clean, "board/KORVANIX.000")},
                              {"host/KORVANIX.TMP", entry_of(clean, "host/KORVANIX.TMP")},
                              board_lock_file_made, host_lock_file_made});
    EXPECT_EQ(differences(expected, b.tree()), "");
  }
}

// A run stopped by the file size limit in its first chart leaves no torn chart behind, which the
// next run in list mode 0 would otherwise join into KORVANIX.0-2.
TEST_F(GeneratorFaults, FileSizeLimitLeavesNoTornChartForTheNextRunToPublish) {
  const Snapshot clean = clean_run_of_copy(*this);
  const Snapshot before = tree();
  Launch limited = generator();
  limited.file_size_limit = 2048;
  ASSERT_GT(entry_of(clean, "board/KORVANIX.000").size(), 2048u);
  const Ending ending = run(limited);
  EXPECT_EQ(ending.exit_code, 255);
  EXPECT_EQ(ending.err, "Disk full\nKORVANIX.000\n");
  const Snapshot expected =
      with_changes(before, {{"host/KORVANIX.TMP", entry_of(clean, "host/KORVANIX.TMP")},
                            board_lock_file_made, host_lock_file_made});
  EXPECT_EQ(differences(expected, tree()), "");
  write_file(board / "KORVANIX.CFG", config_text(0, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS"}));
  const Ending list_mode_zero = run(generator());
  EXPECT_EQ(list_mode_zero.exit_code, 0) << list_mode_zero.err;
  EXPECT_FALSE(std::filesystem::exists(board / "KORVANIX.0-2"));
}

TEST_F(GeneratorFaults, UnreadablePreFileIsReportedAndEveryChartStillMade) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  std::filesystem::permissions(board / "HEAD.ANS", std::filesystem::perms::none);
  const Ending ending = run(generator(FilePermissions::enforced));
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(ending.err, "Permission denied - HEAD.ANS\n");
  for (const std::string& name : chart_names) {
    EXPECT_TRUE(board_file(name).starts_with("\x1b[31m")) << name;
    EXPECT_TRUE(ends_in_whole_chart(board_file(name))) << name;
  }
}

// A node log that is not there (a node that never ran, a board moved from the host directory
// that the default entry names, a drive not mapped) is no news to a cron mail; one that is there
// but cannot be read is.
TEST_F(GeneratorFaults, NodeLogsThatAreNotThereAreSkippedQuietlyAndUnreadableOnesReported) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  const std::filesystem::path nodes = root.path() / "nodes";
  write_file(nodes / "UDLOG1.TXT", upload_log({5}, 30));
  write_file(nodes / "UDLOG2.TXT", upload_log({12}, 40));
  write_file(nodes / "LOCKED" / "UDLOG3.TXT", upload_log({12}, 50));
  std::filesystem::create_directory(nodes / "UDLOG4.TXT");
  std::filesystem::permissions(nodes / "UDLOG2.TXT", std::filesystem::perms::none);
  std::filesystem::permissions(nodes / "LOCKED", std::filesystem::perms::none);
  write_file(board / "KORVANIX.CFG",
             config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS"},
                         {"N:\\UDLOG9.TXT", "N:\\GONE\\UDLOG1.TXT", "N:\\UDLOG1.TXT\\X",
                          "Q:\\UDLOG1.TXT", "C:\\OLDHOST\\UDLOG0.TXT", "N:\\UDLOG2.TXT",
                          "N:\\LOCKED\\UDLOG3.TXT", "N:\\UDLOG4.TXT", "N:\\UDLOG1.TXT"}));
  Launch launch = generator(FilePermissions::enforced);
  launch.environment.push_back("KORVANIX_DRIVE_N=" + nodes.string());
  launch.environment.push_back("KORVANIX_DRIVE_C=" + root.path().string());
  const Ending ending = run(launch);
  std::filesystem::permissions(nodes / "LOCKED", std::filesystem::perms::owner_all);
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(ending.err,
            "Permission denied - N:\\UDLOG2.TXT\n"
            "Permission denied - N:\\LOCKED\\UDLOG3.TXT\n"
            "Path/File access error - N:\\UDLOG4.TXT\n");
  EXPECT_NE(host_file("KORVANIX.TMP").find("FILE0030.ZIP"), std::string::npos);
  for (const std::string& name : chart_names) {
    EXPECT_TRUE(ends_in_whole_chart(board_file(name))) << name;
  }
}

// A pre-file too large for the room left: the first chart file cannot be written whole.
class ChartFileTooLarge : public GeneratorFaults {
 protected:
  static constexpr std::size_t pre_file_size = 80 * 1024;
  ChartFileTooLarge() { write_file(board / "HEAD.ANS", std::string(pre_file_size - 2, 'A') + "\r\n"); }

  // The run stops at the first chart file: the old charts stay and nothing of the new one is
  // left, neither a temporary chart file nor the chart file's temporary file.
  void expect_old_charts_and_the_report(const Snapshot& before, const Snapshot& clean,
                                        const Ending& ending) {
    EXPECT_EQ(ending.exit_code, 255) << "ended by signal " << ending.signal;
    EXPECT_EQ(ending.err, "Disk full\nKORVANIX.000\n");
    const Snapshot expected =
        with_changes(before, {{"host/KORVANIX.TMP", entry_of(clean, "host/KORVANIX.TMP")},
                              board_lock_file_made, host_lock_file_made});
    EXPECT_EQ(differences(expected, tree()), "");
  }
};

TEST_F(ChartFileTooLarge, OverTheFileSizeLimitKeepsTheOldChart) {
  const Snapshot clean = clean_run_of_copy(*this);
  const Snapshot before = tree();
  Launch launch = generator();
  launch.file_size_limit = pre_file_size + 1024;
  expect_old_charts_and_the_report(before, clean, run(launch));
}

// Puts this test process in a private mount namespace, so the mount is gone with it, and mounts a
// small file system on `on`; gives what stood in the way, or nothing when it is mounted.
std::string mount_small_file_system(const std::filesystem::path& on, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("private mounts: ") + std::strerror(errno);
  }
  const std::string options = "size=" + std::to_string(bytes);
  if (::mount("korvanix-test", on.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("tmpfs: ") + std::strerror(errno);
  }
  return {};
}

TEST_F(ChartFileTooLarge, OnAFullFileSystemKeepsTheOldChart) {
  const Snapshot clean = clean_run_of_copy(*this);
  const std::filesystem::path saved = root.path() / "saved";
  std::filesystem::rename(board, saved);
  std::filesystem::create_directory(board);
  if (const std::string why = mount_small_file_system(board, 128 * 1024); !why.empty()) {
    std::filesystem::remove(board);
    std::filesystem::rename(saved, board);
    GTEST_SKIP() << "no small file system can be mounted here (" << why
                 << "); the file size limit test covers the same path";
  }
  for (const auto& entry : std::filesystem::directory_iterator(saved)) {
    std::filesystem::copy(entry.path(), board / entry.path().filename());
  }
  std::filesystem::remove_all(saved);
  const Snapshot before = tree();
  const Ending ending = run(generator());
  expect_old_charts_and_the_report(before, clean, ending);
  for (const auto& entry : std::filesystem::directory_iterator(board)) {
    std::filesystem::remove_all(entry.path());
  }
  ::umount(board.c_str());
}

}  // namespace
}  // namespace korvanix::faults
