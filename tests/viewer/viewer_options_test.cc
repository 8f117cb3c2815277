#include "viewer_options.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

using enum CommandLineAction;
using enum ViewerOutput;

TEST(ViewerCommandLine, TakesOptionsAmongFilesUntilDoubleDash) {
  const struct {
    std::vector<std::string_view> arguments;
    ViewerCommandLine expected;
  } cases[] = {
      {{"KORVANIX.000"}, {{run, ""}, terminal, {"KORVANIX.000"}}},
      {{"HEADER.ANS", "KORVANIX.005"}, {{run, ""}, terminal, {"HEADER.ANS", "KORVANIX.005"}}},
      {{"--html", "KORVANIX.000"}, {{run, ""}, html, {"KORVANIX.000"}}},
      {{"KORVANIX.000", "--html"}, {{run, ""}, html, {"KORVANIX.000"}}},
      {{"--", "-x", "--html", "--"}, {{run, ""}, terminal, {"-x", "--html", "--"}}},
      {{"--html", "--", "-x"}, {{run, ""}, html, {"-x"}}},
      {{"-"}, {{run, ""}, terminal, {"-"}}},
      {{"--help"}, {{show_help, ""}, terminal, {}}},
      {{"--version", "--help"}, {{show_help, ""}, terminal, {}}},
      {{"KORVANIX.000", "--version"}, {{show_version, ""}, terminal, {"KORVANIX.000"}}},
      {{"--", "--help"}, {{run, ""}, terminal, {"--help"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_viewer_command_line(c.arguments), c.expected)
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(ViewerCommandLine, RefusesUnknownOptionsAndNothingToShow) {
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
  };
  for (const auto& c : cases) {
    const CommandLine command = parse_viewer_command_line(c.arguments).command;
    EXPECT_EQ(command, (CommandLine{usage_error, c.refusal})) << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace korvanix
