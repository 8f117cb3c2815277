#include "dos/dos_entries.h"

#include <string>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "platform/platform.h"

namespace korvanix {

void delete_file(std::string_view dos_name) {
  if (platform::remove_entry(resolve_dos_name(dos_name), dos_name) == platform::Removal::absent) {
    throw RunTimeError(error_name::file_not_found, std::string(dos_name));
  }
}

void delete_entry_if_present(std::string_view dos_name) {
  platform::remove_entry(resolve_dos_name(dos_name), dos_name);
}

bool dos_entry_missing(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  return !path || platform::is_absent(*path);
}

}  // namespace korvanix
