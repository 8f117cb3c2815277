#include "board.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace korvanix::faults {

std::string config_text(int list_mode, const std::vector<Conference>& conferences,
                        const std::vector<std::string>& pre_files,
                        const std::vector<std::string>& upload_logs) {
  std::string text = ";This is the Config File for Quintor V.`s Korvanix\r\n\r\nMAKE_LOG =" +
                     std::to_string(list_mode) + "\r\n\r\nBEG_CON  =Beginning of the CONFS-Setup\r\n";
  for (const Conference& conference : conferences) {
    text += "CON_NUM  =" + std::to_string(conference.number) + "\r\nCON_NAM  =" + conference.name +
            "\r\n";
  }
  text += "END_CON  =Ending of the CONFS-Setup\r\n\r\nBEG_PRE  =Beginning of the PREFiLE-Setup\r\n";
  for (const std::string& name : pre_files) text += "PRE_FiLE =" + name + "\r\n";
  text += "END_PRE  =Ending of the PREFiLE-Setup\r\n\r\nBEG_LOG  =Beginning of the LOGFiLE-Setup\r\n";
  for (const std::string& name : upload_logs) text += "LOG_FiLE =" + name + "\r\n";
  text += "END_LOG  =Ending of the LOGFiLE-Setup\r\n\r\nDo NOT alter this File by HAND !!!!\r\n";
  return text;
}

std::vector<Conference> many_conferences() {
  std::vector<Conference> conferences;
  for (int number = 1; number <= 20; ++number) {
    conferences.push_back({number * 7, "Conference " + std::to_string(number)});
  }
  return conferences;
}

std::vector<int> uploads_to(const std::vector<Conference>& conferences, int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) {
    numbers.push_back(conferences[static_cast<std::size_t>(i) % conferences.size()].number);
  }
  return numbers;
}

std::string upload_log(const std::vector<int>& conferences, int first_minute) {
  std::string log = "  96-03-01 09:58 #1 Juno Pike logged on at 28800 bps\r\n";
  int minute = first_minute;
  for (const int conference : conferences) {
    char line[128];
    std::snprintf(line, sizeof line, "U 96-03-%02d %02d:%02d #1 Uploader %-3d up FILE%04d.ZIP conf:%d 1234b\r\n",
                  1 + minute / 1440 % 28, minute / 60 % 24, minute % 60, conference, minute,
                  conference);
    log += line;
    ++minute;
  }
  return log;
}

void write_sparse_file(const std::filesystem::path& path, std::string_view before,
                       std::uint64_t gap, std::string_view after) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(descriptor, 0) << path;
  const auto after_at = static_cast<off_t>(before.size() + gap);
  const bool written =
      ::pwrite(descriptor, before.data(), before.size(), 0) == static_cast<ssize_t>(before.size()) &&
      ::ftruncate(descriptor, after_at) == 0 &&
      ::pwrite(descriptor, after.data(), after.size(), after_at) == static_cast<ssize_t>(after.size());
  ::close(descriptor);
  ASSERT_TRUE(written) << path;
}

Board::Board() {
  testing::write_file(host / "QORLIND.CF0", "");
  testing::write_file(host / "UDLOG0.TXT", upload_log({5, 12, 5, 9, 12, 0, 5}));
  testing::write_file(board / "KORVANIX.CFG",
                      config_text(3, {{5, "Games"}, {12, "ANSI Art"}}, {"HEAD.ANS"}));
  testing::write_file(board / "HEAD.ANS", "\x1b[1mKORVANIX BBS\x1b[0m\r\n\x1A" "SAUCE00");
}

Launch Board::generator(FilePermissions permissions) const {
  return {KORVANIX_BINARY, board, {"vantrel=" + host.string()}, permissions, std::nullopt};
}

Launch Board::manager(FilePermissions permissions) const {
  return {KORVACFG_BINARY, board, {"vantrel=" + host.string(), "LC_ALL=C.UTF-8"}, permissions,
          std::nullopt};
}

Snapshot clean_run_of_copy(const Board& board) {
  Board copy;
  for (const char* part : {"board", "host"}) {
    std::filesystem::remove_all(copy.root.path() / part);
    std::filesystem::copy(board.root.path() / part, copy.root.path() / part,
                          std::filesystem::copy_options::recursive);
  }
  const Ending ending = run(copy.generator());
  EXPECT_EQ(ending.exit_code, 0) << ending.err;
  return copy.tree();
}

std::string entry_of(const Snapshot& tree, std::string_view name) {
  for (const auto& [entry_name, bytes] : tree) {
    if (entry_name == name) return bytes;
  }
  return {};
}

Snapshot with_changes(Snapshot before,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
  for (const auto& change : changes) {
    const std::string& name = change.first;
    std::erase_if(before, [&name](const auto& entry) { return entry.first == name; });
    if (change.second) before.emplace_back(name, *change.second);
  }
  std::sort(before.begin(), before.end());
  return before;
}

std::string differences(const Snapshot& before, const Snapshot& after) {
  std::map<std::string, std::string> old_entries(before.begin(), before.end());
  std::string report;
  for (const auto& [name, bytes] : after) {
    const auto old = old_entries.find(name);
    if (old == old_entries.end()) {
      report += "+ " + name + " (" + std::to_string(bytes.size()) + " bytes)\n";
    } else {
      if (old->second != bytes) {
        report += "~ " + name + " (" + std::to_string(old->second.size()) + " -> " +
                  std::to_string(bytes.size()) + " bytes)\n";
      }
      old_entries.erase(old);
    }
  }
  for (const auto& [name, bytes] : old_entries) report += "- " + name + "\n";
  return report;
}

bool ends_in_whole_chart(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size() || lines.size() < 22 || lines.back() != "\x01") return false;
  const auto chart = lines.end() - 22;
  return chart->starts_with("\x1b[31m") &&
         std::none_of(chart, lines.end(), [](const std::string& line) {
           return line.find_first_of("\r\n\x1A") != std::string::npos;
         });
}

}  // namespace korvanix::faults
