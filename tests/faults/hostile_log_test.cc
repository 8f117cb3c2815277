// An upload log no host would write: a million lines of random bytes with every kind of line
// end, upload lines with NUL and 0xFF bytes in their names, lines of 1 MiB, and a tail behind
// the end-of-file mark. korvanix must neither crash nor lose its way: the work file holds
// exactly the records of the upload lines that are not too long, as plain searches of each line
// cut them, and every chart shows the ten entries that the selection's reference model picks
// from those records.

#include <cstdint>
#include <fstream>

#include "board.h"
#include "chart.h"
#include "link.h"
#include "run.h"
#include "support/upload_model.h"
#include "text/text_lines.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr int random_lines = 1000000;
constexpr std::size_t long_line = 1024 * 1024;

// A small fast generator, so the log takes well under a second to make.
class Bytes {
 public:
  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
  // `count` bytes of any value but the line ends and the end-of-file mark.
  std::string text(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(next() & 0xFF);
      if (byte == '\r' || byte == '\n' || byte == '\x1A') byte = '\0';
    }
    return bytes;
  }

 private:
  std::uint64_t state_ = 4;
};

std::string upload_line(Bytes& bytes, std::size_t name_length, std::size_t file_length) {
  static const char* const conferences[] = {"5", "12", "7", "0", "", "999", "05", "1.5", "x"};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "U %02zu-%02zu-%02zu %02zu:%02zu #1 ", bytes.below(100),
                1 + bytes.below(12), 1 + bytes.below(28), bytes.below(24), bytes.below(60));
  return stamp + bytes.text(name_length) + " up " + bytes.text(file_length) + " conf:" +
         conferences[bytes.below(std::size(conferences))] + " " + bytes.text(bytes.below(20));
}

// The lines of the log, before their line ends.
std::vector<std::string> hostile_lines() {
  Bytes bytes;
  std::vector<std::string> lines;
  lines.reserve(random_lines + 8);
  for (int i = 0; i < random_lines; ++i) {
    lines.push_back(bytes.below(4) == 0 ? upload_line(bytes, bytes.below(30), bytes.below(20))
                                        : bytes.text(bytes.below(100)));
  }
  lines.insert(lines.begin() + 1000, bytes.text(long_line));
  lines.insert(lines.begin() + 2000, std::string(long_line, '\0'));
  lines.insert(lines.begin() + 3000, upload_line(bytes, long_line, 10));
  lines.push_back(upload_line(bytes, 10, long_line));
  // Upload lines of the longest length kept and one byte more, padded at their ends.
  for (const std::size_t length : {longest_text_line, longest_text_line + 1}) {
    lines.push_back(upload_line(bytes, 10, longest_text_line - 80));
    lines.back().resize(length, ' ');
  }
  lines.push_back("U 99-12-31 23:59 #1 Newest up NEWEST.ZIP conf:5 1b");
  return lines;
}

TEST(HostileLog, GivesExactlyTheRecordsAndChartsOfItsUploadLines) {
  const Board board;
  write_file(board.board / "KORVANIX.CFG",
             config_text(3, {{5, "Five"}, {7, "Seven"}, {12, "Twelve"}}, {}));
  const std::vector<std::string> lines = hostile_lines();
  std::string records;
  {
    static const char* const line_ends[] = {"\r\n", "\n", "\r"};
    std::ofstream log(board.host / "UDLOG0.TXT", std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      log << lines[i] << line_ends[i % 3];
      if (lines[i].size() > longest_text_line) continue;
      if (const auto record = parse_upload_line(lines[i])) {
        records += work_record_line(*record) + "\r\n";
      }
    }
    log << "\x1A" << "U 99-12-31 23:59 #1 Hidden up HIDDEN.ZIP conf:5 1b\r\n";
  }
  ASSERT_GT(records.size(), longest_text_line);

  const Ending ending = run(board.generator());
  ASSERT_EQ(ending.exit_code, 0) << "signal " << ending.signal << "\n" << ending.err;
  EXPECT_EQ(ending.err, "");
  EXPECT_EQ(ending.out, "KORVANIX.000\nKORVANIX.005\nKORVANIX.007\nKORVANIX.012\n");
  const std::string work_file = board.host_file("KORVANIX.TMP");
  EXPECT_EQ(work_file.size(), records.size());
  EXPECT_TRUE(work_file == records) << "the work file differs from the records of the log";

  const GeneratorConfig config = read_generator_config(board.board_file("KORVANIX.CFG"));
  const std::vector<int> list_numbers = lists_to_make(config);
  const std::vector<std::string> record_lines = split_text_lines(records);
  for (const int list_number : list_numbers) {
    SCOPED_TRACE(list_number);
    const std::string chart = board.board_file(chart_file_name(list_number));
    EXPECT_TRUE(ends_in_whole_chart(chart));
    const ChartEntries expected =
        expected_entries(list_number, record_lines, config.conference_name_table);
    EXPECT_TRUE(chart == render_chart(list_number, expected, config, default_board_name));
  }
  EXPECT_NE(board.board_file("KORVANIX.005").find("NEWEST.ZIP"), std::string::npos);
  EXPECT_EQ(board.board_file("KORVANIX.005").find("HIDDEN.ZIP"), std::string::npos);
}

}  // namespace
}  // namespace korvanix::faults
