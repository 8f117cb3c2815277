#pragma once
// korvaview's model run on texts held in memory, for the tests and the fuzz targets: a source
// that reads a text, a terminal that keeps the rows that leave its screen (so the whole grid can
// be compared), and the output of a command line as korvaview writes it.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_screen.h"
#include "ansi_text.h"
#include "viewer_options.h"
#include "viewer_show.h"

namespace korvanix::testing {

// Reads `text`, which must outlive the source.
inline ByteSource memory_source(std::string_view text) {
  return [text](char* into, std::size_t size, std::uint64_t offset) -> std::size_t {
    if (offset >= text.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, text.size() - offset);
    std::memcpy(into, text.data() + offset, count);
    return count;
  };
}

// An AnsiTerminal that keeps its scroll-back.
class RecordingTerminal {
 public:
  explicit RecordingTerminal(const std::vector<std::string>& contents,
                             std::size_t window_size = ansi_window_size) {
    for (const std::string& content : contents) {
      AnsiPieces pieces(memory_source(content), window_size);
      terminal_.show(pieces);
    }
  }
  RecordingTerminal(const RecordingTerminal&) = delete;
  RecordingTerminal& operator=(const RecordingTerminal&) = delete;

  const CallerScreen& screen() const { return terminal_.screen(); }
  const ScreenRows& scroll_back() const { return scroll_back_; }
  // The rows drawn: the scroll-back, then the screen's drawn rows.
  ScreenRows grid() const {
    ScreenRows grid = scroll_back_;
    const ScreenRows rows = screen().rows();
    grid.insert(grid.end(), rows.begin(), rows.begin() + screen().drawn_rows());
    return grid;
  }

 private:
  ScreenRows scroll_back_;
  AnsiTerminal terminal_{[this](const ScreenRow& row) { scroll_back_.push_back(row); }};
};

// What korvaview writes for `command_line` when its files hold `contents`, each read through a
// window of `window_size` bytes.
inline std::string viewer_output(const ViewerCommandLine& command_line,
                                 const std::vector<std::string>& contents,
                                 std::size_t window_size = ansi_window_size) {
  std::string output;
  ViewerShow show(command_line, [&output](std::string_view text) { output += text; });
  for (const std::string& content : contents) {
    AnsiPieces pieces(memory_source(content), window_size);
    show.show(pieces);
  }
  show.finish();
  return output;
}

// The command line of `output`, `rows` and `blink_shown` for files named `title`.
inline ViewerCommandLine viewer_command_line(ViewerOutput output, ViewerRows rows = ViewerRows::drawn,
                                             BlinkShown blink_shown = BlinkShown::as_blink,
                                             const std::string& title = "T") {
  ViewerCommandLine command_line;
  command_line.output = output;
  command_line.rows = rows;
  command_line.blink_shown = blink_shown;
  command_line.files = {title};
  return command_line;
}

}  // namespace korvanix::testing
