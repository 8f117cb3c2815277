#pragma once
// The chart of one list: 22 lines of code page 437 text and ANSI colour sequences, built as bytes
// from plain inputs: the logo, the heading, the framed table of ten entries and the credit line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/generator_config.h"
#include "select.h"

namespace korvanix {

namespace colour {
inline constexpr std::string_view frame = "\x1b[0;0;33m";
inline constexpr std::string_view label = "\x1b[0m";
inline constexpr std::string_view credit = "\x1b[0;35m";
inline constexpr std::string_view date = "\x1b[0;32m";
inline constexpr std::string_view time = "\x1b[1;32m";
inline constexpr std::string_view uploader = "\x1b[1;36m";
inline constexpr std::string_view file = "\x1b[0;36m";
inline constexpr std::string_view conference_number = "\x1b[1;35m";
inline constexpr std::string_view conference_name = "\x1b[1;34m";
}  // namespace colour

// The board every heading names when the sysop has named none.
inline constexpr std::string_view default_board_name = "KORVANIX BBS";

// The board name of the headings from the sysop's setting, UTF-8 text: in code page 437 (see
// utf8_to_cp437), blanks removed at both ends; default_board_name when unset or blank.
std::string board_name_of(const std::optional<std::string>& setting);

// The credit line's text between its two frame bars: six blanks, the credit, thirteen blanks.
inline constexpr std::string_view credit_text =
    "      Korvanix  -=>  the ten latest uploads, newest on top  <=-              ";
static_assert(credit_text.size() == 77);

// The heading text of a list, before centring: the board and the conference, or for the main list
// every configured conference number above 0, commas between the positions.
std::string chart_heading_text(int list_number, const std::vector<double>& conference_list,
                               std::string_view board_name);

// The chart's heading line: the heading text centred on an 80-column line, led by blanks only
// where it leaves room for them.
std::string chart_heading_line(int list_number, const std::vector<double>& conference_list,
                               std::string_view board_name);

// The whole chart of `list_number`, every line ending in CR LF. Values longer than their cell are
// written whole and push the rest of their row to the right. In an entry's date, time, uploader,
// file name and conference number each byte that a terminal acts on (terminal_acts_on) is
// written as "?"; the conference names are written as the configuration has them.
std::string render_chart(int list_number, const ChartEntries& entries, const GeneratorConfig& config,
                         std::string_view board_name);

}  // namespace korvanix
