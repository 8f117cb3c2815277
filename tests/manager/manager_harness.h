#pragma once
// Runs the real manager screens with a scripted keyboard: keys, and checks of the whole 80x25
// screen (or the cursor, or an action) that run at the moment the program next waits for a key.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "keys.h"
#include "screen.h"
#include "support/temp_directory.h"

namespace korvanix::testing {

// A screen as a test writes it: its rows from row 1, trailing blanks left off; rows not given
// are blank.
using ScreenRows = std::vector<std::string>;

// The 25 rows with trailing blanks removed, one per line, so that a failed comparison shows a
// readable diff.
std::string screen_text(const Screen& screen);
std::string screen_text(const ScreenRows& rows);

// The lines, each followed by CR LF.
std::string crlf(std::initializer_list<std::string_view> lines);

// Thrown when the program asks for a key after the script's last one.
struct ScriptEnded {};

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(const Screen& screen) : screen_(screen) {}

  // Each byte as a typed character.
  ScriptedKeys& type(std::string_view text);
  ScriptedKeys& press(Key key);
  ScriptedKeys& enter() { return press(enter_key()); }
  // Checked when the program next waits for a key, or when the run is over.
  ScriptedKeys& expect_screen(ScreenRows rows);
  ScriptedKeys& expect_cursor(int row, int column, CursorVisibility visibility);
  ScriptedKeys& then(std::function<void()> action);

  Key next_key() override;
  // Keeps the screen as it stands (screen_text) among the screens shown without a key.
  void show() override;
  const std::vector<std::string>& shown() const { return shown_; }
  // Runs the checks still waiting; a key the program never asked for is a failure.
  void finish();

 private:
  struct ScreenCheck {
    ScreenRows rows;
  };
  struct CursorCheck {
    int row;
    int column;
    CursorVisibility visibility;
  };
  using Step = std::variant<Key, ScreenCheck, CursorCheck, std::function<void()>>;
  void run_checks();

  const Screen& screen_;
  std::deque<Step> steps_;
  std::vector<std::string> shown_;
};

enum class RunEnd { program_ended, script_ended };

// A board in a temporary directory, which is the current directory: the host directory is
// C:\HOST\ (drive C: mapped to the temporary directory) and holds QORLIND.CF0.
class ManagerBoard : public ::testing::Test {
 protected:
  ManagerBoard();

  // Starts the manager as main does, a fresh Manager for every start, until it ends or the
  // script has no key left; then runs the checks that are still waiting.
  RunEnd run();

  void write_config(std::string_view bytes) { write_file(directory_.path() / "KORVANIX.CFG", bytes); }
  std::string config() const { return read_file(directory_.path() / "KORVANIX.CFG"); }
  // The names in the board's directory, sorted.
  std::vector<std::string> board_entries() const;

  TempDirectory directory_;
  ScopedEnvironment drive_{"KORVANIX_DRIVE_C", directory_.path().c_str()};
  ScopedEnvironment vantrel_{"vantrel", "C:\\HOST"};
  Screen screen_;
  ScriptedKeys keys_{screen_};
};

// The file the missing-file dialog's Y leaves, and the save of empty tables.
extern const std::string empty_config;
// The main screen that file gives on the board.
extern const ScreenRows empty_config_main_screen;

}  // namespace korvanix::testing
