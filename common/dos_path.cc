/*
 * Walks a DOS name down from its starting directory, replacing each component with the spelling of
 * the entry found on disk. base_of takes the drive off the name and picks the start,
 * split_components cuts up the rest, and find_directory_entry looks each part up. DirectoryIndex
 * serves repeated lookups in one directory from a listing taken at construction, so entries
 * created or removed later do not show in it.
 */
#include "dos_path.h"

#include <string>
#include <utility>
#include <vector>

#include "ascii.h"
#include "environment.h"
#include "platform.h"
#include "run_time_error.h"

namespace korvanix {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> split_components(std::string_view name) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Runs one step past the last character, so that the end closes the last component as a
  // separator would. Empty parts are dropped: "\a//b\" gives "a" and "b".
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || is_separator(name[i])) {
      if (i > start) components.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

bool exists_exactly(const std::filesystem::path& directory, std::string_view component) {
  return platform::entry_exists_as_spelled(directory / platform::path_of_name(component));
}

// Where a name starts: the mapped directory of its drive (or where the system has drives, the
// drive itself), the root, or the current directory.
std::optional<std::filesystem::path> base_of(std::string_view& name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = to_upper_ascii(name[0]);
    if (drive < 'A' || drive > 'Z') return std::nullopt;
    // Shortens the caller's own view, so only what follows the drive is split later.
    name.remove_prefix(2);
    const auto mapped = environment_value(std::string("KORVANIX_DRIVE_") + drive);
    if (!mapped || mapped->empty()) {
      return platform::unmapped_drive(drive, !name.empty() && is_separator(name.front()));
    }
    // On a mapped drive "X:a" and "X:\a" both start here, because the leading separator yields no
    // component.
    return std::filesystem::path(*mapped);
  }
  if (!name.empty() && is_separator(name.front())) return std::filesystem::path("/");
  return std::filesystem::path();
}

}  // namespace

std::optional<std::string> find_directory_entry(const std::filesystem::path& directory,
                                                std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  // An empty path stands for the current directory but cannot itself be listed, so "." takes its
  // place for the lookup.
  const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
  if (exists_exactly(where, component)) return std::string(component);
  std::optional<std::string> best;
  platform::list_directory(where, [&](std::string_view entry_name) {
    // Keeping the smallest match makes the result independent of the listing order: for "readme",
    // "README" wins over "Readme" because 'E' sorts before 'e'.
    if (equal_ignoring_case(entry_name, component) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  });
  return best;
}

DirectoryIndex::DirectoryIndex(std::filesystem::path directory) : directory_(std::move(directory)) {
  const std::filesystem::path where = directory_.empty() ? std::filesystem::path(".") : directory_;
  listed_ = platform::list_directory(where, [this](std::string_view name) { add(name); });
}

void DirectoryIndex::add(std::string_view entry) {
  if (!entries_.emplace(entry).second) return;
  // Entries that differ only in case share one upper-cased key. try_emplace leaves an existing
  // value alone, and the next line lowers it when the new spelling is smaller, which is the same
  // choice find_directory_entry makes.
  auto [match, added] = smallest_match_.try_emplace(to_upper_ascii(entry), entry);
  if (!added && entry < match->second) match->second = std::string(entry);
}

std::optional<std::string> DirectoryIndex::find(std::string_view component) const {
  // Without a listing the maps cannot tell a missing entry from an unread one, so each lookup goes
  // to the file system.
  if (!listed_) return find_directory_entry(directory_, component);
  if (component == "." || component == ".." || entries_.contains(std::string(component))) {
    return std::string(component);
  }
  const auto match = smallest_match_.find(to_upper_ascii(component));
  if (match == smallest_match_.end()) return std::nullopt;
  return match->second;
}

std::filesystem::path DirectoryIndex::path_of(std::string_view component) const {
  const auto entry = find(component);
  return directory_ / platform::path_of_name(entry ? *entry : component);
}

std::optional<std::filesystem::path> try_resolve_dos_name(std::string_view dos_name) {
  // A NUL would cut the path short where the system takes it as a C string, and so name another
  // file.
  if (dos_name.find('\0') != std::string_view::npos) return std::nullopt;
  auto path = base_of(dos_name);
  if (!path) return std::nullopt;
  bool matching = true;
  for (const std::string_view component : split_components(dos_name)) {
    std::optional<std::string> entry;
    // After the first component without a match, the rest are appended as given and no more
    // directories are searched.
    if (matching) entry = find_directory_entry(*path, component);
    matching = entry.has_value();
    *path /= platform::path_of_name(entry ? *entry : component);
  }
  return path;
}

std::filesystem::path resolve_dos_name(std::string_view dos_name) {
  auto path = try_resolve_dos_name(dos_name);
  // try_resolve_dos_name shortens only its own copy of the view, so the error still names the
  // drive.
  if (!path) throw RunTimeError(error_name::path_not_found, std::string(dos_name));
  return *path;
}

}  // namespace korvanix
