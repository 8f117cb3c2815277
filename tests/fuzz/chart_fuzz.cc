// The charts of any configuration and upload log: the input is a KORVANIX.CFG up to its 0x1A
// end-of-file mark, then the upload log; the configuration's first line is also the board name
// setting. Every chart made has exactly 22 lines, each ending in CR LF, no 0x1A, the same logo,
// the heading centred and naming the board, frame lines 79 columns wide, and every table row 79
// columns plus what its over-long values add, with no byte that a terminal acts on in its
// upload's fields.
#include <string>
#include <string_view>
#include <vector>

#include "base/run_time_error.h"
#include "chart.h"
#include "config/generator_config.h"
#include "fuzz_check.h"
#include "link.h"
#include "run.h"
#include "select.h"
#include "support/hand_fed_rings.h"
#include "support/upload_model.h"
#include "text/cp437.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"
#include "work_record.h"

namespace {

using korvanix::ChartEntries;
using korvanix::GeneratorConfig;

constexpr std::size_t logo_lines = 5;
constexpr std::size_t frame_width = 79;
// At most this many lists are drawn per input, so each input stays quick.
constexpr std::size_t lists_checked = 4;

std::vector<std::string> chart_lines(const std::string& chart) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < chart.size()) {
    const std::size_t end = chart.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);
    lines.push_back(chart.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::size_t excess(const std::string& value, std::size_t width) {
  return value.size() > width ? value.size() - width : 0;
}

// The bytes of the colour strings a table row holds: the frame colour before each of its seven
// bars and one colour per cell.
std::size_t row_colour_bytes() {
  namespace colour = korvanix::colour;
  return 7 * colour::frame.size() + colour::date.size() + colour::time.size() +
         colour::uploader.size() + colour::file.size() + colour::conference_number.size() +
         colour::conference_name.size();
}

// `field` as a row shows it: a byte that a terminal acts on is a "?".
std::string shown(std::string field) {
  for (char& byte : field) {
    if (korvanix::terminal_acts_on(static_cast<unsigned char>(byte))) byte = '?';
  }
  return field;
}

// Before the conference name's colour a row holds the frame and the upload's fields, of which
// only the colour strings may hold a byte that a terminal acts on.
void check_fields_inert(const std::string& row) {
  namespace colour = korvanix::colour;
  std::string fields = row.substr(0, row.find(colour::conference_name));
  for (const std::string_view colour_string : {colour::frame, colour::date, colour::time,
                                               colour::uploader, colour::file,
                                               colour::conference_number}) {
    for (std::size_t at; (at = fields.find(colour_string)) != std::string::npos;) {
      fields.erase(at, colour_string.size());
    }
  }
  for (const char byte : fields) FUZZ_CHECK(!korvanix::terminal_acts_on(static_cast<unsigned char>(byte)));
}

void check_row(const std::string& row, const korvanix::ChartEntry& entry, const GeneratorConfig& config) {
  const std::string& name = korvanix::conference_name_of(
      korvanix::numeric_value(entry.conference_number_text), config.conference_name_table);
  const std::size_t visible = frame_width + (entry.date_text.size() - 8) +
                              (entry.time_text.size() - 5) + excess(entry.uploader_name, 19) +
                              excess(entry.file_name, 12) +
                              excess(entry.conference_number_text, 3) + excess(name, 13);
  FUZZ_CHECK(row.size() == visible + row_colour_bytes());
  FUZZ_CHECK(row.starts_with(std::string(korvanix::colour::frame) + "\xBA " +
                             std::string(korvanix::colour::date) + shown(entry.date_text)));
  FUZZ_CHECK(row.ends_with(std::string(korvanix::colour::frame) + " \xBA"));
  check_fields_inert(row);
}

void check_chart(int list_number, const ChartEntries& entries, const GeneratorConfig& config,
                 const std::string& board_name, const std::vector<std::string>& reference) {
  const std::string chart = korvanix::render_chart(list_number, entries, config, board_name);
  FUZZ_CHECK(chart.find(korvanix::end_of_file_mark) == std::string::npos);
  const std::vector<std::string> lines = chart_lines(chart);
  FUZZ_CHECK(lines.size() == 22);
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  }
  for (std::size_t line = 0; line < logo_lines; ++line) FUZZ_CHECK(lines[line] == reference[line]);

  const std::string heading =
      korvanix::chart_heading_text(list_number, config.conference_list, board_name);
  const long room = 80 - static_cast<long>(heading.size());
  const long floor_half = room >= 0 ? room / 2 : -((1 - room) / 2);
  const auto indent = static_cast<std::size_t>(std::max(0L, floor_half + 1));
  FUZZ_CHECK(lines[5] == std::string(indent, ' ') + heading);
  FUZZ_CHECK(heading.starts_with("at [" + board_name + "] on Conferen"));

  for (const std::size_t frame_line : {6, 8, 19}) {
    FUZZ_CHECK(lines[frame_line].size() == frame_width + korvanix::colour::frame.size());
    FUZZ_CHECK(lines[frame_line] == reference[frame_line]);
  }
  FUZZ_CHECK(lines[7] == reference[7] && lines[20] == reference[20]);
  for (std::size_t row = 0; row < entries.size(); ++row) {
    check_row(lines[9 + row], entries[row], config);
  }
  FUZZ_CHECK(lines[21] == "\x01");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(korvanix::end_of_file_mark);
  const std::string_view config_text = input.substr(0, mark);
  const std::string_view log_text = mark == std::string_view::npos ? "" : input.substr(mark + 1);
  GeneratorConfig config;
  try {
    config = korvanix::read_generator_config(config_text);
  } catch (const korvanix::RunTimeError& error) {
    FUZZ_CHECK(error.name() == korvanix::error_name::subscript_out_of_range);
    return 0;
  }
  const std::string board_name = korvanix::board_name_of(
      std::string(config_text.substr(0, config_text.find_first_of("\r\n"))));
  FUZZ_CHECK(!board_name.empty() && board_name.front() != ' ' && board_name.back() != ' ');
  FUZZ_CHECK(board_name.find_first_of("\r\n\x1A\x1B") == std::string::npos);
  std::vector<int> list_numbers = korvanix::lists_to_make(config);
  if (list_numbers.size() > lists_checked) list_numbers.resize(lists_checked);

  korvanix::HandFedRings latest(list_numbers, config.conference_name_table);
  for (const std::string& line : korvanix::split_text_lines(log_text)) {
    if (const auto record = korvanix::written_record_line(line)) {
      latest.take(*record);
    }
  }
  static const GeneratorConfig no_config;
  static const std::vector<std::string> reference = chart_lines(korvanix::render_chart(
      1, korvanix::HandFedRings({1}, no_config.conference_name_table).chart_entries(1),
      no_config, korvanix::default_board_name));
  for (const int list_number : list_numbers) {
    FUZZ_CHECK(korvanix::chart_file_name(list_number).size() == 12);
    check_chart(list_number, latest.chart_entries(list_number), config, board_name, reference);
  }
  return 0;
}
