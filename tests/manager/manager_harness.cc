#include "manager_harness.h"

#include <algorithm>

#include "main_screen.h"
#include "text/ascii.h"

namespace korvanix::testing {

std::string screen_text(const Screen& screen) {
  ScreenRows rows;
  for (int row = 1; row <= screen_rows; ++row) rows.push_back(screen.row_text(row));
  return screen_text(rows);
}

std::string screen_text(const ScreenRows& rows) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    if (index < rows.size()) text += trim_trailing_blanks(rows[index]);
    text += '\n';
  }
  return text;
}

std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
  for (const char byte : text) steps_.emplace_back(character_key(byte));
  return *this;
}

ScriptedKeys& ScriptedKeys::press(Key key) {
  steps_.emplace_back(std::move(key));
  return *this;
}

ScriptedKeys& ScriptedKeys::expect_screen(ScreenRows rows) {
  steps_.emplace_back(ScreenCheck{std::move(rows)});
  return *this;
}

ScriptedKeys& ScriptedKeys::expect_cursor(int row, int column, CursorVisibility visibility) {
  steps_.emplace_back(CursorCheck{row, column, visibility});
  return *this;
}

ScriptedKeys& ScriptedKeys::then(std::function<void()> action) {
  steps_.emplace_back(std::move(action));
  return *this;
}

void ScriptedKeys::run_checks() {
  while (!steps_.empty() && !std::holds_alternative<Key>(steps_.front())) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (const auto* check = std::get_if<ScreenCheck>(&step)) {
      EXPECT_EQ(screen_text(screen_), screen_text(check->rows));
    } else if (const auto* cursor = std::get_if<CursorCheck>(&step)) {
      EXPECT_EQ(screen_.cursor_row(), cursor->row);
      EXPECT_EQ(screen_.cursor_column(), cursor->column);
      EXPECT_EQ(screen_.cursor_visibility(), cursor->visibility);
    } else {
      std::get<std::function<void()>>(step)();
    }
  }
}

Key ScriptedKeys::next_key() {
  run_checks();
  if (steps_.empty()) throw ScriptEnded{};
  Key key = std::get<Key>(std::move(steps_.front()));
  steps_.pop_front();
  return key;
}

void ScriptedKeys::show() { shown_.push_back(screen_text(screen_)); }

void ScriptedKeys::finish() {
  run_checks();
  if (!steps_.empty()) ADD_FAILURE() << steps_.size() << " scripted steps were never reached";
  steps_.clear();
}

const std::string empty_config = crlf({
    ";This is the Config File for Quintor V.`s Korvanix",
    "",
    "MAKE_LOG =0",
    "",
    "BEG_CON  =Beginning of the CONFS-Setup",
    "END_CON  =Ending of the CONFS-Setup",
    "",
    "BEG_PRE  =Beginning of the PREFiLE-Setup",
    "END_PRE  =Ending of the PREFiLE-Setup",
    "",
    "BEG_LOG  =Beginning of the LOGFiLE-Setup",
    "END_LOG  =Ending of the LOGFiLE-Setup",
    "",
    "Do NOT alter this File by HAND !!!!",
});

const ScreenRows empty_config_main_screen = {
    std::string(manager_title),
    "",
    "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : NONE",
    "",
    "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :",
    " 1) C:\\HOST\\UDLOG0.TXT",
    "",
    "THERE ARE NO (P)RE-FiLES CONFiGURED ... DO iT NOW BY PRESSiNG `P`",
    "",
    "PLEASE CONFiGURE SOME (C)ONFERENCES iMMEDiATELY ... BY PRESSiNG `C`",
    "", "", "", "", "", "", "", "", "", "", "", "",
    "YOUR WiSH iS MY COMMAND (C, L, P, S or X):",
};

ManagerBoard::ManagerBoard() { write_file(directory_.path() / "host" / "QORLIND.CF0", ""); }

RunEnd ManagerBoard::run() {
  RunEnd end = RunEnd::program_ended;
  try {
    while (Manager(screen_, keys_).run() == Outcome::restart) {
    }
  } catch (const ScriptEnded&) {
    end = RunEnd::script_ended;
  }
  keys_.finish();
  return end;
}

std::vector<std::string> ManagerBoard::board_entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace korvanix::testing
