#pragma once
// The real terminal, the only code that knows terminals: it mirrors the Screen, code page 437
// glyphs drawn through our own table, and turns key presses into Keys. ncursesw on a UTF-8
// terminal (terminal.cc), or the Windows console (terminal_win32.cc).

#include <memory>
#include <stdexcept>

#include "keys.h"
#include "screen.h"

namespace korvanix {

inline constexpr int terminal_unusable_exit_code = 1;

// There is no terminal to run on, it cannot move the cursor, it is smaller than 80x25, or no UTF-8
// locale can be had. Nothing has been read or written.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal : public KeySource {
 public:
  // Starts curses on the terminal of standard input and output, in UTF-8: under a locale of
  // another character set with C.UTF-8's characters. TerminalUnusable when no UTF-8 locale can
  // be had, or the terminal is missing, lacks cursor addressing (TERM=dumb) or has fewer than 80
  // columns or 25 rows. On Windows it takes the console of standard input and output instead, a
  // window of at least 80x25. Until the destructor restores the terminal, it hands its restoring
  // to the platform layer's one handler of the ending signals (SIGINT, SIGTERM and SIGHUP; on
  // Windows Ctrl-C and closing the window), which main installs first
  // (platform::remove_temporary_files_on_termination), so that they restore it too before they
  // end the program.
  explicit Terminal(const Screen& screen);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the Screen, then waits for a key. Letters come as typed; a character that code page 437
  // lacks, and a broken UTF-8 sequence, comes as "?". A terminal that can no longer be read is
  // the run-time error "Device I/O error".
  Key next_key() override;
  // Draws the Screen on the terminal.
  void show() override;

 private:
  struct Backend;  // what the backend keeps while it runs

  const Screen& screen_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace korvanix
