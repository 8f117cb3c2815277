// korvaview [--text | --html | --raw] [--screen] [--ice] FILE...: shows code page 437 ANSI files
// as a caller's screen shows them, on a UTF-8 terminal, as plain text or as one web page.

#include <iostream>
#include <string>
#include <vector>

#include "ansi_screen.h"
#include "grid_text.h"
#include "html_page.h"
#include "platform.h"
#include "preview.h"
#include "run_time_error.h"
#include "viewer_options.h"

namespace {

constexpr int failure_exit_code = korvanix::viewer_usage.write_failure_exit_code;

// The page's title: the names as given, one blank between them.
std::string page_title(const std::vector<std::string>& names) {
  std::string title;
  for (const std::string& name : names) title += (title.empty() ? "" : " ") + name;
  return title;
}

// What korvaview writes for `contents`, the files' bytes in the order given.
std::string viewer_text(const korvanix::ViewerCommandLine& command_line,
                        const std::vector<std::string>& contents) {
  using korvanix::ViewerOutput;
  if (command_line.output == ViewerOutput::raw) return korvanix::preview_texts(contents);
  const korvanix::CallerScreen screen = korvanix::show_on_caller_screen(contents);
  const korvanix::ScreenRows rows =
      command_line.rows == korvanix::ViewerRows::screen ? screen.rows() : screen.grid();
  switch (command_line.output) {
    case ViewerOutput::text:
      return korvanix::plain_text(rows);
    case ViewerOutput::html:
      return korvanix::render_html(page_title(command_line.files), rows, command_line.blink_shown);
    default:
      return korvanix::terminal_text(rows, command_line.blink_shown);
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
    const std::string text =
        viewer_text(command_line, korvanix::read_viewed_files(command_line.files));
    const korvanix::platform::TerminalOutput terminal;
    if (korvanix::platform::write_standard_output(text)) return 0;
    std::cerr << "korvaview: standard output could not be written\n";
    return failure_exit_code;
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
