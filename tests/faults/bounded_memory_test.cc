// The inputs that once grew either program's memory without end: one upload line of 200 MiB, a
// log of NUL bytes without a single line end, and a KORVANIX.CFG of 100 MB. The programs must
// make the charts the rest of the input gives, and stay within a small fixed peak memory. The
// big files are sparse, so they cost no disk and are read quickly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr std::uint64_t mib = 1024 * 1024;

// The bound a run must stay under. The sanitizer build keeps shadow memory of its own, and
// freed blocks in a quarantine, which the measured runs limit to 16 MiB; it is given more room,
// and even there holding one of the inputs whole would pass the bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memory_bound_kib = 64 * 1024;
Launch measured(Launch launch) {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  launch.environment.push_back("ASAN_OPTIONS=" + std::string(inherited ? inherited : "") +
                               ":quarantine_size_mb=16");
  return launch;
}
#else
constexpr long memory_bound_kib = 16 * 1024;
Launch measured(Launch launch) { return launch; }
#endif

// The files a run changes: the chart files and the work file, read without the big inputs.
std::string charts_and_work_file(const Board& board) {
  std::string files;
  for (const auto& [directory, prefix] : {std::pair{board.board, "KORVANIX.0"},
                                          std::pair{board.host, "KORVANIX.TMP"}}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (entry.path().filename().string().starts_with(prefix)) {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) files += name + "\n" + testing::read_file(directory / name);
  }
  return files;
}

void expect_the_clean_runs_files(const Board& board, const Ending& ending,
                                 const std::string& clean, std::string_view charts_named) {
  EXPECT_EQ(ending.exit_code, 0) << "signal " << ending.signal << "\n" << ending.err;
  EXPECT_EQ(ending.out, charts_named);
  EXPECT_TRUE(charts_and_work_file(board) == clean);
  EXPECT_LT(ending.peak_memory_kib, memory_bound_kib);
}

// `korvanix --check` on the board, measured.
Ending check_of(const Board& board) {
  Launch launch = measured(board.generator());
  launch.arguments = {"--check"};
  return run(launch);
}

// How often `text` holds `part`.
std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The files of a run on the board as it is now, before a hostile input is put in.
std::string clean_run(const Board& board) {
  const Ending ending = run(board.generator());
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  return charts_and_work_file(board);
}

TEST(BoundedMemory, OneUploadLineOf200MiBIsSkippedWhole) {
  const Board board;
  const std::string before = upload_log({5, 12, 5});
  const std::string after = upload_log({12, 0, 5}, 10);
  write_file(board.host / "UDLOG0.TXT", before + after);
  const std::string clean = clean_run(board);
  write_sparse_file(board.host / "UDLOG0.TXT", before + "U 96-03-01 10:30 #1 Huge up ",
                    200 * mib, " conf:5 1234b\r\n" + after);
  const Ending checked = check_of(board);
  EXPECT_EQ(checked.exit_code, 1) << checked.err;
  EXPECT_LT(checked.peak_memory_kib, memory_bound_kib);
  const auto huge_line = std::count(before.begin(), before.end(), '\n') + 1;
  EXPECT_NE(checked.out.find("\\UDLOG0.TXT line " + std::to_string(huge_line) +
                             ": longer than 65,536 bytes\n"),
            std::string::npos)
      << checked.out;
  expect_the_clean_runs_files(board, run(measured(board.generator())), clean,
                              "KORVANIX.000\nKORVANIX.005\nKORVANIX.012\n");
}

TEST(BoundedMemory, ALogOfNulBytesWithoutALineEndGivesNoUpload) {
  const Board board;
  write_file(board.host / "UDLOG0.TXT", "");
  const std::string clean = clean_run(board);
  write_sparse_file(board.host / "UDLOG0.TXT", "", 512 * mib, "");
  expect_the_clean_runs_files(board, run(measured(board.generator())), clean,
                              "KORVANIX.000\nKORVANIX.005\nKORVANIX.012\n");
}

// Every one of 201 lists shows ten uploads whose names are as long as a kept line allows, from
// the host's log alone or spread over it and eight node logs, each log read ahead on its own; the
// check, which has no work file to keep them in, reads each from its log again and finds every
// chart as the run made it.
class LongestUploads : public ::testing::TestWithParam<int> {};

