#pragma once
// DOS names on a Linux file system. "\" and "/" both separate components, and each component is
// matched without regard to ASCII letter case: an entry spelt exactly so first, otherwise the
// byte-wise smallest entry that matches. A component that matches nothing is kept as given, so
// creating a file reuses the spelling of an existing entry and otherwise takes the name as given.
// A leading drive "X:" stands for the directory that KORVANIX_DRIVE_X names.

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvanix {

// The host path for `dos_name`; nullopt when the name can name no file: its drive is not mapped
// or it holds a NUL byte.
std::optional<std::filesystem::path> try_resolve_dos_name(std::string_view dos_name);

// As try_resolve_dos_name; a name that can name no file is a "Path not found" run-time error.
std::filesystem::path resolve_dos_name(std::string_view dos_name);

// The entry of `directory` that `component` names: its exact spelling when present, otherwise the
// byte-wise smallest case-insensitive match; nullopt when nothing matches or the directory
// cannot be read.
std::optional<std::string> find_directory_entry(const std::filesystem::path& directory,
                                                std::string_view component);

}  // namespace korvanix
