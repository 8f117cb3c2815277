// korvaview [--text | --html | --raw] [--screen] [--ice] FILE...: shows code page 437 ANSI files
// as a caller's screen shows them, on a UTF-8 terminal, as plain text or as one web page.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_time_error.h"
#include "platform/platform.h"
#include "viewed_files.h"
#include "viewer_options.h"
#include "viewer_show.h"

namespace {

constexpr int failure_exit_code = korvanix::viewer_usage.write_failure_exit_code;
constexpr std::string_view output_not_written = "standard output could not be written";

void write_output(std::string_view text) {
  if (!korvanix::platform::write_standard_output(text)) {
    throw korvanix::RunTimeError(output_not_written);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const korvanix::ViewerCommandLine command_line =
      korvanix::parse_viewer_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
  if (command_line.command.action != korvanix::CommandLineAction::run) {
    return korvanix::answer_command_line(korvanix::viewer_usage, command_line.command);
  }
  try {
    korvanix::platform::reopen_closed_standard_streams();
    const std::vector<korvanix::ViewedFile> files = korvanix::check_viewed_files(command_line.files);
    const korvanix::platform::TerminalOutput terminal;
    korvanix::ViewerShow show(command_line, write_output);
    for (const korvanix::ViewedFile& file : files) korvanix::show_viewed_file(file, show);
    show.finish();
    return 0;
  } catch (const korvanix::RunTimeError& error) {
    std::cerr << "korvaview: " << error.name();
    if (!error.detail().empty()) std::cerr << " - " << error.detail();
    std::cerr << '\n';
    return failure_exit_code;
  } catch (const std::exception& error) {
    std::cerr << "korvaview: " << error.what() << '\n';
    return failure_exit_code;
  }
}
