#pragma once
// DOS names on a Linux file system. "\" and "/" both separate components, and each component is
// matched without regard to ASCII letter case: an entry spelt exactly so first, otherwise the
// byte-wise smallest entry that matches. A component that matches nothing is kept as given, so
// creating a file reuses the spelling of an existing entry and otherwise takes the name as given.
// A leading drive "X:" stands for the directory that KORVANIX_DRIVE_X names; when that is unset,
// for the drive X itself on Windows, and for no directory on Linux. While a directory is anchored
// (AnchoredDirectory), the names within it are resolved through the directory held open.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/platform.h"

namespace korvanix {

// Where `dos_name` is on the host; nullopt when the name can name no file: its drive is not
// mapped (on Linux) or it holds a NUL byte.
std::optional<platform::Location> try_resolve_dos_name(std::string_view dos_name);

// As try_resolve_dos_name; a name that can name no file is a "Path not found" run-time error.
platform::Location resolve_dos_name(std::string_view dos_name);

// While it lives, every DOS name within `dos_directory`, a directory's DOS name ending in a
// separator as find_host_directory gives it, is resolved through `directory`, which holds that
// directory open: a name whose leading parts spell the parts of `dos_directory` ("\" and "/"
// alike, the drive letter in either case) becomes a Location within `directory`, and its other
// parts are matched there. A link or a directory put in its place under that name later changes
// nothing for those names. One at a time; `directory` outlives it.
class AnchoredDirectory {
 public:
  AnchoredDirectory(std::string dos_directory, const platform::Directory& directory);
  ~AnchoredDirectory();
  AnchoredDirectory(const AnchoredDirectory&) = delete;
  AnchoredDirectory& operator=(const AnchoredDirectory&) = delete;

  // Where `dos_name` is when it is within the directory.
  std::optional<platform::Location> resolve(std::string_view dos_name) const;

 private:
  std::string dos_directory_;
  const platform::Directory& directory_;
};

// The entry of `directory` that `component` names: its exact spelling when present, otherwise the
// byte-wise smallest case-insensitive match; nullopt when nothing matches or the directory
// cannot be read.
std::optional<std::string> find_directory_entry(const platform::Location& directory,
                                                std::string_view component);

// The entries of one directory, read once, for matching many components in it: find gives what
// find_directory_entry gives as long as nothing but the index's user changes the directory, and
// the user tells it of each entry it makes. A directory that cannot be read is searched anew by
// every find, as find_directory_entry searches it.
class DirectoryIndex {
 public:
  explicit DirectoryIndex(platform::Location directory);

  std::optional<std::string> find(std::string_view component) const;
  // Where `component` is in the directory, as try_resolve_dos_name gives it.
  platform::Location path_of(std::string_view component) const;
  // Notes an entry made in the directory since it was read.
  void add(std::string_view entry);

 private:
  platform::Location directory_;
  bool listed_ = false;
  std::unordered_set<std::string> entries_;
  std::unordered_map<std::string, std::string> smallest_match_;  // by the upper-case spelling
};

}  // namespace korvanix
