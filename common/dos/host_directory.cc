/*
 * Turns an environment value into a directory prefix to which a file name can be appended
 * directly.
 */
#include "dos/host_directory.h"

#include "base/run_time_error.h"
#include "dos/environment.h"
#include "text/ascii.h"

namespace korvanix {

std::string normalise_host_directory(std::string_view value) {
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\x1A", 3)));
  const std::string upper = to_upper_ascii(value);
  std::string directory(trim_leading_blanks(trim_trailing_blanks(upper)));
  // Tested before back(), which needs a non-empty string; an unset variable arrives here as "" and
  // throws too.
  if (directory.empty()) throw RunTimeError(error_name::vantrel_not_set);
  if (directory.back() != '\\') directory += '\\';
  return directory;
}

std::string find_host_directory() {
  return normalise_host_directory(environment_value("vantrel").value_or(""));
}

}  // namespace korvanix
