#pragma once
// korvaview's command line: options, then the files to show, decided before any file is read.

#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "text_style.h"

namespace korvanix {

// The form of the output: the terminal preview, plain text, the web page, or the bytes passed on
// as they are (their glyphs in UTF-8) without a screen.
enum class ViewerOutput { terminal, text, html, raw };

// Which rows are shown: all that were drawn, scroll-back first, or the caller's 80x25 screen as
// the files leave it.
enum class ViewerRows { drawn, screen };

struct ViewerCommandLine {
  CommandLine command;
  ViewerOutput output = ViewerOutput::terminal;
  ViewerRows rows = ViewerRows::drawn;
  BlinkShown blink_shown = BlinkShown::as_blink;
  std::vector<std::string> files;
  bool operator==(const ViewerCommandLine&) const = default;
};

inline constexpr std::string_view text_option = "--text";
inline constexpr std::string_view html_option = "--html";
inline constexpr std::string_view raw_option = "--raw";
inline constexpr std::string_view screen_option = "--screen";
inline constexpr std::string_view ice_option = "--ice";

// The command line `arguments` (the words after the program's name): the options --help,
// --version, --text, --html, --raw, --screen and --ice, in any order among the files, and the
// files in their order; "--" ends the options, so every word after it is a file, and a lone "-"
// is a file too. --help wins over --version, which wins over showing files. An unknown option, no
// file to show, or two options that do not go together (two of --text, --html and --raw; --raw
// with --screen or --ice, which need the screen; --text with --ice, which needs colours) is a
// usage error.
ViewerCommandLine parse_viewer_command_line(const std::vector<std::string_view>& arguments);

inline constexpr ProgramUsage viewer_usage{
    "korvaview",
    "usage: korvaview [--text | --html | --raw] [--screen] [--ice] [--] FILE...\n"
    "       korvaview --help | --version\n"
    "Shows code page 437 ANSI files (charts, pre-files) on a UTF-8 terminal as a caller's\n"
    "80x25 screen shows them, with the rows that went off its top above them.\n"
    "  --text    plain UTF-8 text without colours, for a post, a mail or a web page\n"
    "  --html    one self-contained HTML page\n"
    "  --screen  only the caller's 80x25 screen as the files leave it\n"
    "  --ice     blink shown as a bright background (iCE colours)\n"
    "  --raw     the bytes as they are, each glyph in UTF-8, for the terminal to act on\n",
    1};

}  // namespace korvanix
