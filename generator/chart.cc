#include "chart.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"
#include "text/cp437.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"

namespace korvanix {

namespace {

constexpr std::string_view red = "\x1b[31m";
constexpr std::string_view green = "\x1b[32m";
constexpr std::string_view reset = "\x1b[0m";
constexpr std::string_view slogan_colours = "\x1b[44m\x1b[37m\x1b[1m\x1b[31m";
constexpr std::string_view slogan = " DON'T PANiC -=> IT'S A ZaNtO TOOL! ";

// The logo is drawn in a readable stand-in alphabet and turned into code page 437 bytes:
// = and | are the double lines, r 7 L J the corners, E 3 T U the tees, ^ v > < the accent marks.
constexpr std::string_view logo_stand_ins = "=|r7LJE3TU^v><";
constexpr std::string_view logo_glyphs = "\xCD\xBA\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA\x1E\x1F\x10\x11";

char logo_byte(char picture) {
  const std::size_t at = logo_stand_ins.find(picture);
  return at == std::string_view::npos ? picture : logo_glyphs[at];
}

std::string logo(std::string_view picture) {
  std::string bytes(picture);
  std::transform(bytes.begin(), bytes.end(), bytes.begin(), logo_byte);
  return bytes;
}

using LogoPieces = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The pieces of a logo line, each after its colour.
std::string logo_pieces(LogoPieces pieces) {
  std::string line;
  for (const auto& [colour, picture] : pieces) line += std::string(colour) + logo(picture);
  return line;
}

// KORVANIX in letters three lines high, from column 7: K 7-12, O 16-22, R 26-34, V 36-42,
// A 44-49, N 51-56, I 58-60, X 63-69. The accents sit at stroke ends: above the upright strokes
// of K, V and N, beside the top corners of O and R, and below the legs of K and R.
constexpr std::string_view logo_accents_above = "      ^                            ^     ^        ^";
constexpr std::string_view logo_top_k_o = "      | r=J    r=====7";
constexpr std::string_view logo_top_r = "r=======7";
constexpr std::string_view logo_top_v_to_x = "|     | r====7 r=7  | =T=  L=7 r=J ";
constexpr std::string_view logo_middle =
    "      E=3      |     |   E===T===J L7   rJ E====3 | L7 |  |     E=3  ";
constexpr std::string_view logo_bottom =
    "      | L=7    L=====J   |   L===7  L===J  |    | |  L=J =U=  r=J L=7";
constexpr std::string_view logo_accents_below = "          v              v     ";

std::array<std::string, 5> logo_lines() {
  const std::string end(reset);
  return {
      logo_pieces({{red, logo_accents_above}}) + end,
      logo_pieces({{green, logo_top_k_o},
                   {red, "> <"},
                   {green, logo_top_r},
                   {red, ">"},
                   {green, logo_top_v_to_x},
                   {red, ">"}}) +
          end,
      logo_pieces({{green, logo_middle}}) + end,
      logo_pieces({{green, logo_bottom}}) + end,
      logo_pieces({{red, logo_accents_below}}) + std::string(slogan_colours) +
          std::string(slogan) + end,
  };
}

static_assert(logo_accents_above.size() == 51);
static_assert(logo_top_k_o.size() == 22 && logo_top_r.size() == 9 && logo_top_v_to_x.size() == 35);
static_assert(logo_middle.size() == 69 && logo_bottom.size() == 69);
static_assert(logo_accents_below.size() == 31);

std::string run_of(char byte, std::size_t count) { return std::string(count, byte); }


std::string top_edge() {
  return std::string(colour::frame) + "\xC9" + run_of('\xCD', 18) + "\xCB" + run_of('\xCD', 21) +
         "\xCB" + run_of('\xCD', 36) + "\xBB";
}

std::string header_row() {
  std::string row;
  for (const auto& [colour, text] :
       std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {colour::frame, "\xBA"},
           {colour::label, "   Date     Time "},
           {colour::frame, " \xBA"},
           {colour::label, " Name of Uploader  "},
           {colour::frame, "  \xBA "},
           {colour::label, "  Filename      #     Conference "},
           {colour::frame, "  \xBA"}}) {
    row += colour;
    row += text;
  }
  return row;
}

// The separators between the header and the entries (tee) and below the entries (bottom tee);
// `cross` stands where the header's columns carry on.
std::string separator(char tee, char cross) {
  return std::string(colour::frame) + "\xCC" + run_of('\xCD', 10) + tee + run_of('\xCD', 7) +
         cross + run_of('\xCD', 21) + cross + run_of('\xCD', 14) + tee + run_of('\xCD', 5) + tee +
         run_of('\xCD', 15) + "\xB9";
}

// Who wrote a cell's text: a caller, through the host's log, or the sysop.
enum class Writer { caller, sysop };

// Appends `value`. What the host logged is what callers typed, so each byte of theirs that a
// terminal acts on (ESC above all) is written as "?", one for one.
void append_text(std::string& row, std::string_view value, Writer writer) {
  const std::size_t start = row.size();
  row += value;
  if (writer == Writer::sysop) return;
  for (auto byte = row.begin() + static_cast<std::ptrdiff_t>(start); byte != row.end(); ++byte) {
    if (terminal_acts_on(static_cast<unsigned char>(*byte))) *byte = '?';
  }
}

void append_cell(std::string& row, std::string_view cell_colour, std::string_view value,
                 std::size_t width, Writer writer) {
  row += colour::frame;
  row += " \xBA ";
  row += cell_colour;
  append_text(row, value, writer);
  row.append(width > value.size() ? width - value.size() : 0, ' ');
}

std::string entry_row(const ChartEntry& entry, const ConferenceNameTable& table) {
  constexpr std::size_t usual_size = 160;
  std::string row;
  row.reserve(usual_size);
  row += colour::frame;
  row += "\xBA ";
  row += colour::date;
  append_text(row, entry.date_text, Writer::caller);
  append_cell(row, colour::time, entry.time_text, 0, Writer::caller);
  append_cell(row, colour::uploader, entry.uploader_name, 19, Writer::caller);
  append_cell(row, colour::file, entry.file_name, 12, Writer::caller);
  append_cell(row, colour::conference_number, entry.conference_number_text, 3, Writer::caller);
  append_cell(row, colour::conference_name,
              conference_name_of(numeric_value(entry.conference_number_text), table), 13,
              Writer::sysop);
  row += colour::frame;
  row += " \xBA";
  return row;
}

std::string centred(const std::string& heading) {
  const long room = 80 - static_cast<long>(heading.size());
  const long floor_half = room >= 0 ? room / 2 : -((-room + 1) / 2);
  return std::string(static_cast<std::size_t>(std::max(0L, floor_half + 1)), ' ') + heading;
}

std::string credit_line() {
  return std::string(colour::frame) + "\xBA" + std::string(colour::credit) +
         std::string(credit_text) + std::string(colour::frame) + "\xBA";
}

}  // namespace

