#include "store.h"

#include <string>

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
  replace_file_atomically(config_file_name, std::string(empty_config_file_line) +
                                                std::string(line_end));
  return save_config(ManagerConfig{});
}

Outcome save_config(const ManagerConfig& tables) {
  replace_file_atomically(config_file_name, render_config_file(tables));
  return Outcome::restart;
}

}  // namespace korvanix
