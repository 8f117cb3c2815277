// The built korvanix started as cron or a shell may start it: with standard streams closed, with
// standard output a pipe nobody reads, and stopped by an interrupt, termination or hang-up signal
// at a random moment. The charts are still clean and whole, and a stopped run leaves no temporary
// file behind.

#include <signal.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "board.h"
#include "file_events.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

bool is_chart_file(std::string_view name) {
  constexpr std::string_view board = "board/";
  return name.starts_with(board) && is_chart_file_name(name.substr(board.size()));
}

// Chart files and the work file as a run leaves them, and whatever else it left beside them.
Snapshot results_of(const Snapshot& tree) {
  Snapshot results;
  for (const auto& [name, bytes] : tree) {
    if (is_chart_file(name) || name.starts_with("host/KORVANIX.")) results.emplace_back(name, bytes);
  }
  return results;
}

// A board whose run writes warnings ("File not found - GONE.ANS") while it makes every chart.
class WarningBoard : public BoardTest {
 protected:
  WarningBoard() {
    write_file(board / "KORVANIX.CFG",
               config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS", "GONE.ANS"}));
  }
};

TEST_F(WarningBoard, ClosedStandardStreamsLeaveTheChartsAndTheWorkFileClean) {
  const Snapshot clean = clean_run_of_copy(*this);
  const std::vector<std::vector<int>> closed_sets = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : closed_sets) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    Launch launch = generator();
    launch.closed_streams = closed;
    const Ending ending = run(launch);
    EXPECT_EQ(ending.exit_code, 0) << ending.err;
    EXPECT_EQ(differences(results_of(clean), results_of(tree())), "");
  }
}

TEST_F(WarningBoard, AGoneReaderOfStandardOutputNeverStopsTheCharts) {
  const Snapshot clean = clean_run_of_copy(*this);
  Launch launch = generator();
  launch.standard_output = StandardOutput::pipe_without_reader;
  const Ending ending = run(launch);
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(ending.err, "File not found - GONE.ANS\n");
  EXPECT_EQ(differences(clean, tree()), "");
}

constexpr int signalled_runs = 60;
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Each chart, with a pre-file in front or alone, is joined in memory and written into a temporary
// file beside the chart file. Both ways are stopped.
class SignalledGenerator : public BoardTest,
                           public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  SignalledGenerator() {
    write_file(board / "KORVANIX.CFG", config_text(3, conferences, GetParam()));
    write_file(board / "HEAD.ANS", std::string(16 * 1024, 'H') + "\r\n");
    write_file(host / "UDLOG0.TXT", upload_log(uploads_to(conferences, 20000), 100));
    clean = clean_run_of_copy(*this);
  }

  // Chart files of some earlier run, different from what a run makes now.
  void put_old_charts() {
    for (const auto& [name, bytes] : results_of(clean)) {
      if (name.starts_with("board/")) replace_file(root.path() / name, "old " + name + "\r\n");
    }
  }

  // Whatever the run had reached, every chart file is the old one or the new one, and nothing
  // but the chart files and the work file was made.
  void expect_whole_files_and_nothing_left(const std::string& when) {
    const std::map<std::string, std::string> after_clean_run(clean.begin(), clean.end());
    for (const auto& [name, bytes] : tree()) {
      const auto made = after_clean_run.find(name);
      if (made == after_clean_run.end()) {
        ADD_FAILURE() << name << " left behind " << when;
      } else if (is_chart_file(name)) {
        EXPECT_TRUE(bytes == "old " + name + "\r\n" || bytes == made->second) << name << " " << when;
      } else if (name != "host/KORVANIX.TMP") {
        EXPECT_EQ(bytes, made->second) << name << " " << when;
      }
    }
  }

  const std::vector<Conference> conferences = many_conferences();
  Snapshot clean;
};

TEST_P(SignalledGenerator, RemovesItsTemporaryFilesEndsByTheSignalAndKeepsUnreplacedCharts) {
  FileEvents events({board, host});
  const MeasuredRun clean_run =
      measure_run(events, [&] { return run(generator()).exit_code == 0; });
  ASSERT_TRUE(clean_run.succeeded && clean_run.events > 10) << clean_run.events << " changes";

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int signalled = 0;
  for (int run_number = 1; run_number <= signalled_runs; ++run_number) {
    put_old_charts();
    events.drain();
    const int signal_number = ending_signals[run_number % std::size(ending_signals)];
    Process process(generator(), Process::Output::discarded);
    // Half the runs stop at a random change to their files, half after a random share of the
    // run's time.
    if (run_number % 2 == 0) {
      events.wait_for(std::uniform_int_distribution<int>(1, clean_run.events)(random));
    } else {
      std::this_thread::sleep_for(std::uniform_real_distribution<double>(0, 1)(random) * clean_run.time);
    }
    process.send(signal_number);
    const Ending ending = process.wait();
    if (ending.signal == signal_number) {
      ++signalled;
    } else {
      EXPECT_EQ(ending.exit_code, 0) << "run " << run_number << " ended by " << ending.signal;
    }
    expect_whole_files_and_nothing_left("after run " + std::to_string(run_number));
  }
  EXPECT_GT(signalled, signalled_runs / 4) << "too few runs were stopped before their end";
  ASSERT_EQ(run(generator()).exit_code, 0);
  EXPECT_EQ(differences(clean, tree()), "");
}

INSTANTIATE_TEST_SUITE_P(PreFiles, SignalledGenerator, ::testing::ValuesIn(pre_file_variants),
                         pre_file_variant_name);

}  // namespace
}  // namespace korvanix::faults
