// korvanix runs that overlap, as cron starts them when a run outlasts its interval: every run
// waits for the one before it to leave the board and the host directory, so each makes the charts
// that a lone run makes, and a reader only ever sees whole charts.

#include <sys/wait.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "board.h"
#include "file_events.h"
#include "lock/directory_lock.h"
#include "reader_process.h"
#include "support/temp_directory.h"
#include "text/ascii.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr int runs_at_once = 6;
constexpr int rounds = 8;

// The chart files in `directory`, by name.
std::map<std::string, std::string> charts_in(const std::filesystem::path& directory) {
  std::map<std::string, std::string> charts;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (is_chart_file_name(name)) {
      charts[name] = testing::read_file(entry.path());
    }
  }
  return charts;
}

std::string old_chart(const std::string& name) { return "old chart " + name + "\r\n"; }

void put_old_charts(const std::filesystem::path& directory,
                    const std::map<std::string, std::string>& charts) {
  for (const auto& entry : charts) replace_file(directory / entry.first, old_chart(entry.first));
}

// Whether the process has ended, without reaping it.
bool has_ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Waits until the process has stopped; false when it ended first.
bool stopped(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
         info.si_code == CLD_STOPPED;
}

class RunsAtOnce : public BoardTest {
 protected:
  RunsAtOnce() {
    write_file(board / "KORVANIX.CFG", config_text(3, conferences, {"HEAD.ANS"}));
    write_file(host / "UDLOG0.TXT", upload_log(uploads_to(conferences, 20000), 100));
  }

  // Starts the runs together and expects each to end as `lone` ended.
  static void run_together(const std::vector<Launch>& launches, const std::vector<Ending>& lone) {
    std::vector<std::unique_ptr<Process>> processes;
    for (const Launch& launch : launches) {
      processes.push_back(std::make_unique<Process>(launch, Process::Output::captured));
    }
    for (std::size_t i = 0; i < processes.size(); ++i) {
      const Ending ending = processes[i]->wait();
      EXPECT_EQ(ending.exit_code, lone[i].exit_code) << ending.err;
      EXPECT_EQ(ending.out, lone[i].out);
      EXPECT_EQ(ending.err, lone[i].err);
    }
  }

  const std::vector<Conference> conferences = many_conferences();
};

TEST_F(RunsAtOnce, EachRunMakesWhatALoneRunMakesAndReadersSeeOnlyWholeCharts) {
  const Ending lone = run(generator());
  ASSERT_EQ(lone.exit_code, 0) << lone.err;
  const Snapshot clean = tree();
  const std::map<std::string, std::string> charts = charts_in(board);
  ASSERT_EQ(charts.size(), conferences.size() + 1);
  std::vector<WatchedFile> watched;
  for (const auto& [name, bytes] : charts) {
    watched.push_back({board / name, {old_chart(name), bytes}});
  }

  put_old_charts(board, charts);
  ReaderProcess reader(watched);
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    run_together(std::vector<Launch>(runs_at_once, generator()),
                 std::vector<Ending>(runs_at_once, lone));
    EXPECT_EQ(differences(clean, tree()), "");
    put_old_charts(board, charts);
  }
  const ReadTally tally = reader.stop();
  EXPECT_GT(tally.reads, rounds);
  EXPECT_EQ(tally.missing, 0);
  EXPECT_EQ(tally.unexpected, 0) << "first broken chart read, " << tally.first_unexpected.size()
                                 << " bytes";
}

// Two boards that share one host directory share its work file KORVANIX.TMP: a run of one board
// waits for a run of the other.
TEST_F(RunsAtOnce, TwoBoardsOnOneHostDirectoryEachGetTheirOwnCharts) {
  const std::filesystem::path other_board = root.path() / "other board";
  write_file(other_board / "KORVANIX.CFG",
             config_text(2, {{14, "Fourteen"}, {21, "Twenty-one"}, {200, "Last"}}, {},
                         {host.string() + "/UDLOG0.TXT", "NODE2.TXT"}));
  write_file(other_board / "NODE2.TXT", upload_log({14, 200, 21, 14}, 50000));
  Launch other = generator();
  other.directory = other_board;

  const Ending lone = run(generator());
  const Snapshot clean = snapshot(board);
  const Ending other_lone = run(other);
  const Snapshot other_clean = snapshot(other_board);
  ASSERT_EQ(lone.exit_code, 0) << lone.err;
  ASSERT_EQ(other_lone.exit_code, 0) << other_lone.err;
  ASSERT_NE(lone.out, other_lone.out);

  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Launch> launches;
    std::vector<Ending> endings;
    for (int i = 0; i < runs_at_once; ++i) {
      launches.push_back(i % 2 == 0 ? generator() : other);
      endings.push_back(i % 2 == 0 ? lone : other_lone);
    }
    run_together(launches, endings);
    EXPECT_EQ(differences(clean, snapshot(board)), "");
    EXPECT_EQ(differences(other_clean, snapshot(other_board)), "");
    put_old_charts(board, charts_in(board));
    put_old_charts(other_board, charts_in(other_board));
  }
}

