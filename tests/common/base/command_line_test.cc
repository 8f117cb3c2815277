/*
 * Checks the action and message that parse_plain_command_line gives for whole argument lists. Both
 * tests walk a table of cases and compare complete CommandLine values; the second also passes the
 * CheckOption that decides whether --check is accepted.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

// Options match exactly, case included, and an empty argument is refused like any other word. An
// option counts only when it stands alone: "--version" followed by "--help" is refused with the
// second word in the message, while "x" before "--help" is refused with "x".
TEST(PlainCommandLine, RunsWithoutArgumentsAnswersOneOptionAndRefusesTheRest) {
  using enum CommandLineAction;
  const struct {
    std::vector<std::string_view> arguments;
    CommandLine expected;
  } cases[] = {
      {{}, {run, ""}},
      {{"--help"}, {show_help, ""}},
      {{"--version"}, {show_version, ""}},
      {{"-h"}, {usage_error, "unexpected argument \"-h\""}},
      {{"--HELP"}, {usage_error, "unexpected argument \"--HELP\""}},
      {{"KORVANIX.CFG"}, {usage_error, "unexpected argument \"KORVANIX.CFG\""}},
      {{""}, {usage_error, "unexpected argument \"\""}},
      {{"--"}, {usage_error, "unexpected argument \"--\""}},
      {{"--help", "now"}, {usage_error, "unexpected argument \"now\""}},
      {{"--version", "--help"}, {usage_error, "unexpected argument \"--help\""}},
      {{"x", "--help"}, {usage_error, "unexpected argument \"x\""}},
  };
  for (const auto& c : cases) {
    // The arguments are printed on a failure because all cases share this one line.
    EXPECT_EQ(parse_plain_command_line(c.arguments), c.expected)
        << ::testing::PrintToString(c.arguments);
  }
}

// korvanix takes --check alone; korvacfg refuses it as any other word.
TEST(PlainCommandLine, TakesCheckAloneWhereTheProgramTakesIt) {
  using enum CommandLineAction;
  const struct {
    std::vector<std::string_view> arguments;
    // The same "--check" gives the action check under taken and a usage_error under refused.
    CheckOption check;
    CommandLine expected;
  } cases[] = {
      {{"--check"}, CheckOption::taken, {check, ""}},
      {{"--check"}, CheckOption::refused, {usage_error, "unexpected argument \"--check\""}},
      {{"--help"}, CheckOption::taken, {show_help, ""}},
      {{}, CheckOption::taken, {run, ""}},
      {{"--CHECK"}, CheckOption::taken, {usage_error, "unexpected argument \"--CHECK\""}},
      {{"--check", "--help"}, CheckOption::taken, {usage_error, "unexpected argument \"--help\""}},
      {{"--version", "--check"}, CheckOption::taken,
       {usage_error, "unexpected argument \"--check\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_plain_command_line(c.arguments, c.check), c.expected)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace korvanix
