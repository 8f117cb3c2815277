#include "dos/dos_search.h"

#include <filesystem>
#include <string>

#include "dos/dos_path.h"
#include "platform/platform.h"
#include "text/ascii.h"

namespace korvanix {

namespace {

// One part of a name against one part of a pattern. A "*" keeps the place of its last try, so a
// long name costs at most the product of both lengths.
bool part_matches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || to_upper_ascii(pattern[p]) == to_upper_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  // DOS pads a part with blanks, which "?" matches as well.
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

NameParts split_at_last_dot(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// The length of the directory part of a search name: up to and including its last separator, or
// its drive alone.
std::size_t directory_length(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  return name.size() >= 2 && name[1] == ':' ? 2 : 0;
}

}  // namespace

bool dos_name_matches(std::string_view pattern, std::string_view name) {
  const NameParts wanted = split_at_last_dot(pattern);
  const NameParts found = split_at_last_dot(name);
  return part_matches(wanted.base, found.base) && part_matches(wanted.extension, found.extension);
}

bool file_exists(std::string_view dos_name) {
  const std::string_view directory_name = dos_name.substr(0, directory_length(dos_name));
  std::string_view pattern = dos_name.substr(directory_name.size());
  if (pattern.find('\0') != std::string_view::npos) return false;
  if (pattern.empty()) pattern = "*.*";
  platform::Location directory(".");
  if (!directory_name.empty()) {
    const auto resolved = try_resolve_dos_name(directory_name);
    if (!resolved) return false;
    if (resolved->directory != nullptr || !resolved->name.empty()) directory = *resolved;
  }
  bool found = false;
  platform::list_directory(directory, [&](std::string_view entry_name) {
    found = found || (!entry_name.starts_with('.') && dos_name_matches(pattern, entry_name) &&
                      platform::is_regular_file(directory / platform::path_of_name(entry_name)));
  });
  return found;
}

}  // namespace korvanix
