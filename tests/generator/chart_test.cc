#include "chart.h"

#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "text/text_lines.h"

namespace korvanix {
namespace {

const ChartEntry filler{"00-00-00", "00:00", "IT'S A ZaNtO TOOL!", "DON'T PANiC", "000"};

GeneratorConfig board_config() {
  GeneratorConfig config;
  config.conference_name_table[0] = "No Conference";
  config.conference_name_table[1] = "Main Board";
  config.conference_name_table[5] = "Games";
  config.conference_name_table[12] = "ANSI Art & De";
  config.conference_list = {1, 5, 12};
  config.conference_count = 3;
  return config;
}

std::string fixture(std::string_view name) {
  return testing::read_file(std::string(GENERATOR_FIXTURES) + "/" + std::string(name));
}

std::vector<std::string> chart_lines(const std::string& chart) {
  EXPECT_TRUE(chart.ends_with("\r\n"));
  return split_text_lines(chart);
}

// What a line shows on the screen: its colour sequences take no columns.
std::string without_colours(const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b')
      i = line.find('m', i);
    else
      text += line[i];
  }
  return text;
}

std::size_t visible_width(const std::string& line) { return without_colours(line).size(); }

// The main list has an uploader name two columns too long, a file name four columns too long,
// an upload without an uploader name, bytes above 0x7F and four filler rows.
TEST(RenderChart, MainListMatchesTheCheckedChartByteForByte) {
  ChartEntries entries;
  entries.fill(filler);
  entries[0] = {"17-03-96", "16:10", "Tomasz Wierzbicki-Now", "MEGADEMOPACK.ZIP", "012"};
  entries[1] = {"15-03-96", "07:55", "Juno Pike", "DOOM2.ZIP", "005"};
  entries[2] = {"14-02-96", "13:19", "Ravenna K.", "NEWUSER.TXT", "000"};
  entries[3] = {"12-02-96", "08:55", "SysOp", "VNTDOOR2.ZIP", "001"};
  entries[4] = {"01-01-00", "00:00", "",
                "\xE4\x81"
                "ber.ZIP",
                "001"};
  entries[5] = {"31-12-99", "23:59", "Anneke de Vries", "SCORCH12.ZIP", "005"};
  EXPECT_EQ(render_chart(0, entries, board_config(), default_board_name), fixture("main-list.ans"));
}

// The single list has an uploader name of exactly 19 characters, a file name one column too long
// and seven filler rows.
TEST(RenderChart, SingleListMatchesTheCheckedChartByteForByte) {
  ChartEntries entries;
  entries.fill(filler);
  entries[0] = {"19-03-96", "06:11", "Dex Holloway-Brandt", "LEMMINGS3.LZH", "005"};
  entries[1] = {"08-03-96", "04:07", "Marla Quintana", "RAPTOR13.ZIP", "005"};
  entries[2] = {"16-02-96", "13:13", "Ollie Brandt", "TYRIAN.ZIP", "005"};
  EXPECT_EQ(render_chart(5, entries, board_config(), default_board_name), fixture("single-list-5.ans"));
}

TEST(RenderChart, HasTwentyTwoLinesOfWhichTheTableLinesAreSeventyNineColumns) {
  ChartEntries entries;
  entries.fill(filler);
  const std::vector<std::string> lines = chart_lines(render_chart(7, entries, board_config(), "X"));
  ASSERT_EQ(lines.size(), 22u);
  for (std::size_t line = 0; line < 5; ++line) EXPECT_LE(visible_width(lines[line]), 80u);
  for (std::size_t line = 6; line < 21; ++line) EXPECT_EQ(visible_width(lines[line]), 79u);
  EXPECT_EQ(lines[21], "\x01");
}

TEST(RenderChart, LogoIsDrawnWithBoxCharactersAfterSixBlanks) {
  ChartEntries entries;
  entries.fill(filler);
  const std::vector<std::string> lines = chart_lines(render_chart(7, entries, board_config(), "X"));
  const std::string drawing = " \xCD\xBA\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA";
  for (std::size_t line = 1; line <= 3; ++line) {
    const std::string text = without_colours(lines[line]);
    EXPECT_TRUE(text.starts_with("      ")) << line;
    EXPECT_EQ(text.find_first_not_of(drawing + "\x10\x11"), std::string::npos) << line;
  }
}

TEST(ChartHeadingText, NamesTheBoardAndTheConferences) {
  EXPECT_EQ(chart_heading_text(0, {1, 5, 12}, " MY BOARD "),
            "at [MY BOARD] on Conferenzes : 1, 5, 12");
  EXPECT_EQ(chart_heading_text(0, {0, 7}, "MY BOARD"), "at [MY BOARD] on Conferenzes :, 7");
  EXPECT_EQ(chart_heading_text(0, {7, 0}, "B"), "at [B] on Conferenzes : 7,");
  EXPECT_EQ(chart_heading_text(0, {}, "B"), "at [B] on Conferenzes :");
  EXPECT_EQ(chart_heading_text(5, {1, 5, 12}, "MY BOARD"), "at [MY BOARD] on Conference : 5");
}

TEST(BoardNameOf, TakesTheSettingInCodePage437WithoutBlanksAtItsEnds) {
  const struct {
    std::optional<std::string> setting;
    std::string_view board_name;
  } cases[] = {
      {std::nullopt, "KORVANIX BBS"},
      {"", "KORVANIX BBS"},
      {"   ", "KORVANIX BBS"},
      {"  The Cr\xC3\xA8me  BBS ", "The Cr\x8Ame  BBS"},
      {"\xE2\x95\x94 Star \xE2\x82\xAC \xE2\x95\x97", "\xC9 Star ? \xBB"},
      {"\tTab\x1B[5m\xFF", "?Tab?[5m?"},  // the tab is no blank
      {"\xC2\xA0Wide\xC2\xA0", "\xFFWide\xFF"},  // nor is the no-break space
  };
  for (const auto& c : cases) EXPECT_EQ(board_name_of(c.setting), c.board_name) << *c.setting;
}

TEST(RenderChart, CentresTheHeadingAndNeverIndentsALongOne) {
  ChartEntries entries;
  entries.fill(filler);
  const std::string frame = "at [] on Conference : 7";
  const struct {
    std::size_t heading_length;
    std::size_t blanks;
  } cases[] = {{31, 25}, {78, 2}, {79, 1}, {80, 1}, {81, 0}, {82, 0}, {90, 0}};
  for (const auto& c : cases) {
    const std::string board(c.heading_length - frame.size(), 'B');
    const std::string heading = chart_lines(render_chart(7, entries, board_config(), board))[5];
    EXPECT_EQ(heading, std::string(c.blanks, ' ') + "at [" + board + "] on Conference : 7")
        << c.heading_length;
  }
}

TEST(RenderChart, LongValuesAreWrittenWholeAndMoveOnlyTheirRow) {
  ChartEntries entries;
  entries.fill(filler);
  entries[3].uploader_name = std::string(21, 'N');
  entries[3].conference_number_text = "1.5";
  const std::vector<std::string> lines = chart_lines(render_chart(7, entries, board_config(), "X"));
  EXPECT_EQ(visible_width(lines[12]), 81u);
  EXPECT_NE(lines[12].find(std::string(21, 'N') + std::string(colour::frame) + " \xBA "),
            std::string::npos);
  // 1.5 reads the name of conference 2 (a half rounds to the even number), which has none.
  EXPECT_NE(lines[12].find(std::string(colour::conference_name) + std::string(13, ' ') +
                           std::string(colour::frame)),
            std::string::npos);
  EXPECT_EQ(lines[11], lines[13]);
}

// What callers typed reaches every reader's terminal: in the upload's fields each byte that a
// terminal acts on is a "?", one for one, so a name can neither clear the screen nor reassign a
// key. The conference is still found by the number as logged, and its description is the
// sysop's, written as it stands.
TEST(RenderChart, WritesEachByteOfAnUploadThatATerminalActsOnAsAQuestionMark) {
  ChartEntries entries;
  entries.fill(filler);
  entries[0] = {"1\x07-\x08\t-\n\x0B", "\x0C\r:\x1A\x1B", "\x1B[2J\x1B[0;59;\"format c:\";13p",
                std::string("\x7F\x01\0\xFF.ZIP", 8), "5\x1B\x07"};
  entries[1] = {"01-03-96", "10:00", "Juno\x1B[5m Pike", "A\x1B[2JB.ZIP", "007"};
  GeneratorConfig config = board_config();
  config.conference_name_table[7] = "\x1B[5mBlink";
  const std::vector<std::string> lines = chart_lines(render_chart(0, entries, config, "X"));
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[9],
            "\x1B[0;0;33m\xBA \x1B[0;32m" "1?-?\?-??"
            "\x1B[0;0;33m \xBA \x1B[1;32m" "??:??"
            "\x1B[0;0;33m \xBA \x1B[1;36m" "?[2J?[0;59;\"format c:\";13p"
            "\x1B[0;0;33m \xBA \x1B[0;36m" + std::string("?\x01\0\xFF.ZIP    ", 12) +
            "\x1B[0;0;33m \xBA \x1B[1;35m" "5??"
            "\x1B[0;0;33m \xBA \x1B[1;34m" "Games        "
            "\x1B[0;0;33m \xBA");
  EXPECT_EQ(lines[10],
            "\x1B[0;0;33m\xBA \x1B[0;32m" "01-03-96"
            "\x1B[0;0;33m \xBA \x1B[1;32m" "10:00"
            "\x1B[0;0;33m \xBA \x1B[1;36m" "Juno?[5m Pike      "
            "\x1B[0;0;33m \xBA \x1B[0;36m" "A?[2JB.ZIP  "
            "\x1B[0;0;33m \xBA \x1B[1;35m" "007"
            "\x1B[0;0;33m \xBA \x1B[1;34m" "\x1B[5mBlink    "
            "\x1B[0;0;33m \xBA");
}

}  // namespace
}  // namespace korvanix
