#include "store.h"

#include <string>

#include "dos/dos_search.h"
#include "files/line_reader.h"
#include "files/output_file.h"
#include "lock/directory_lock.h"
#include "text/text_lines.h"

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

// The current directory held locked for writes of KORVANIX.CFG, so that neither a korvanix run
// nor another save works there meanwhile; what a killed save or run left there goes first.
class LockedConfigFile {
 public:
  explicit LockedConfigFile(Console& console)
      : lock_({""}, run_wait_limit, [&console] {
          console.print(lock_wait_notice);
          console.line_end();
          console.show();
        }) {
    lock_.remove_left_temporary_files(".");
  }

  // Writes the file anew with `bytes` and renames it into place, while the lock is held.
  void replace(std::string_view bytes) const { replace_file_atomically(config_file_name, bytes); }

 private:
  DirectoryLocks lock_;
};

// The save step, under the lock that `file` holds.
void save_tables(const LockedConfigFile& file, const ManagerConfig& tables) {
  file.replace(render_config_file(tables));
}

}  // namespace

std::optional<ManagerConfig> load_config(std::string_view host_directory) {
  if (!file_exists(config_file_name)) return std::nullopt;
  TextLineReader file(config_file_name, LongLine::cut);
  return read_manager_config([&file](std::string_view& line) { return file.read_line(line); },
                             host_directory);
}

bool missing_file_dialog(Console& console) {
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
  return console.last_key() == "Y";
}

void create_config_file(Console& console) {
  // One hold of the lock for both writes, so that no run reads the one-line file between them.
  const LockedConfigFile file(console);
  file.replace(std::string(empty_config_file_line) + std::string(line_end));
  save_tables(file, ManagerConfig{});
}

void save_config(Console& console, const ManagerConfig& tables) {
  save_tables(LockedConfigFile(console), tables);
}

}  // namespace korvanix
