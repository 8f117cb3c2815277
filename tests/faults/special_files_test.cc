// The built programs where others could have put something at the names they write or read: a
// link planted at a written name is replaced itself and its target keeps its bytes; a FIFO, a
// device or a socket where a file is read is refused at once instead of waited on or read without
// end.

#include <algorithm>
#include <functional>
#include <map>

#include "board.h"
#include "support/special_files.h"

namespace korvanix::faults {
namespace {

using testing::put_special_file;
using testing::SpecialFile;
using testing::write_file;

constexpr std::string_view victim_bytes = "a file of someone else's\n";

// The files a generator run makes: the chart files and the work file.
std::map<std::string, std::string> results_of(const Board& board) {
  std::map<std::string, std::string> results;
  for (const std::string& name : chart_names) {
    results[name] = std::filesystem::exists(board.board / name) ? board.board_file(name) : "<none>";
  }
  results["KORVANIX.TMP"] = board.host_file("KORVANIX.TMP");
  return results;
}

std::map<std::string, std::string> results_of(const Snapshot& clean) {
  std::map<std::string, std::string> results;
  for (const std::string& name : chart_names) results[name] = entry_of(clean, "board/" + name);
  results["KORVANIX.TMP"] = entry_of(clean, "host/KORVANIX.TMP");
  return results;
}

// Where a planted link points: a file that must keep its bytes, or a name that must stay free.
enum class LinkTarget { existing_file, nothing };

TEST(LinkAtAWrittenName, IsReplacedAndItsTargetKeepsItsBytes) {
  const std::string written_names[] = {
      "board/KORVANIX.DEL",           "host/KORVANIX.TMP",
      "board/KORVANIX.000.korvanix-new", "board/KORVANIX.005.korvanix-new",
      "board/KORVANIX.012.korvanix-new",
  };
  for (const std::string& name : written_names) {
    for (const LinkTarget target : {LinkTarget::existing_file, LinkTarget::nothing}) {
      SCOPED_TRACE(name + (target == LinkTarget::nothing ? " -> nothing" : " -> a file"));
      const Board b;
      const Snapshot clean = clean_run_of_copy(b);
      const std::filesystem::path victim = b.root.path() / "victim";
      if (target == LinkTarget::existing_file) write_file(victim, victim_bytes);
      std::filesystem::remove(b.root.path() / name);
      std::filesystem::create_symlink(victim, b.root.path() / name);
      const Ending ending = run(b.generator());
      EXPECT_EQ(ending.exit_code, 0) << ending.err;
      EXPECT_EQ(ending.err, "");
      const Snapshot expected =
          target == LinkTarget::nothing
              ? clean
              : with_changes(clean, {{"victim", std::string(victim_bytes)}});
      EXPECT_EQ(differences(expected, b.tree()), "");
      EXPECT_FALSE(std::filesystem::is_symlink(b.root.path() / name));
    }
  }
}

// A run on a board with a special file somewhere, guarded: a run that waits on it is killed, and
// one that copies endless zeros stops at the file size limit.
Ending guarded_run(const Board& board) {
  Launch launch = board.generator();
  launch.file_size_limit = 1024 * 1024;
  return run(launch, std::chrono::seconds(10));
}

class SpecialFileRead : public BoardTest, public ::testing::WithParamInterface<SpecialFile> {};

TEST_P(SpecialFileRead, AsAPreFileIsReportedAndLeftOutOfEveryChart) {
  write_file(board / "HEAD.ANS", "");
  const Snapshot without_it = clean_run_of_copy(*this);
  put_special_file(board / "HEAD.ANS", GetParam());
  const Ending ending = guarded_run(*this);
  EXPECT_FALSE(ending.timed_out);
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(ending.err, "Path/File access error - HEAD.ANS\n");
  EXPECT_EQ(results_of(*this), results_of(without_it));
}

TEST_P(SpecialFileRead, AsAConfiguredUploadLogIsReportedAndSkipped) {
  const Snapshot without_it = clean_run_of_copy(*this);
  const std::string node_log = (host / "UDLOG1.TXT").string();
  write_file(board / "KORVANIX.CFG",
             config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS"}, {node_log}));
  put_special_file(node_log, GetParam());
  const Ending ending = guarded_run(*this);
  EXPECT_FALSE(ending.timed_out);
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(ending.err, "Path/File access error - " + node_log + "\n");
  EXPECT_EQ(results_of(*this), results_of(without_it));
}

TEST_P(SpecialFileRead, AsTheConfigurationOrTheHostsUploadLogEndsTheRun) {
  const struct {
    const char* name;  // under the board's root
    std::string_view report_start;
  } places[] = {{"board/KORVANIX.CFG", "Path/File access error\nkorvanix.cfg\n"},
                {"host/UDLOG0.TXT", "Path/File access error\n"}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    const Board b;
    put_special_file(b.root.path() / place.name, GetParam());
    const Ending ending = guarded_run(b);
    EXPECT_FALSE(ending.timed_out);
    EXPECT_EQ(ending.exit_code, 255);
    EXPECT_TRUE(ending.err.starts_with(place.report_start)) << ending.err;
    EXPECT_EQ(std::count(ending.err.begin(), ending.err.end(), '\n'), 2) << ending.err;
    for (const std::string& chart : chart_names) {
      EXPECT_FALSE(std::filesystem::exists(b.board / chart)) << chart;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileRead,
                         ::testing::Values(SpecialFile::fifo, SpecialFile::endless_zeros,
                                           SpecialFile::socket),
                         [](const auto& info) {
                           switch (info.param) {
                             case SpecialFile::fifo:
                               return "Fifo";
                             case SpecialFile::endless_zeros:
                               return "DevZero";
                             case SpecialFile::socket:
                               return "Socket";
                           }
                           return "";
                         });

// Without the right to list the host directory the old work file can still be opened by its
// exact name; it is replaced, never appended to.
TEST_F(BoardTest, HostDirectoryThatCanBeSearchedButNotListedGetsAFreshWorkFile) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  const Snapshot clean = clean_run_of_copy(*this);
  write_file(host / "KORVANIX.TMP", entry_of(clean, "host/KORVANIX.TMP"));
  std::filesystem::permissions(host, std::filesystem::perms(0333));
  const Ending ending = run(generator(FilePermissions::enforced));
  std::filesystem::permissions(host, std::filesystem::perms(0755));
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_EQ(results_of(*this), results_of(clean));
}

}  // namespace
}  // namespace korvanix::faults
