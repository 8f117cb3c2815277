#pragma once
// korvaview's command line: options, then the files to show, decided before any file is read.

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace korvanix {

enum class ViewerOutput { terminal, html };

struct ViewerCommandLine {
  CommandLine command;
  ViewerOutput output = ViewerOutput::terminal;
  std::vector<std::string> files;
  bool operator==(const ViewerCommandLine&) const = default;
};

inline constexpr std::string_view html_option = "--html";

// The command line `arguments` (the words after the program's name): the options --help,
// --version and --html, in any order among the files, and the files in their order; "--" ends
// the options, so every word after it is a file, and a lone "-" is a file too. --help wins over
// --version, which wins over showing files. An unknown option, or no file to show, is a usage
// error.
ViewerCommandLine parse_viewer_command_line(const std::vector<std::string_view>& arguments);

inline constexpr ProgramUsage viewer_usage{
    "korvaview",
    "usage: korvaview [--html] [--] FILE...\n"
    "       korvaview --help | --version\n"
    "Shows code page 437 ANSI files (charts, pre-files) on a UTF-8 terminal as a caller sees\n"
    "them; with --html writes them as one HTML page to standard output instead.\n",
    1};

}  // namespace korvanix
