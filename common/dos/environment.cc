/*
 * Tries getenv for the exact spelling, then scans the environment block in order, returning a copy
 * of the value either way.
 */
#include "dos/environment.h"

#include <cstdlib>

#include "text/ascii.h"

extern char** environ;

namespace korvanix {

std::optional<std::string> environment_value(std::string_view name) {
  if (const char* exact = std::getenv(std::string(name).c_str())) return std::string(exact);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The first "=" ends the name, so "Path=a=b" gives "a=b"; an entry without one is skipped.
    const auto equals = text.find('=');
    if (equals != std::string_view::npos && equal_ignoring_case(text.substr(0, equals), name)) {
      return std::string(text.substr(equals + 1));
    }
  }
  return std::nullopt;
}

}  // namespace korvanix
