#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/run_time_error.h"
#include "console_keys.h"
#include "platform/platform.h"
#include "terminal.h"
#include "text/cp437.h"

namespace korvanix {

namespace {

constexpr WORD light_grey_on_black = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

// What the console had before the manager took it, for the destructor and for the restore action,
// which the platform layer's console control handler runs on a thread of its own when Ctrl-C is
// pressed or the window closed.
struct Restoration {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE screen_buffer = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  LONG restored = 1;
};
Restoration restoration;

// Hands the console back once, whichever way out comes first.
void restore_console() noexcept {
  if (InterlockedExchange(&restoration.restored, 1) != 0) return;
  SetConsoleMode(restoration.input, restoration.input_mode);
  SetConsoleActiveScreenBuffer(restoration.output);
  CloseHandle(restoration.screen_buffer);
}

struct WindowSize {
  int columns = 0;
  int rows = 0;
};

WindowSize window_size(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) return {};
  return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

struct Terminal::Backend {
  std::optional<platform::RestoreOnTermination> restore_on_ending;
  // A repeated key press arrives as one event with a count.
  Key repeated_key;
  WORD repeats_left = 0;
};

Terminal::Terminal(const Screen& screen) : screen_(screen), backend_(std::make_unique<Backend>()) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!is_console(input) || !is_console(output)) {
    throw TerminalUnusable("korvacfg needs a console: standard input and output must be one");
  }
  if (const WindowSize size = window_size(output);
      size.columns < screen_columns || size.rows < screen_rows) {
    throw TerminalUnusable("korvacfg needs a console window of at least 80x25 (columns x rows); "
                           "this one is " + std::to_string(size.columns) + "x" +
                           std::to_string(size.rows));
  }
  // The screens go to a screen buffer of their own, so the console shows what it had before once
  // the manager ends, as a terminal's alternate screen does.
  const HANDLE screen_buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                         CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_buffer == INVALID_HANDLE_VALUE) {
    throw TerminalUnusable("korvacfg cannot make a screen buffer on this console");
  }
  SetConsoleScreenBufferSize(screen_buffer, COORD{screen_columns, screen_rows});
  restoration = {input, output, screen_buffer, 0, 1};
  GetConsoleMode(input, &restoration.input_mode);
  InterlockedExchange(&restoration.restored, 0);
  backend_->restore_on_ending.emplace(restore_console);
  // Keys one at a time without echo; Ctrl-C stays the console's, so it reaches the handler.
  SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
  SetConsoleActiveScreenBuffer(screen_buffer);
}

// The restore action goes with the backend, once the console is handed back.
Terminal::~Terminal() { restore_console(); }

Key Terminal::next_key() {
  show();
  if (backend_->repeats_left > 0) {
    --backend_->repeats_left;
    return backend_->repeated_key;
  }
  for (;;) {
    INPUT_RECORD event{};
    DWORD count = 0;
    if (!ReadConsoleInputW(restoration.input, &event, 1, &count)) {
      throw RunTimeError(error_name::device_io_error, "keyboard");
    }
    if (count == 0) continue;
    if (event.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      show();
      continue;
    }
    if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& press = event.Event.KeyEvent;
    const Key key = console_key(press.wVirtualKeyCode, static_cast<char16_t>(press.uChar.UnicodeChar));
    if (key.code.empty()) continue;
    if (press.wRepeatCount > 1) {
      backend_->repeated_key = key;
      backend_->repeats_left = static_cast<WORD>(press.wRepeatCount - 1);
    }
    return key;
  }
}

void Terminal::show() {
  std::array<CHAR_INFO, screen_rows * screen_columns> cells{};
  for (int row = 1; row <= screen_rows; ++row) {
    const std::string text = screen_.row_text(row);
    for (int column = 1; column <= screen_columns; ++column) {
      CHAR_INFO& cell = cells[static_cast<std::size_t>((row - 1) * screen_columns + column - 1)];
      const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(column - 1)]);
      cell.Char.UnicodeChar = static_cast<WCHAR>(cp437_to_unicode(byte));
      cell.Attributes = light_grey_on_black;
    }
  }
  SMALL_RECT region{0, 0, screen_columns - 1, screen_rows - 1};
  WriteConsoleOutputW(restoration.screen_buffer, cells.data(), COORD{screen_columns, screen_rows},
                      COORD{0, 0}, &region);
  const bool shown = screen_.cursor_visibility() == CursorVisibility::shown;
  const CONSOLE_CURSOR_INFO cursor{25, shown ? TRUE : FALSE};
  SetConsoleCursorInfo(restoration.screen_buffer, &cursor);
  const COORD place{static_cast<SHORT>(std::min(screen_.cursor_column(), screen_columns) - 1),
                    static_cast<SHORT>(screen_.cursor_row() - 1)};
  SetConsoleCursorPosition(restoration.screen_buffer, place);
}

}  // namespace korvanix