std::string board_name_of(const std::optional<std::string>& setting) {
  const std::string name = setting ? utf8_to_cp437(*setting) : std::string();
  const std::string_view trimmed = trim_blanks(name);
  return std::string(trimmed.empty() ? default_board_name : trimmed);
}

std::string chart_heading_text(int list_number, const std::vector<double>& conference_list,
                               std::string_view board_name) {
  const std::string board = "at [" + std::string(trim_blanks(board_name)) + "]";
  if (list_number != main_list_number) {
    return board + " on Conference : " + std::to_string(list_number);
  }
  std::string heading = board + " on Conferenzes :";
  for (std::size_t position = 0; position < conference_list.size(); ++position) {
    if (conference_list[position] > 0) heading += " " + number_digits(conference_list[position]);
    if (position + 1 < conference_list.size()) heading += ",";
  }
  return heading;
}

std::string chart_heading_line(int list_number, const std::vector<double>& conference_list,
                               std::string_view board_name) {
  return centred(chart_heading_text(list_number, conference_list, board_name));
}

namespace {

std::string lines_of(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + std::string(line_end);
  return bytes;
}

// The lines that every chart has: the logo above the heading, the table's head below it, and
// its foot after the entries. Each made once.
const std::string& logo_bytes() {
  static const std::string bytes = [] {
    const std::array<std::string, 5> logo = logo_lines();
    return lines_of({logo[0], logo[1], logo[2], logo[3], logo[4]});
  }();
  return bytes;
}

const std::string& table_head_bytes() {
  static const std::string bytes = lines_of({top_edge(), header_row(), separator('\xCB', '\xCE')});
  return bytes;
}

const std::string& table_foot_bytes() {
  static const std::string bytes = lines_of({separator('\xCA', '\xCA'), credit_line(), "\x01"});
  return bytes;
}

}  // namespace

std::string render_chart(int list_number, const ChartEntries& entries, const GeneratorConfig& config,
                         std::string_view board_name) {
  std::string chart = logo_bytes();
  chart += chart_heading_line(list_number, config.conference_list, board_name);
  chart += line_end;
  chart += table_head_bytes();
  for (const ChartEntry& entry : entries) {
    chart += entry_row(entry, config.conference_name_table);
    chart += line_end;
  }
  chart += table_foot_bytes();
  return chart;
}

}  // namespace korvanix
