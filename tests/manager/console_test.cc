#include "console.h"

#include <gtest/gtest.h>

#include "manager_harness.h"

namespace korvanix {
namespace {

using testing::ScriptedKeys;
using testing::screen_text;
using testing::ScreenRows;

TEST(InputValue, DropsBlanksTakesQuotedTextWholeAndRefusesCommas) {
  const struct {
    const char* line;
    std::optional<std::string> value;
  } cases[] = {
      {"  Games  ", "Games"},
      {"", ""},
      {"     ", ""},
      {"Main Board", "Main Board"},
      {"a,b", std::nullopt},
      {" ,", std::nullopt},
      {"\"Games, Art\"", "Games, Art"},
      {"  \"  padded  \"  ", "  padded  "},
      {"\"no closing quote, ok ", "no closing quote, ok "},
      {"\"\"", ""},
      {"\"quoted\" tail", std::nullopt},
      {"\"quoted\",more", std::nullopt},
      {"in\"side", "in\"side"},
      {"@", "@"},
  };
  for (const auto& c : cases) EXPECT_EQ(input_value(c.line), c.value) << c.line;
}

class ConsoleTest : public ::testing::Test {
 protected:
  Screen screen;
  ScriptedKeys keys{screen};
  Console console{screen, keys};
};

TEST_F(ConsoleTest, WaitKeyUpperCasesLettersOnly) {
  keys.type("x\x82" "5").press(scan_code_key(scan_code::f1)).press(scan_code_key(scan_code::up));
  keys.enter().press(backspace_key()).press(control_key('\x1b'));
  const std::string expected[] = {"X", "\x82", "5", std::string("\0;", 2), std::string("\0H", 2),
                                  "\r", "\b", "\x1b"};
  for (const std::string& key : expected) {
    console.wait_key();
    EXPECT_EQ(console.last_key(), key);
  }
  EXPECT_EQ(screen_text(screen), screen_text(ScreenRows{}));
}

TEST_F(ConsoleTest, LineInputEchoesAfterThePromptAndEndsTheLine) {
  console.locate(6, 1);
  keys.type("  Ga")
      .expect_screen({"", "", "", "", "", ":  Ga"})
      .expect_cursor(6, 6, CursorVisibility::shown)
      .type("mes  ")
      .enter();
  EXPECT_EQ(console.line_input(), "Games");
  EXPECT_EQ(screen.cursor_row(), 7);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_visibility(), CursorVisibility::hidden);
  keys.finish();
}

TEST_F(ConsoleTest, CommaOutsideQuotesIsRedoneFromStart) {
  keys.type("Games, Art").enter()
      .expect_screen({":Games, Art", "Redo from start", ":"})
      .type("\"Games, Art\"").enter();
  EXPECT_EQ(console.line_input(), "Games, Art");
  keys.finish();
}

TEST_F(ConsoleTest, FunctionAndControlKeysTypeNothing) {
  keys.type("a").press(scan_code_key(scan_code::left)).press(control_key('\t'));
  keys.press(control_key('\x1b')).type("b").enter();
  EXPECT_EQ(console.line_input(), "ab");
  EXPECT_EQ(screen.row_text(1).substr(0, 4), ":ab ");
}

TEST_F(ConsoleTest, BackspaceTakesBackCharactersAcrossTheRowEnd) {
  keys.type(std::string(80, 'x'))
      .expect_screen({":" + std::string(79, 'x'), "x"})
      .press(backspace_key())
      .press(backspace_key())
      .expect_screen({":" + std::string(78, 'x')})
      .expect_cursor(1, 80, CursorVisibility::shown)
      .type("yz")
      .expect_screen({":" + std::string(78, 'x') + "y", "z"})
      .press(backspace_key())
      .press(backspace_key())
      .press(backspace_key())
      .expect_cursor(1, 79, CursorVisibility::shown)
      .enter();
  EXPECT_EQ(console.line_input(), std::string(77, 'x'));
  EXPECT_EQ(screen.cursor_row(), 2);
  keys.finish();
}

TEST_F(ConsoleTest, BackspaceFollowsTheLineWhenTheScreenHasScrolled) {
  console.locate(24, 75);
  keys.type("abcdefgh")
      .expect_screen({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                      "", "", "", std::string(74, ' ') + ":abcde", "fgh"})
      .press(backspace_key())
      .press(backspace_key())
      .press(backspace_key())
      .press(backspace_key())
      .expect_cursor(23, 80, CursorVisibility::shown)
      .enter();
  EXPECT_EQ(console.line_input(), "abcd");
  EXPECT_EQ(screen.row_text(23).substr(74), ":abcd ");
  EXPECT_EQ(screen.row_text(24), std::string(80, ' '));
  keys.finish();
}

TEST_F(ConsoleTest, LineHoldsAtMostTwoHundredFiftyFiveCharacters) {
  keys.type(std::string(300, 'n')).enter();
  EXPECT_EQ(console.line_input(), std::string(longest_input_line, 'n'));
}

TEST_F(ConsoleTest, NumberItemsGetASignPlaceAndATrailingBlank) {
  console.print_number(3);
  console.print_number(-2.5);
  console.print("|");
  EXPECT_EQ(screen.row_text(1).substr(0, 9), " 3 -2.5 |");
}

}  // namespace
}  // namespace korvanix