TEST_P(LongestUploads, TenInEveryListStayOutOfMemory) {
  const Board board;
  const int logs = GetParam();
  std::vector<Conference> conferences;
  for (int number = 1; number <= 200; ++number) {
    conferences.push_back({number, "C" + std::to_string(number)});
  }
  std::vector<std::string> node_logs;
  for (int node = 1; node < logs; ++node) {
    node_logs.push_back((board.host / ("UDLOG" + std::to_string(node) + ".TXT")).string());
  }
  write_file(board.board / "KORVANIX.CFG", config_text(3, conferences, {}, node_logs));
  std::vector<int> descriptors;
  std::vector<off_t> ends(static_cast<std::size_t>(logs), 0);
  for (int node = 0; node < logs; ++node) {
    const std::filesystem::path log = board.host / ("UDLOG" + std::to_string(node) + ".TXT");
    write_file(log, "");
    descriptors.push_back(::open(log.c_str(), O_WRONLY));
    ASSERT_GE(descriptors.back(), 0);
  }
  constexpr std::size_t line_size = 65536;
  std::size_t name_size = 0;
  for (int number = 1; number <= 200; ++number) {
    for (int upload = 0; upload < 10; ++upload) {
      const auto node = static_cast<std::size_t>((number * 10 + upload) % logs);
      off_t& at = ends[node];
      const std::string head = "U 96-03-01 10:0" + std::to_string(upload) + " #1 U" +
                               std::to_string(number) + "-" + std::to_string(upload) + " up ";
      const std::string tail = " conf:" + std::to_string(number) + " 1b";
      name_size = line_size - head.size() - tail.size();
      const std::string line_end = tail + "\r\n";
      ASSERT_EQ(::pwrite(descriptors[node], head.data(), head.size(), at), ssize_t(head.size()));
      at += static_cast<off_t>(head.size() + name_size);
      ASSERT_EQ(::pwrite(descriptors[node], line_end.data(), line_end.size(), at),
                ssize_t(line_end.size()));
      at += static_cast<off_t>(line_end.size());
    }
  }
  for (const int descriptor : descriptors) ::close(descriptor);
  const Ending ending = run(measured(board.generator()));
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  EXPECT_LT(ending.peak_memory_kib, memory_bound_kib);
  const Ending checked = check_of(board);
  EXPECT_EQ(checked.exit_code, 0) << checked.err;
  EXPECT_LT(checked.peak_memory_kib, memory_bound_kib);
  EXPECT_EQ(occurrences(checked.out, "; unchanged, a run leaves it alone\n"), 201u);
  const std::string name(name_size, '\0');
  for (const int number : {0, 1, 77, 200}) {
    SCOPED_TRACE(number);
    char chart_name[16];
    std::snprintf(chart_name, sizeof chart_name, "KORVANIX.%03d", number);
    const std::string chart = board.board_file(chart_name);
    std::size_t names = 0;
    for (std::size_t from = chart.find(name); from != std::string::npos;
         from = chart.find(name, from + name.size())) {
      ++names;
    }
    EXPECT_EQ(names, 10u);
    // Which uploads the main list shows last depends on how the logs' stamps merge.
    if (number == 0 && logs > 1) continue;
    for (int upload = 0; upload < 10; ++upload) {
      const std::string uploader =
          "U" + std::to_string(number == 0 ? 200 : number) + "-" + std::to_string(upload) + " ";
      EXPECT_NE(chart.find(uploader), std::string::npos) << uploader;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BoundedMemory, LongestUploads, ::testing::Values(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("InOneLog")
                                                  : std::string("InNineLogs");
                         });

// A pre-file of 80 MiB without an end-of-file mark is joined in front of the chart whole, and
// the next run compares the chart file with it and leaves it alone, both within the bound.
TEST(BoundedMemory, APreFileOfManyMiBIsJoinedAndComparedWithoutBeingHeld) {
  const Board board;
  write_file(board.board / "KORVANIX.CFG", config_text(1, {{5, "Games"}}, {"HEAD.ANS"}));
  constexpr std::uint64_t pre_file_size = 80 * mib;
  const std::string_view head = "\x1b[1m";
  write_sparse_file(board.board / "HEAD.ANS", head, pre_file_size - head.size(), "");
  const std::filesystem::path chart = board.board / "KORVANIX.000";
  struct stat made {};
  for (const char* which : {"first run", "second run"}) {
    SCOPED_TRACE(which);
    const Ending ending = run(measured(board.generator()));
    EXPECT_EQ(ending.exit_code, 0) << ending.err;
    EXPECT_EQ(ending.out, "KORVANIX.000\n");
    EXPECT_LT(ending.peak_memory_kib, memory_bound_kib);
    const Ending checked = check_of(board);
    EXPECT_EQ(checked.exit_code, 0) << checked.err;
    EXPECT_LT(checked.peak_memory_kib, memory_bound_kib);
    EXPECT_EQ(occurrences(checked.out, "; unchanged, a run leaves it alone\n"), 1u);
    struct stat now {};
    ASSERT_EQ(::stat(chart.c_str(), &now), 0);
    if (made.st_ino != 0) {
      EXPECT_EQ(now.st_ino, made.st_ino);
      EXPECT_EQ(now.st_mtim.tv_nsec, made.st_mtim.tv_nsec);
      EXPECT_EQ(now.st_mtim.tv_sec, made.st_mtim.tv_sec);
    }
    made = now;
  }
  // KORVANIX.CFG, HEAD.ANS, the chart and KORVANIX.LCK: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(board.board), {}), 4);
  ASSERT_GT(std::filesystem::file_size(chart), pre_file_size);
  std::ifstream in(chart, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(pre_file_size));
  const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(ends_in_whole_chart(rest)) << rest.size() << " bytes after the pre-file";
}

// A configuration in list mode 1 whose MAKE_LOG line runs on for 100 MB: cut, the line still
// sets the mode.
class HugeConfiguration : public BoardTest {
 protected:
  HugeConfiguration() {
    const std::string text = config_text(1, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS"});
    const std::size_t line_end = text.find("MAKE_LOG =1") + 11;
    write_file(board / "KORVANIX.CFG", text);
    clean = clean_run(*this);
    write_sparse_file(board / "KORVANIX.CFG", text.substr(0, line_end), 100 * 1000 * 1000,
                      text.substr(line_end));
  }
  std::string clean;
};

TEST_F(HugeConfiguration, GeneratorReadsItInBoundedMemory) {
  expect_the_clean_runs_files(*this, run(measured(generator())), clean, "KORVANIX.000\n");
}

TEST_F(HugeConfiguration, ManagerShowsItInBoundedMemory) {
  TerminalSession session(measured(manager()));
  EXPECT_TRUE(session.wait_for("MAiN"));
  EXPECT_TRUE(session.wait_for("YOUR WiSH iS MY COMMAND"));
  session.type("X");
  const Ending ending = session.wait();
  EXPECT_EQ(ending.exit_code, 0) << "signal " << ending.signal;
  EXPECT_LT(ending.peak_memory_kib, memory_bound_kib);
}

}  // namespace
}  // namespace korvanix::faults
