// korvanix killed (SIGKILL) at random moments, over and over, while another process keeps
// reading the chart files: a reader only ever sees a whole old chart or a whole new one, and the
// next run leaves the board as a clean run leaves it.

#include <signal.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "board.h"
#include "file_events.h"
#include "reader_process.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr int runs = 200;
// Every so many killed runs the next run is let finish and the board compared with a clean one.
constexpr int check_every = 25;

// Each chart, with a pre-file in front or alone, is joined in memory and written into a temporary
// file that replaces the chart file. Both ways are killed.
class KilledGenerator : public BoardTest, public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  KilledGenerator() {
    write_file(board / "KORVANIX.CFG", config_text(3, conferences, GetParam()));
    write_file(board / "HEAD.ANS", std::string(16 * 1024, 'H') + "\r\n");
    write_file(host / "UDLOG0.TXT", upload_log(uploads_to(conferences, 20000), 100));
  }

  // The chart files of a run over an older log, put in place as a reader must see them.
  std::map<std::string, std::string> old_charts() {
    const Board older;
    write_file(older.board / "KORVANIX.CFG", config_text(3, conferences, GetParam()));
    write_file(older.board / "HEAD.ANS", board_file("HEAD.ANS"));
    write_file(older.host / "UDLOG0.TXT", upload_log(uploads_to(conferences, 300)));
    EXPECT_EQ(run(older.generator()).exit_code, 0);
    std::map<std::string, std::string> charts;
    for (const auto& entry : std::filesystem::directory_iterator(older.board)) {
      const std::string name = entry.path().filename().string();
      if (is_chart_file_name(name)) charts[name] = testing::read_file(entry.path());
    }
    return charts;
  }

  void put_charts(const std::map<std::string, std::string>& charts) {
    for (const auto& [name, bytes] : charts) replace_file(board / name, bytes);
  }

  const std::vector<Conference> conferences = many_conferences();
};

TEST_P(KilledGenerator, ReadersSeeWholeChartsAndTheNextRunLeavesWhatACleanRunLeaves) {
  const Snapshot clean = clean_run_of_copy(*this);
  const std::map<std::string, std::string> old = old_charts();
  ASSERT_EQ(old.size(), conferences.size() + 1);
  std::vector<WatchedFile> watched;
  for (const auto& [name, bytes] : old) {
    watched.push_back({board / name, {bytes, entry_of(clean, "board/" + name)}});
  }
  put_charts(old);

  // How long a run takes and how many changes it makes to the two directories.
  FileEvents events({board, host});
  const MeasuredRun clean_run =
      measure_run(events, [&] { return run(generator()).exit_code == 0; });
  ASSERT_TRUE(clean_run.succeeded && clean_run.events > 10) << clean_run.events << " changes";
  put_charts(old);

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  ReaderProcess reader(watched);
  int killed = 0;
  for (int run_number = 1; run_number <= runs; ++run_number) {
    events.drain();
    Process process(generator(), Process::Output::discarded);
    // Half the runs stop after a random share of the run's time, half at a random change to
    // their files.
    if (run_number % 2 == 0) {
      std::this_thread::sleep_for(std::uniform_real_distribution<double>(0, 1)(random) * clean_run.time);
    } else {
      events.wait_for(std::uniform_int_distribution<int>(1, clean_run.events)(random));
    }
    process.kill();
    const Ending ending = process.wait();
    // Nothing is ever written into KORVANIX.DEL, so no run, killed anywhere, leaves one.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(board / "KORVANIX.DEL")))
        << "run " << run_number;
    if (ending.signal == SIGKILL) {
      ++killed;
    } else {
      EXPECT_EQ(ending.exit_code, 0) << "run " << run_number << " after a killed run";
    }
    if (run_number % check_every == 0) {
      const Ending next = run(generator());
      EXPECT_EQ(next.exit_code, 0) << next.err;
      EXPECT_EQ(differences(clean, tree()), "") << "after run " << run_number;
    }
    put_charts(old);
  }
  const ReadTally tally = reader.stop();
  EXPECT_GT(killed, runs / 4) << "too few runs were killed before their end to show anything";
  EXPECT_GT(tally.reads, runs);
  EXPECT_EQ(tally.missing, 0);
  EXPECT_EQ(tally.unexpected, 0) << "first partial chart read, " << tally.first_unexpected.size()
                                 << " bytes";
}

INSTANTIATE_TEST_SUITE_P(PreFiles, KilledGenerator, ::testing::ValuesIn(pre_file_variants),
                         pre_file_variant_name);

}  // namespace
}  // namespace korvanix::faults
