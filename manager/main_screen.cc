#include "main_screen.h"

#include "dos/dos_search.h"
#include "dos/host_directory.h"
#include "editors.h"
#include "files/file_reading.h"
#include "store.h"
#include "text/ascii.h"
#include "text/numeric_value.h"

namespace korvanix {

namespace {

constexpr int command_prompt_row = 23;
constexpr std::string_view command_prompt = "YOUR WiSH iS MY COMMAND (C, L, P, S or X):";

void check_host_installation(const std::string& host_directory) {
  if (auto error = reading_error(host_directory + std::string(host_installation_file))) {
    throw std::move(*error);
  }
}

// Entries follow one another a print zone apart: the listing text of the position, ") " and the
// name.
void draw_positions(Console& console, const PositionList& list, int count) {
  for (int position = 1; position <= count; ++position) {
    console.print(listing_text(position));
    console.print(") ");
    console.print(list.at(static_cast<std::size_t>(position - 1)));
    console.zone_advance();
  }
}

void draw_upload_logs(Console& console, const ManagerConfig& tables) {
  console.line_end();
  if (tables.upload_log_count > 0) {
    console.print("THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :");
    console.line_end();
    draw_positions(console, tables.upload_log_list, tables.upload_log_count);
    return;
  }
  console.print("NO UD(L)OG?.TXT FiLE iS CONFiGURED ... DO iT NOW ! PRESS `L`");
  console.line_end();
}

void draw_pre_files(Console& console, const ManagerConfig& tables) {
  console.line_end();
  console.line_end();
  if (tables.pre_file_count > 0) {
    console.print("THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :");
    console.line_end();
    draw_positions(console, tables.pre_file_list, tables.pre_file_count);
  } else {
    console.print("THERE ARE NO (P)RE-FiLES CONFiGURED ... DO iT NOW BY PRESSiNG `P`");
  }
  console.line_end();
}

std::string right_aligned_number(int number) {
  std::string digits = number_digits(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
  return digits;
}

// Loaded descriptions are 13 characters, so each entry is 40 columns and a row holds two.
void draw_conferences(Console& console, const ManagerConfig& tables) {
  console.line_end();
  if (tables.conference_count <= 0) {
    console.print("PLEASE CONFiGURE SOME (C)ONFERENCES iMMEDiATELY ... BY PRESSiNG `C`");
    console.line_end();
    return;
  }
  console.print("HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :");
  console.line_end();
  for (int number = 1; number <= highest_conference_number; ++number) {
    const std::string& description = tables.conference_name_table.at(static_cast<std::size_t>(number));
    if (trim_blanks(description).empty()) continue;
    console.print("Num: ");
    console.print(right_aligned_number(number));
    console.print("   Name: ");
    console.print(description);
    console.print(std::string(10, ' '));
  }
  console.line_end();
}

}  // namespace

std::string_view mode_word(int list_mode) {
  constexpr std::string_view words[] = {"NONE", "MAiN", "CONF", "ALL"};
  if (list_mode < 0 || list_mode > 3) return {};
  return words[list_mode];
}

void draw_main_screen(Console& console, const ManagerConfig& tables) {
  console.print("CURRENT CONFiG: ");
  console.print(config_file_name);
  console.zone_advance();
  console.print("Li(S)T-FiLES 2 GENERATE : ");
  console.print(mode_word(tables.list_mode));
  console.line_end();
  draw_upload_logs(console, tables);
  draw_pre_files(console, tables);
  draw_conferences(console, tables);
  console.locate(command_prompt_row, 1);
  console.print(command_prompt);
  console.line_end();
}

Outcome Manager::run() {
  const std::string host_directory = find_host_directory();
  check_host_installation(host_directory);
  console_.clear_screen();
  console_.print(manager_title);
  console_.line_end();
  console_.locate(3, 1);
  const std::optional<ManagerConfig> tables = load_config(host_directory);
  if (!tables) {
    if (!missing_file_dialog(console_)) return Outcome::end;
    create_config_file(console_);
    return Outcome::restart;
  }
  draw_main_screen(console_, *tables);
  return command_loop(*tables);
}

std::optional<ManagerConfig> Manager::edited(const std::string& command,
                                             const ManagerConfig& tables) {
  if (command == "S") return list_mode_selector(console_, tables);
  if (command == "L") return upload_log_editor(console_, tables, file_exists);
  if (command == "C") return conference_editor(console_, tables);
  if (command == "P") return pre_file_editor(console_, tables, file_exists);
  return std::nullopt;
}

Outcome Manager::command_loop(const ManagerConfig& tables) {
  for (;;) {
    console_.wait_key();
    // A copy: the editor's keys take the key slot's place.
    const std::string command = console_.last_key();
    if (command == "X") return Outcome::end;
    if (const std::optional<ManagerConfig> edit = edited(command, tables)) {
      save_config(console_, *edit);
      return Outcome::restart;
    }
  }
}

}  // namespace korvanix
