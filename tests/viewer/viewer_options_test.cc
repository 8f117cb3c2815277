#include "viewer_options.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

using enum CommandLineAction;
using enum ViewerOutput;
using enum ViewerRows;
using enum BlinkShown;

TEST(ViewerCommandLine, TakesOptionsAmongFilesUntilDoubleDash) {
  const struct {
    std::vector<std::string_view> arguments;
    ViewerCommandLine expected;
  } cases[] = {
      {{"KORVANIX.000"}, {{run, ""}, terminal, drawn, as_blink, {"KORVANIX.000"}}},
      {{"HEADER.ANS", "KORVANIX.005"},
       {{run, ""}, terminal, drawn, as_blink, {"HEADER.ANS", "KORVANIX.005"}}},
      {{"--html", "KORVANIX.000"}, {{run, ""}, html, drawn, as_blink, {"KORVANIX.000"}}},
      {{"KORVANIX.000", "--html", "--ice"},
       {{run, ""}, html, drawn, as_bright_background, {"KORVANIX.000"}}},
      {{"--text", "A", "--screen"}, {{run, ""}, text, screen, as_blink, {"A"}}},
      {{"--screen", "--ice", "A"}, {{run, ""}, terminal, screen, as_bright_background, {"A"}}},
      {{"--screen", "--html", "A"}, {{run, ""}, html, screen, as_blink, {"A"}}},
      {{"--raw", "A", "--raw"}, {{run, ""}, raw, drawn, as_blink, {"A"}}},
      {{"--", "-x", "--html", "--"}, {{run, ""}, terminal, drawn, as_blink, {"-x", "--html", "--"}}},
      {{"--html", "--", "-x"}, {{run, ""}, html, drawn, as_blink, {"-x"}}},
      {{"-"}, {{run, ""}, terminal, drawn, as_blink, {"-"}}},
      {{"--help"}, {{show_help, ""}, terminal, drawn, as_blink, {}}},
      {{"--version", "--help"}, {{show_help, ""}, terminal, drawn, as_blink, {}}},
      {{"KORVANIX.000", "--version"},
       {{show_version, ""}, terminal, drawn, as_blink, {"KORVANIX.000"}}},
      {{"--", "--help"}, {{run, ""}, terminal, drawn, as_blink, {"--help"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_viewer_command_line(c.arguments), c.expected)
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(ViewerCommandLine, RefusesUnknownOptionsOptionsThatClashAndNothingToShow) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string refusal;
  } cases[] = {
      {{}, "no FILE given"},
      {{"--html"}, "no FILE given"},
      {{"--"}, "no FILE given"},
      {{"-x"}, "unknown option \"-x\""},
      {{"KORVANIX.000", "--htm", "--help"}, "unknown option \"--htm\""},
      {{"-h"}, "unknown option \"-h\""},
      {{"--html", "A", "--text"}, "--text and --html cannot be combined"},
      {{"--raw", "--html", "A"}, "--html and --raw cannot be combined"},
      {{"--raw", "--text"}, "--text and --raw cannot be combined"},
      {{"--screen", "--raw", "A"}, "--raw and --screen cannot be combined"},
      {{"--raw", "--ice", "A"}, "--raw and --ice cannot be combined"},
      {{"--ice", "--text", "A"}, "--text and --ice cannot be combined"},
  };
  for (const auto& c : cases) {
    const CommandLine command = parse_viewer_command_line(c.arguments).command;
    EXPECT_EQ(command, (CommandLine{usage_error, c.refusal})) << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace korvanix
