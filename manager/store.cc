#include "store.h"

#include <string>

#include "directory_lock.h"
#include "dos_search.h"
#include "text_file.h"

namespace korvanix {

namespace {

constexpr std::string_view missing_file_box[] = {
    " +------------------------------------------------------------+",
    " | The stated Config-File was not found in this Directory !!! |",
    " | Please check if U typed in the right Path and Name of File |",
    " +------------------------------------------------------------+",
};

// Shown below whatever the screen shows when a save has waited for the lock for a while.
constexpr std::string_view lock_wait_notice =
    " Waiting for another run in this directory to end ... (Ctrl-C quits)";

// The file is written and renamed while the current directory is locked, so neither a korvanix
// run nor another save works there meanwhile.
void replace_config_file(Console& console, std::string_view bytes) {
  const DirectoryLocks lock({""}, run_wait_limit, [&console] {
    console.print(lock_wait_notice);
    console.line_end();
    console.show();
  });
  lock.remove_left_temporary_files(".");
  replace_file_atomically(config_file_name, bytes);
}

}  // namespace

std::optional<ManagerConfig> load_config(std::string_view host_directory) {
  if (!file_exists(config_file_name)) return std::nullopt;
  TextLineReader file(config_file_name, LongLine::cut);
  return read_manager_config([&file](std::string_view& line) { return file.read_line(line); },
                             host_directory);
}

Outcome missing_file_dialog(Console& console) {
  console.clear_screen();
  console.line_end();
  for (const std::string_view line : missing_file_box) {
    console.print(line);
    console.line_end();
  }
  console.print(" Do You wish to create " + std::string(config_file_name) +
                " as a Config-File (Y/N) ?");
  console.line_end();
  console.wait_key();
  if (console.last_key() != "Y") return Outcome::end;
  replace_config_file(console, std::string(empty_config_file_line) + std::string(line_end));
  return save_config(console, ManagerConfig{});
}

Outcome save_config(Console& console, const ManagerConfig& tables) {
  replace_config_file(console, render_config_file(tables));
  return Outcome::restart;
}

}  // namespace korvanix
