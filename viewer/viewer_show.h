#pragma once
// What korvaview writes for the files it shows, made while they are read: a row that goes into
// the scroll-back cannot change any more, so it is written as it goes, and a file of any length
// costs one caller's screen and an output buffer.

#include <functional>
#include <string>
#include <string_view>

#include "ansi_screen.h"
#include "ansi_text.h"
#include "preview.h"
#include "viewer_options.h"

namespace korvanix {

// Takes the output in turn, in pieces that never cut a character in two.
using TextSink = std::function<void(std::string_view text)>;

inline constexpr std::size_t output_buffer_size = 64 * 1024;

// The output of `command_line` for the files shown through it, given to `write` in pieces of
// about output_buffer_size bytes:
// - the terminal preview (grid_text), --text and --html (html_page): the rows drawn, each as it
//   goes into the scroll-back, then the screen's drawn rows; with --screen, the screen's 25 rows
//   at the end alone; the page's head and end around the rows, titled with the files' names as
//   given, one blank between them;
// - --raw: the RawPreview of every piece.
// What `write` throws (a RunTimeError when the output cannot be written) ends the show.
class ViewerShow {
 public:
  ViewerShow(const ViewerCommandLine& command_line, TextSink write);
  ViewerShow(const ViewerShow&) = delete;
  ViewerShow& operator=(const ViewerShow&) = delete;

  // Shows the next file, read as `pieces`.
  void show(AnsiPieces& pieces);
  // Writes the rest of the output, after the last file.
  void finish();

 private:
  RowSink scroll_back();
  void append_row(const ScreenRow& row);
  void write_when_full();

  ViewerOutput output_;
  ViewerRows rows_;
  BlinkShown blink_shown_;
  TextSink write_;
  std::string pending_;
  RawPreview raw_preview_;
  AnsiTerminal terminal_;
};

}  // namespace korvanix
