// A host directory named through a symbolic link that another user repoints while a run reads a
// large KORVANIX.CFG (ln -sfn other new && mv -T new link): the run goes on in the directory it
// locked, and the other directory, whose own board may hold its lock, is left alone.

#include <chrono>
#include <thread>

#include "board.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

// A run that reads this much configuration takes a while between its locks and its work file.
constexpr std::uint64_t configuration_gap = 256 * 1024 * 1024;

// What a run made: the work file of its host directory and the board's charts.
struct Made {
  std::string work_file;
  std::string main_chart;
  bool operator==(const Made&) const = default;
};

class SwappedHostDirectory : public BoardTest {
 protected:
  SwappedHostDirectory() {
    write_file(other_host / "QORLIND.CF0", "");
    write_file(other_host / "UDLOG0.TXT", upload_log({12, 5, 12}, 5000));
    write_sparse_file(board / "KORVANIX.CFG",
                      ";This is the Config File for Quintor V.`s Korvanix\r\n;", configuration_gap,
                      "\r\n" + config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, {}));
  }

  // What a run with `host_directory` as its host directory makes, on its own; `took` is how long
  // it took.
  Made lone_run(const std::filesystem::path& host_directory,
                std::chrono::steady_clock::duration& took) {
    Launch launch = generator();
    launch.environment = {"vantrel=" + host_directory.string()};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run(launch).exit_code, 0);
    took = std::chrono::steady_clock::now() - started;
    const Made made{testing::read_file(host_directory / "KORVANIX.TMP"), board_file("KORVANIX.000")};
    forget_run(host_directory);
    return made;
  }

  // Takes away what a run left in `host_directory` and the board, so the next run starts as new.
  void forget_run(const std::filesystem::path& host_directory) {
    for (const char* name : {"KORVANIX.TMP", "KORVANIX.LCK"}) {
      std::filesystem::remove(host_directory / name);
    }
    for (const std::string& name : chart_names) {
      std::filesystem::remove(board / name);
    }
  }

  void point_link_at(const std::filesystem::path& directory) {
    const std::filesystem::path new_link = root.path() / "new link";
    std::filesystem::create_directory_symlink(directory, new_link);
    std::filesystem::rename(new_link, link);
  }

  const std::filesystem::path other_host = root.path() / "other host";
  const std::filesystem::path link = root.path() / "host link";
};

// The link is repointed at moments spread over a run, from before its locks to after its end; most
// of them fall while it reads the configuration, between its locks and its work file.
TEST_F(SwappedHostDirectory, TheRunWorksOnInTheDirectoryItLockedAndLeavesTheOtherAlone) {
  std::chrono::steady_clock::duration run_time{};
  const Made made_in_host = lone_run(host, run_time);
  const Made made_in_other = lone_run(other_host, run_time);
  ASSERT_NE(made_in_host, made_in_other);
  Launch launch = generator();
  launch.environment = {"vantrel=" + link.string()};

  for (const double share : {0.0, 0.05, 0.1, 0.2, 0.35, 0.5, 0.7, 0.9, 1.2}) {
    SCOPED_TRACE("link repointed after " + std::to_string(share) + " of a run's time");
    point_link_at(host);
    const Snapshot host_before = snapshot(host);
    const Snapshot other_before = snapshot(other_host);
    Process process(launch, Process::Output::captured);
    std::this_thread::sleep_for(share * run_time);
    point_link_at(other_host);
    const Ending ending = process.wait();
    EXPECT_EQ(ending.exit_code, 0) << ending.err;

    const bool host_locked = std::filesystem::exists(host / "KORVANIX.LCK");
    const std::filesystem::path& locked = host_locked ? host : other_host;
    const std::filesystem::path& left = host_locked ? other_host : host;
    EXPECT_TRUE(std::filesystem::exists(locked / "KORVANIX.LCK"));
    EXPECT_EQ(differences(host_locked ? other_before : host_before, snapshot(left)), "")
        << "the directory the run did not lock was changed";
    const Made made{std::filesystem::exists(locked / "KORVANIX.TMP")
                        ? testing::read_file(locked / "KORVANIX.TMP")
                        : "",
                    board_file("KORVANIX.000")};
    EXPECT_TRUE(made == (host_locked ? made_in_host : made_in_other))
        << "the work file or the chart is not the locked directory's";
    forget_run(locked);
  }
}

}  // namespace
}  // namespace korvanix::faults
