#include "ansi_screen.h"

#include <gtest/gtest.h>

#include <map>

#include "shown_in_memory.h"

namespace korvanix {
namespace {

using testing::RecordingTerminal;

// A grid as a test writes it out: each row's bytes without trailing blanks, each row's styles as
// one letter a cell (see `legend`) without trailing "." cells.
struct WrittenGrid {
  std::vector<std::string> text;
  std::vector<std::string> styles;
  bool operator==(const WrittenGrid&) const = default;
};

// The styles of the colour cases, one letter each; "." is light grey on black.
const std::map<char, CellStyle> legend = {
    {'.', {}},
    {'r', {1, 0, false, false}},
    {'R', {1, 0, true, false}},
    {'Y', {3, 4, true, false}},  // yellow on blue
    {'b', {7, 4, false, false}},  // light grey on blue
    {'u', {4, 4, false, false}},  // blue on blue
    {'d', {0, 1, true, false}},  // dark grey on red
    {'k', {7, 0, false, true}},  // blinking light grey
    {'K', {3, 4, true, true}},  // blinking yellow on blue
};

char letter_of(const CellStyle& style) {
  for (const auto& [letter, known] : legend) {
    if (known == style) return letter;
  }
  return '?';
}

std::string trimmed(std::string text, char blank) {
  text.erase(text.find_last_not_of(blank) + 1);
  return text;
}

WrittenGrid written(const ScreenRows& rows) {
  WrittenGrid grid;
  for (const ScreenRow& row : rows) {
    std::string text, styles;
    for (const Cell& cell : row) {
      text += cell.byte;
      styles += letter_of(cell.style);
    }
    grid.text.push_back(trimmed(text, ' '));
    grid.styles.push_back(trimmed(styles, '.'));
  }
  return grid;
}

// `count` numbered rows "L01", "L02", ...
std::vector<std::string> numbered_rows(int count) {
  std::vector<std::string> rows;
  for (int i = 1; i <= count; ++i) rows.push_back((i < 10 ? "L0" : "L") + std::to_string(i));
  return rows;
}

std::string numbered_lines(int count) {
  std::string lines;
  for (const std::string& row : numbered_rows(count)) lines += row + "\r\n";
  return lines;
}

const std::string x79(79, 'x');
const std::string x80(80, 'x');

TEST(CallerScreen, PutsEveryByteWhereACallersTerminalDoes) {
  const struct {
    std::vector<std::string> contents;
    std::vector<std::string> grid;
    std::size_t scroll_back;
    int cursor_row, cursor_column;
  } cases[] = {
      {{""}, {}, 0, 1, 1},
      {{"hello"}, {"hello"}, 0, 1, 6},
      {{"a\r\nb\r\n"}, {"a", "b"}, 0, 3, 1},
      {{"\r\n\r\nx"}, {"", "", "x"}, 0, 3, 2},
      // CR goes to column 1 and LF one row down, each alone.
      {{"abc\rX"}, {"Xbc"}, 0, 1, 2},
      {{"ab\ncd"}, {"ab", "  cd"}, 0, 2, 5},
      {{"abc\b\bX\b\b\b\bY"}, {"YXc"}, 0, 1, 2},
      {{"a\tb\tc"}, {"a       b       c"}, 0, 1, 18},
      {{std::string(76, 'x') + "\tY\tZ"}, {std::string(76, 'x') + "   Y", "Z"}, 0, 2, 2},
      // Column 80: the cursor stays on the row until the next byte.
      {{x80 + "\r\ny"}, {x80, "y"}, 0, 2, 2},
      {{x80 + "y"}, {x80, "y"}, 0, 2, 2},
      {{x80}, {x80}, 0, 1, 81},
      {{x80 + "\ny"}, {x80, "", "y"}, 0, 3, 2},
      {{x80 + "\bY"}, {x79 + "Y"}, 0, 1, 81},
      {{x80 + "\x1B[Dy"}, {x79 + "y"}, 0, 1, 81},
      {{x80 + "\x1B[Ky"}, {x80, "y"}, 0, 2, 2},
      {{x80 + "\x1B[Ay"}, {x79 + "y"}, 0, 1, 81},
      // Cursor addressing within the screen, stopping at its edges.
      {{"\x1B[3;5Hx"}, {"", "", "    x"}, 0, 3, 6},
      {{"\x1B[;5Hx\x1B[Hy"}, {"y   x"}, 0, 1, 2},
      {{"\x1B[0;0fx\x1B[4;99fy"}, {"x", "", "", std::string(79, ' ') + "y"}, 0, 4, 81},
      {{"\x1B[5;5H\x1B[2Ax\x1B[9Ay\x1B[Bz"}, {"     y", "      z", "    x"}, 0, 2, 8},
      {{"abc\x1B[2Dx\x1B[5Cy\x1B[99Dz"}, {"zxc    y"}, 0, 1, 2},
      {{"\x1B[0Cx\x1B[99Cy"}, {" x" + std::string(77, ' ') + "y"}, 0, 1, 81},
      {{"ab\x1B[s\r\ncd\x1B[uX"}, {"abX", "cd"}, 0, 1, 4},
      // A clear starts a new screen below all that was drawn, the cursor in its top left corner.
      {{"one\r\ntwo\x1B[2Jx"}, {"one", "two", "x"}, 2, 1, 2},
      {{"\x1B[10;1H\x1B[2Jx"}, {"x"}, 0, 1, 2},
      {{"x\x1B[2J"}, {"x"}, 1, 1, 1},
      {{"abc\r\ndef\r\nghi\x1B[2;2H\x1B[Jx"}, {"abc", "dx", ""}, 0, 2, 3},
      {{"abc\r\ndef\r\nghi\x1B[2;2H\x1B[1Jx"}, {"", " xf", "ghi"}, 0, 2, 3},
      {{"abcdef\x1B[1;3H\x1B[K"}, {"ab"}, 0, 1, 3},
      {{"abcdef\x1B[1;3H\x1B[1K"}, {"   def"}, 0, 1, 3},
      {{"abcdef\x1B[1;3H\x1B[2K"}, {""}, 0, 1, 3},
      {{"abcdef\x1B[1;3H\x1B[3K\x1B[3J"}, {"abcdef"}, 0, 1, 3},
      // A line end on the bottom row scrolls the top row into the scroll-back.
      {{numbered_lines(25) + "L26"}, numbered_rows(26), 1, 25, 4},
      {{numbered_lines(25)}, numbered_rows(25), 1, 25, 1},
      {{"\x1B[30;1Hz\x1B[2Bw"}, [] {
         std::vector<std::string> rows(24);
         rows.push_back("zw");
         return rows;
       }(), 0, 25, 3},
      // Sequences a DOS terminal does not know show nothing; an incomplete one shows its bytes.
      {{"\x1B[?7h\x1B[0;255;0;0t\x1B[5n\x1B[1 q\x1B[?5Hx\x1B[2 Jy"}, {"xy"}, 0, 1, 3},
      {{"\x1B[31"}, {"\x1B[31"}, 0, 1, 5},
      {{"\x1B"}, {"\x1B"}, 0, 1, 2},
      {{std::string("\x01\x07\x0B\x0C\x7F\0z", 7)}, {std::string("\x01\x07\x0B\x0C\x7F\0z", 7)}, 0, 1, 8},
      // Nothing after the end-of-file mark; files follow one another as the board sends them.
      {{"ab\x1A\r\ncd"}, {"ab"}, 0, 1, 3},
      {{"ab", "cd\x1A!", "\r\nef"}, {"abcd", "ef"}, 0, 2, 3},
      // Cursor movement, save and restore, and a line past column 80, from an art editor.
      {{"\x1B[2J\x1B[1;1H\x1B[44;1;33mTOP LEFT\x1B[0m\x1B[3;20H\x1B[31mAT 3,20\x1B[s"
        "\x1B[10;1HROW10\x1B[u<back\x1B[5;70HWRAPPING PAST EIGHTY COLUMNS\r\n"
        "\x1B[2Aup2\x1B[5Cright5\r\n"},
       {"TOP LEFT", "", std::string(19, ' ') + "AT 3,20<back", "",
        "up2     right5" + std::string(55, ' ') + "WRAPPING PA", "ST EIGHTY COLUMNS", "", "", "",
        "ROW10"},
       0, 6, 1},
  };
  for (const auto& c : cases) {
    const RecordingTerminal terminal(c.contents);
    const ::testing::Message what = ::testing::Message() << ::testing::PrintToString(c.contents);
    EXPECT_EQ(written(terminal.grid()).text, c.grid) << what;
    EXPECT_EQ(terminal.scroll_back().size(), c.scroll_back) << what;
    EXPECT_EQ(terminal.screen().cursor_row(), c.cursor_row) << what;
    EXPECT_EQ(terminal.screen().cursor_column(), c.cursor_column) << what;
  }
}

TEST(CallerScreen, GivesCellsTheColoursOfADosTerminal) {
  const struct {
    std::string bytes;
    std::vector<std::string> text;
    std::vector<std::string> styles;
  } cases[] = {
      {"\x1B[1;33;44mA\x1B[0mB\x1B[1;31mC\x1B[22mD", {"ABCD"}, {"Y.Rr"}},
      {"\x1B[31m\x1B[mA\x1B[;31mB", {"AB"}, {".r"}},
      // Reverse swaps the colours and leaves bright with the foreground; concealed text takes
      // its background's colour; 28 is no code of a DOS terminal, so only 0 ends it.
      {"\x1B[1;31;7mA\x1B[27mB", {"AB"}, {"dR"}},
      {"\x1B[1;32;44;8mA\x1B[28mB\x1B[0mC", {"ABC"}, {"uu"}},
      {"\x1B[5mA\x1B[25mB\x1B[1;33;44;5mC", {"ABC"}, {"k.K"}},
      {"\x1B[1;5;7;31;42m\x1B[22;25;27;39;49mA", {"A"}, {""}},
      // Codes outside a DOS terminal's: 95 and 104 change nothing, 38;5;196 holds 5, blink.
      {"\x1B[95;104mA\x1B[38;5;196mB", {"AB"}, {".k"}},
      {"\x1B[31m\x1B[?1;32mA\x1B[2;4mB\x1B[999999999999;31mC", {"ABC"}, {"rrr"}},
      // Erasing and scrolling fill with the current colours.
      {"\x1B[44mab\x1B[1;1H\x1B[K", {""}, {std::string(80, 'b')}},
      {"ab\x1B[44m\x1B[1;2H\x1B[1K\x1B[2;1H\x1B[0mx", {"", "x"}, {"bb", ""}},
      {"\x1B[44m\x1B[2J\x1B[0mx", {"x"}, {"." + std::string(79, 'b')}},
      {numbered_lines(24) + "\x1B[44m\nx", [] {
         std::vector<std::string> rows = numbered_rows(24);
         rows.insert(rows.end(), {"", "x"});
         return rows;
       }(), [] {
         std::vector<std::string> styles(25);
         styles.push_back(std::string(80, 'b'));
         return styles;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written(RecordingTerminal({c.bytes}).grid()), (WrittenGrid{c.text, c.styles}))
        << ::testing::PrintToString(c.bytes);
  }
}

// However long a sequence is, it acts as its short form does, read through a window of any size;
// an ESC "[" whose bytes run on as long and end in no final byte shows them all.
TEST(CallerScreen, ActsOnASequenceLongerThanTheReadersWindowAsOnItsShortForm) {
  const std::string zeros(100000, '0');
  const struct {
    std::string long_form;
    std::string short_form;
  } cases[] = {
      {"\x1B[" + zeros + "1;" + zeros + "33;44mA", "\x1B[1;33;44mA"},
      {"ab\x1B[" + zeros + "3;" + zeros + "5Hx", "ab\x1B[3;5Hx"},
      {"ab\x1B[" + zeros + "?5;31mx", "abx"},
      {"ab\x1B[" + zeros + " Jx", "abx"},
      {"\x1B[31mab\x1B[" + zeros + "1;" + zeros + "\r\n",
       "\x1B[31mab\x1B[" + zeros + "1;" + zeros + "\r\n"},
  };
  for (const auto& c : cases) {
    const WrittenGrid expected = written(RecordingTerminal({c.short_form}, c.short_form.size() + 1).grid());
    for (const std::size_t window : {ansi_window_size, std::size_t{7}}) {
      EXPECT_EQ(written(RecordingTerminal({c.long_form}, window).grid()), expected)
          << ::testing::PrintToString(c.short_form.substr(0, 20)) << " window " << window;
    }
  }
}

// The demo board's main chart, whose header and 22 rows are 25 lines and a line end: the last
// line end scrolls the header's first line off the screen, and the cursor waits on the empty
// bottom row for the board's prompt.
TEST(CallerScreen, HandsOnTheRowsThatScrolledOffTheCallersScreen) {
  std::string chart = "\x1B[2JHEAD\r\n" + numbered_lines(24);
  const RecordingTerminal terminal({chart});
  ASSERT_EQ(terminal.scroll_back().size(), 1U);
  EXPECT_EQ(written(terminal.scroll_back()).text, std::vector<std::string>{"HEAD"});
  std::vector<std::string> on_screen = numbered_rows(24);
  on_screen.emplace_back();
  EXPECT_EQ(written(terminal.screen().rows()).text, on_screen);
  EXPECT_EQ(terminal.screen().cursor_row(), 25);
  EXPECT_EQ(terminal.screen().cursor_column(), 1);
}

}  // namespace
}  // namespace korvanix
