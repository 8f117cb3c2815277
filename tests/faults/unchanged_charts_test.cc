// The built korvanix over chart files that hold its new bytes already, or nearly: a regular file
// that holds them is left as it is; anything else is replaced without being looked into, and a
// replaced chart keeps the sysop's mode.

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "board.h"
#include "file_events.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

// The uses of `path` of the kind `watched` while `run_it` runs.
int uses_during(const std::filesystem::path& path, Watched watched,
                const std::function<void()>& run_it) {
  FileEvents events({path}, watched);
  run_it();
  return events.wait_for(1, std::chrono::milliseconds(200));
}

class ChartFiles : public BoardTest {};

mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

// A link at a chart name, to a file that holds that chart's new bytes: a look through the link
// would find the chart unchanged and keep the link.
TEST_F(ChartFiles, ALinkAtAChartNameIsReplacedWithItsTargetUnreadAndUntouched) {
  const Snapshot clean = clean_run_of_copy(*this);
  const std::filesystem::path target = root.path() / "target";
  write_file(target, entry_of(clean, "board/KORVANIX.005"));
  std::filesystem::last_write_time(target, std::filesystem::last_write_time(target) - std::chrono::hours(1));
  const auto written = std::filesystem::last_write_time(target);
  std::filesystem::create_symlink(target, board / "KORVANIX.005");
  Ending ending;
  EXPECT_EQ(uses_during(target, Watched::opens_and_reads, [&] { ending = run(generator()); }), 0);
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_TRUE(S_ISREG(mode_of(board / "KORVANIX.005")));
  EXPECT_EQ(std::filesystem::last_write_time(target), written);
  EXPECT_EQ(differences(with_changes(clean, {{"target", entry_of(clean, "board/KORVANIX.005")}}),
                        tree()),
            "");
}

TEST_F(ChartFiles, OfAnotherSizeAreReplacedWithoutARead) {
  const Snapshot clean = clean_run_of_copy(*this);
  for (const std::string& name : chart_names) write_file(board / name, entry_of(clean, "board/" + name));
  const std::filesystem::path longer = board / "KORVANIX.012";
  write_file(longer, entry_of(clean, "board/KORVANIX.012") + "\r\n");
  Ending ending;
  EXPECT_EQ(uses_during(longer, Watched::reads, [&] { ending = run(generator()); }), 0);
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(differences(clean, tree()), "");
}

TEST_F(ChartFiles, ReplacedKeepTheSysopsModeAndNewOnesGet0666LessTheUmask) {
  const Snapshot clean = clean_run_of_copy(*this);
  write_file(board / "KORVANIX.000", "old main chart\r\n");
  ASSERT_EQ(::chmod((board / "KORVANIX.000").c_str(), 0640), 0);
  write_file(board / "KORVANIX.012", entry_of(clean, "board/KORVANIX.012"));
  ASSERT_EQ(::chmod((board / "KORVANIX.012").c_str(), 0604), 0);
  const mode_t saved = ::umask(027);
  const Ending ending = run(generator());
  ::umask(saved);
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(differences(clean, tree()), "");
  EXPECT_EQ(mode_of(board / "KORVANIX.000") & 07777, 0640u);
  EXPECT_EQ(mode_of(board / "KORVANIX.005") & 07777, 0640u);
  EXPECT_EQ(mode_of(board / "KORVANIX.012") & 07777, 0604u);
}

}  // namespace
}  // namespace korvanix::faults
