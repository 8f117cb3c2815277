#pragma once
// A sparse file of more than 4 GiB for the large-file tests: the given bytes at its start and at
// its end, a hole between them, so it takes next to no disk space and is quick to make.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "support/temp_directory.h"

namespace korvanix::testing {

// Past the 2 GiB that a 32-bit file offset can hold, and past the 4 GiB at which a size kept in
// 32 bits wraps round to a small number.
inline constexpr std::uintmax_t large_file_size = (std::uintmax_t{1} << 32) + 13;

// Makes `path` a file of large_file_size bytes that starts with `head` and ends with `tail`;
// false when the file system cannot hold a file that large.
inline bool write_large_file(const std::filesystem::path& path, std::string_view head,
                             std::string_view tail = {}) {
  write_file(path, head);
  std::error_code error;
  std::filesystem::resize_file(path, large_file_size - tail.size(), error);
  if (error) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace korvanix::testing
