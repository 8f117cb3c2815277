#include "terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/run_time_error.h"
#include "curses_keys.h"
#include "platform/platform.h"
#include "text/cp437.h"

namespace korvanix {

namespace {

constexpr int escape_delay_milliseconds = 25;

// What the restore action needs to hand the terminal back, prepared while curses runs, because it
// runs in a signal handler and may only make async-signal-safe calls.
struct Restoration {
  termios modes{};
  char sequence[256] = {};
  std::size_t sequence_length = 0;
};
Restoration restoration;

// The terminal as it was before curses took it: endwin's sequence, then the saved modes.
void restore_terminal() noexcept {
  if (restoration.sequence_length > 0) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDOUT_FILENO, restoration.sequence, restoration.sequence_length);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &restoration.modes);
}

bool is_capability(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

void append_capability(std::string& sequence, const char* capability) {
  if (is_capability(capability)) sequence += capability;
}

// What endwin sends, in the order it sends it: plain attributes, the cursor at the bottom left
// and visible, the keypad back in its normal mode, the screen the shell had.
void prepare_restoration_sequence() {
  std::string sequence;
  append_capability(sequence, tigetstr("sgr0"));
  if (const char* address = tigetstr("cup"); is_capability(address)) {
    append_capability(sequence, tiparm(address, LINES - 1, 0));
  }
  append_capability(sequence, tigetstr("cnorm"));
  append_capability(sequence, tigetstr("rmkx"));
  append_capability(sequence, tigetstr("rmcup"));
  const std::size_t length = std::min(sequence.size(), sizeof restoration.sequence);
  std::memcpy(restoration.sequence, sequence.data(), length);
  restoration.sequence_length = length;
}

bool character_set_is_utf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

// The screen and the keys go through UTF-8 whatever the sysop's locale: a locale of another
// character set gets C.UTF-8 for its characters, so wide-character input decodes as it does
// under a UTF-8 locale instead of stopping at the first non-ASCII byte.
void use_utf8_characters() {
  std::setlocale(LC_ALL, "");
  if (character_set_is_utf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && character_set_is_utf8()) return;
  }
  throw TerminalUnusable("korvacfg needs a UTF-8 locale, and this system has none (not even "
                         "C.UTF-8); install one and set LANG, for example LANG=C.UTF-8");
}

std::string unusable_terminal_type() {
  const char* type = std::getenv("TERM");
  return std::string("korvacfg cannot use the terminal type \"") + (type ? type : "") + "\"";
}

// Why the terminal that curses has started on cannot show the screens; nullopt when it can.
std::optional<std::string> why_unusable() {
  if (!is_capability(tigetstr("cup"))) {
    return unusable_terminal_type() + ": it cannot move the cursor";
  }
  if (LINES < screen_rows || COLS < screen_columns) {
    return "korvacfg needs a terminal of at least 80x25 (columns x rows); this one is " +
           std::to_string(COLS) + "x" + std::to_string(LINES);
  }
  return std::nullopt;
}

}  // namespace

// What the backend keeps: curses' screen, the terminal's restoring on an ending signal, and the
// keys' UTF-8 as it is decoded.
struct Terminal::Backend {
  ::SCREEN* curses = nullptr;
  std::optional<platform::RestoreOnTermination> restore_on_ending;
  Utf8Decoder decoder;
  std::u32string typed;  // characters decoded but not yet handed out
};

Terminal::Terminal(const Screen& screen) : screen_(screen), backend_(std::make_unique<Backend>()) {
  use_utf8_characters();
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw TerminalUnusable("korvacfg needs a terminal: standard input and output must be one");
  }
  ::tcgetattr(STDIN_FILENO, &restoration.modes);
  backend_->restore_on_ending.emplace(restore_terminal);
  backend_->curses = newterm(nullptr, stdout, stdin);
  if (backend_->curses == nullptr) throw TerminalUnusable(unusable_terminal_type());
  if (const auto refusal = why_unusable()) {
    endwin();
    delscreen(backend_->curses);
    throw TerminalUnusable(*refusal);
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(escape_delay_milliseconds);
  prepare_restoration_sequence();
}

// The restore action goes with the backend, after curses has handed the terminal back.
Terminal::~Terminal() {
  endwin();
  delscreen(backend_->curses);
}

Key Terminal::next_key() {
  show();
  for (;;) {
    if (!backend_->typed.empty()) {
      const Key key = typed_character_key(backend_->typed.front());
      backend_->typed.erase(0, 1);
      if (!key.code.empty()) return key;
      continue;
    }
    // Bytes are decoded here rather than by curses, which waits on a byte that starts no UTF-8
    // sequence and so loses every key after it.
    errno = 0;
    const int code = getch();
    if (code == ERR) {
      if (errno == EINTR) continue;
      throw RunTimeError(error_name::device_io_error, "keyboard");
    }
    if (code >= 0 && code <= 0xFF) {
      backend_->typed = backend_->decoder.take(static_cast<unsigned char>(code));
      continue;
    }
    backend_->decoder.reset();
    if (code == KEY_RESIZE) {
      clearok(curscr, TRUE);
      show();
      continue;
    }
    const Key key = curses_key(code);
    if (!key.code.empty()) return key;
  }
}

void Terminal::show() {
  for (int row = 1; row <= screen_rows; ++row) {
    const std::string text = screen_.row_text(row);
    for (int column = 1; column <= screen_columns; ++column) {
      const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(column - 1)]);
      const wchar_t glyph[] = {static_cast<wchar_t>(cp437_to_unicode(byte)), L'\0'};
      cchar_t cell{};
      setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
      mvadd_wch(row - 1, column - 1, &cell);
    }
  }
  const bool shown = screen_.cursor_visibility() == CursorVisibility::shown;
  curs_set(shown ? 1 : 0);
  move(screen_.cursor_row() - 1, std::min(screen_.cursor_column(), screen_columns) - 1);
  refresh();
}

}  // namespace korvanix