// While another holds either directory, a run waits before it writes anything but the lock files
// it opens first, then goes on.
TEST_F(RunsAtOnce, ARunWaitsForTheHolderOfEitherDirectoryBeforeItWritesAnything) {
  const Snapshot clean = clean_run_of_copy(*this);
  for (const auto& held : {board, host}) {
    SCOPED_TRACE(held.filename().string());
    auto holder = std::make_unique<DirectoryLocks>(std::vector{held.string() + "/"},
                                                   std::chrono::milliseconds(0));
    const Snapshot before = tree();
    Process process(generator(), Process::Output::captured);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(has_ended(process.pid())) << "the run did not wait for the lock's holder";
    const Snapshot with_lock_files =
        with_changes(before, {board_lock_file_made, host_lock_file_made});
    EXPECT_EQ(differences(with_lock_files, tree()), "");
    holder.reset();
    const Ending ending = process.wait();
    EXPECT_EQ(ending.exit_code, 0) << ending.err;
    EXPECT_EQ(differences(clean, tree()), "");
    std::filesystem::remove(host / "KORVANIX.TMP");
    for (const auto& [name, bytes] : charts_in(board)) std::filesystem::remove(board / name);
  }
}

// `korvanix --check` while a run holds both directories, stopped while it reads through a node
// log of 512 MiB of NUL bytes (kept outside the board, so the trees compared stay small): the
// check waits for nothing, changes nothing, says that the directories are held, and the run then
// makes what a lone run makes.
TEST_F(RunsAtOnce, ACheckBesideARunThatHoldsTheLocksNeitherWaitsNorDisturbsIt) {
  const testing::TempDirectory outside;
  const std::filesystem::path node_log = outside.path() / "UDLOG1.TXT";
  write_sparse_file(node_log, "", 512 * 1024 * 1024, "\r\n" + upload_log({7, 14}, 30000));
  write_file(board / "KORVANIX.CFG",
             config_text(3, conferences, {"HEAD.ANS"}, {node_log.string()}));
  const Snapshot clean = clean_run_of_copy(*this);
  FileEvents events({host});
  Process holder(generator(), Process::Output::captured);
  // Its lock file made, then, once it holds the locks, its work file.
  ASSERT_GE(events.wait_for(2), 2);
  holder.send(SIGSTOP);
  ASSERT_TRUE(stopped(holder.pid())) << "the run ended before the check began";
  const Snapshot before = tree();
  Launch check = generator();
  check.arguments = {"--check"};
  const Ending checked = run(check);
  EXPECT_FALSE(checked.timed_out) << "the check waited for the run";
  // The node log's NUL bytes are one line too long to take.
  EXPECT_EQ(checked.exit_code, 1) << checked.err;
  EXPECT_EQ(checked.err, "");
  for (const std::string& lock_file : {std::string("KORVANIX.LCK is ") + (board / "KORVANIX.LCK").string(),
                                       to_upper_ascii(host.string()) + "\\KORVANIX.LCK is " +
                                           (host / "KORVANIX.LCK").string()}) {
    EXPECT_NE(checked.out.find("lock file: " + lock_file +
                               ", held now by a run or a korvacfg save, which a run started now "
                               "waits for\n"),
              std::string::npos)
        << checked.out;
  }
  EXPECT_EQ(differences(before, tree()), "");
  holder.send(SIGCONT);
  const Ending ending = holder.wait();
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(ending.err, "");
  EXPECT_EQ(differences(clean, tree()), "");
}

// What killed runs and saves left behind their replaced files goes once a run holds the board; a
// stale KORVANIX.DEL is not one of them, and the charts made replace it as before.
TEST_F(RunsAtOnce, TheNextRunRemovesWhatAKilledRunLeftBehindItsReplacedFiles) {
  const Snapshot clean = clean_run_of_copy(*this);
  for (const char* left : {"KORVANIX.CFG.korvanix-new", "korvanix.200.korvanix-new",
                           "KORVANIX.007.korvanix-new"}) {
    write_file(board / left, "half a file");
  }
  write_file(board / "KORVANIX.DEL", "a chart of a killed run\r\n");
  const Ending ending = run(generator());
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(differences(clean, tree()), "");
}

}  // namespace
}  // namespace korvanix::faults
