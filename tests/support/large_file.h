#pragma once
// A sparse file of more than 4 GiB for the large-file tests: the given bytes at its start, then a
// hole up to its size, so it takes next to no disk space and is quick to make.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "support/temp_directory.h"

namespace korvanix::testing {

// Past the 2 GiB that a 32-bit file offset can hold, and past the 4 GiB at which a size kept in
// 32 bits wraps round to a small number.
inline constexpr std::uintmax_t large_file_size = (std::uintmax_t{1} << 32) + 13;

// Makes `path` a file of large_file_size bytes that starts with `head`; false when the file
// system cannot hold a file that large.
inline bool write_large_file(const std::filesystem::path& path, std::string_view head) {
  write_file(path, head);
  std::error_code error;
  std::filesystem::resize_file(path, large_file_size, error);
  return !error;
}

}  // namespace korvanix::testing
