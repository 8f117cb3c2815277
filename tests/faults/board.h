#pragma once
// A small board for the fault tests: under one temporary root, a host directory with an upload
// log and QORLIND.CF0, and the board directory (the programs' current directory) with a
// KORVANIX.CFG in list mode 3 naming conferences 5 and 12, and one pre-file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch.h"
#include "support/temp_directory.h"

namespace korvanix::faults {

struct Conference {
  int number;
  std::string name;
};

// A configuration file as the manager writes it.
std::string config_text(int list_mode, const std::vector<Conference>& conferences,
                        const std::vector<std::string>& pre_files,
                        const std::vector<std::string>& upload_logs = {});

// Twenty conferences, 7, 14, ... 140, named "Conference 1" to "Conference 20": enough charts for
// a run to take a while.
std::vector<Conference> many_conferences();

// `count` conference numbers that go round `conferences` in turn.
std::vector<int> uploads_to(const std::vector<Conference>& conferences, int count);

// Upload log lines, one per conference number given, a minute apart from `first_minute` on.
std::string upload_log(const std::vector<int>& conferences, int first_minute = 0);

// Writes `before`, then `gap` NUL bytes as a hole, then `after`: a big file that costs no disk
// and is read quickly.
void write_sparse_file(const std::filesystem::path& path, std::string_view before,
                       std::uint64_t gap, std::string_view after);

// The two kinds of chart file, for tests that take both: behind a pre-file and alone.
inline const std::vector<std::vector<std::string>> pre_file_variants = {{"HEAD.ANS"}, {}};
inline std::string pre_file_variant_name(
    const ::testing::TestParamInfo<std::vector<std::string>>& info) {
  return info.param.empty() ? "ChartAlone" : "BehindAPreFile";
}

inline const std::vector<std::string> chart_names = {"KORVANIX.000", "KORVANIX.005",
                                                     "KORVANIX.012"};

class Board {
 public:
  Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  Launch generator(FilePermissions permissions = FilePermissions::as_root_sees_them) const;
  Launch manager(FilePermissions permissions = FilePermissions::as_root_sees_them) const;

  // The whole tree under the root: board, host and anything else a test put there.
  Snapshot tree() const { return snapshot(root.path()); }
  std::string board_file(const std::string& name) const {
    return testing::read_file(board / name);
  }
  std::string host_file(const std::string& name) const { return testing::read_file(host / name); }

  testing::TempDirectory root;
  const std::filesystem::path board = root.path() / "board";
  const std::filesystem::path host = root.path() / "host";
};

class BoardTest : public ::testing::Test, public Board {};

// The tree that a clean generator run leaves on a copy of `board` as it is now.
Snapshot clean_run_of_copy(const Board& board);

// The bytes of `name` ("board/KORVANIX.000") in `tree`; empty when it has no such entry.
std::string entry_of(const Snapshot& tree, std::string_view name);

// The tree `before` with the entries of `changes` put in (bytes) or taken out (nullopt).
Snapshot with_changes(Snapshot before,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& changes);

// Whether `name`, an entry of the board directory, is a chart file or the temporary chart
// KORVANIX.DEL: the board's own files but KORVANIX.CFG and the lock file KORVANIX.LCK.
inline bool is_chart_file_name(std::string_view name) {
  return name.starts_with("KORVANIX.") && name != "KORVANIX.CFG" && name != "KORVANIX.LCK";
}

// The lock files that a run makes where none were: in the board directory, then in the host
// directory, both empty.
inline const std::pair<std::string, std::optional<std::string>> board_lock_file_made = {
    "board/KORVANIX.LCK", ""};
inline const std::pair<std::string, std::optional<std::string>> host_lock_file_made = {
    "host/KORVANIX.LCK", ""};

// What differs between two trees, one line per entry ("+ name" only in `after`, "- name" only in
// `before`, "~ name" changed); empty when they are the same.
std::string differences(const Snapshot& before, const Snapshot& after);

// True when `bytes` end in a whole chart: its 22 lines, each ending in CR LF, from the first
// logo line to the end mark 0x01 (whatever the pre-files put in front).
bool ends_in_whole_chart(const std::string& bytes);

}  // namespace korvanix::faults
