#include "dos/dos_path.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/run_time_error.h"
#include "dos/environment.h"
#include "platform/platform.h"
#include "text/ascii.h"

namespace korvanix {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> split_components(std::string_view name) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || is_separator(name[i])) {
      if (i > start) components.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

bool exists_exactly(const platform::Location& directory, std::string_view component) {
  return platform::entry_exists_as_spelled(directory / platform::path_of_name(component));
}

// The directory to list for `directory`: the current one for a name that has no part yet.
platform::Location listed(const platform::Location& directory) {
  if (directory.directory == nullptr && directory.name.empty()) return platform::Location(".");
  return directory;
}

// The leading drive "X:" of a name, taken off it; 0 when it has none.
char take_drive(std::string_view& name) {
  if (name.size() < 2 || name[1] != ':') return 0;
  const char drive = to_upper_ascii(name[0]);
  name.remove_prefix(2);
  return drive;
}

// The next component of `name`, taken off it with the separators before it.
std::string_view take_component(std::string_view& name) {
  while (!name.empty() && is_separator(name.front())) name.remove_prefix(1);
  std::size_t end = 0;
  while (end < name.size() && !is_separator(name[end])) ++end;
  const std::string_view component = name.substr(0, end);
  name.remove_prefix(end);
  return component;
}

// What `dos_name` holds after the components of `dos_directory`, when it starts with them: the
// same drive, both from the root or both not, and the directory's components spelt alike.
std::optional<std::string_view> rest_within(std::string_view dos_directory,
                                            std::string_view dos_name) {
  if (take_drive(dos_directory) != take_drive(dos_name)) return std::nullopt;
  const bool directory_from_root = !dos_directory.empty() && is_separator(dos_directory.front());
  const bool name_from_root = !dos_name.empty() && is_separator(dos_name.front());
  if (directory_from_root != name_from_root) return std::nullopt;
  for (;;) {
    const std::string_view part = take_component(dos_directory);
    if (part.empty()) return dos_name;
    if (take_component(dos_name) != part) return std::nullopt;
  }
}

// Each component of `name` matched in turn from `location` on, as long as one matches; the rest
// are kept as given.
platform::Location resolve_from(platform::Location location, std::string_view name) {
  bool matching = true;
  for (const std::string_view component : split_components(name)) {
    std::optional<std::string> entry;
    if (matching) entry = find_directory_entry(location, component);
    matching = entry.has_value();
    location = location / platform::path_of_name(entry ? *entry : component);
  }
  return location;
}

// The anchored directory of this process, if any: like the working directory, a directory that
// every name resolution of the process starts from.
const AnchoredDirectory* anchored_directory = nullptr;

// Where a name starts: the mapped directory of its drive (or where the system has drives, the
// drive itself), the root, or the current directory.
std::optional<std::filesystem::path> base_of(std::string_view& name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = to_upper_ascii(name[0]);
    if (drive < 'A' || drive > 'Z') return std::nullopt;
    name.remove_prefix(2);
    const auto mapped = environment_value(std::string("KORVANIX_DRIVE_") + drive);
    if (!mapped || mapped->empty()) {
      return platform::unmapped_drive(drive, !name.empty() && is_separator(name.front()));
    }
    return std::filesystem::path(*mapped);
  }
  if (!name.empty() && is_separator(name.front())) return std::filesystem::path("/");
  return std::filesystem::path();
}

}  // namespace

std::optional<std::string> find_directory_entry(const platform::Location& directory,
                                                std::string_view component) {
  if (component == "." || component == "..") return std::string(component);
  const platform::Location where = listed(directory);
  if (exists_exactly(where, component)) return std::string(component);
  std::optional<std::string> best;
  platform::list_directory(where, [&](std::string_view entry_name) {
    if (equal_ignoring_case(entry_name, component) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  });
  return best;
}

DirectoryIndex::DirectoryIndex(platform::Location directory) : directory_(std::move(directory)) {
  listed_ =
      platform::list_directory(listed(directory_), [this](std::string_view name) { add(name); });
}

void DirectoryIndex::add(std::string_view entry) {
  if (!entries_.emplace(entry).second) return;
  auto [match, added] = smallest_match_.try_emplace(to_upper_ascii(entry), entry);
  if (!added && entry < match->second) match->second = std::string(entry);
}

std::optional<std::string> DirectoryIndex::find(std::string_view component) const {
  if (!listed_) return find_directory_entry(directory_, component);
  if (component == "." || component == ".." || entries_.contains(std::string(component))) {
    return std::string(component);
  }
  const auto match = smallest_match_.find(to_upper_ascii(component));
  if (match == smallest_match_.end()) return std::nullopt;
  return match->second;
}

platform::Location DirectoryIndex::path_of(std::string_view component) const {
  const auto entry = find(component);
  return directory_ / platform::path_of_name(entry ? *entry : component);
}

AnchoredDirectory::AnchoredDirectory(std::string dos_directory,
                                     const platform::Directory& directory)
    : dos_directory_(std::move(dos_directory)), directory_(directory) {
  if (anchored_directory != nullptr) throw std::logic_error("a directory is anchored already");
  anchored_directory = this;
}

AnchoredDirectory::~AnchoredDirectory() { anchored_directory = nullptr; }

std::optional<platform::Location> AnchoredDirectory::resolve(std::string_view dos_name) const {
  const auto rest = rest_within(dos_directory_, dos_name);
  if (!rest) return std::nullopt;
  return resolve_from(platform::Location(directory_, {}), *rest);
}

std::optional<platform::Location> try_resolve_dos_name(std::string_view dos_name) {
  if (dos_name.find('\0') != std::string_view::npos) return std::nullopt;
  if (anchored_directory != nullptr) {
    if (auto within = anchored_directory->resolve(dos_name)) return within;
  }
  const auto base = base_of(dos_name);
  if (!base) return std::nullopt;
  return resolve_from(*base, dos_name);
}

platform::Location resolve_dos_name(std::string_view dos_name) {
  auto path = try_resolve_dos_name(dos_name);
  if (!path) throw RunTimeError(error_name::path_not_found, std::string(dos_name));
  return *path;
}

}  // namespace korvanix
