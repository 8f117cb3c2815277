#include "directory_lock.h"

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "ascii.h"
#include "platform.h"
#include "run_time_error.h"
#include "text_file.h"

namespace korvanix {

namespace {

constexpr std::chrono::milliseconds poll_interval(25);

// The directory as the sysop knows it, for the report: absolute, without "." parts.
std::string directory_name(const std::filesystem::path& path) {
  std::string name = std::filesystem::absolute(path).lexically_normal().string();
  if (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  return name;
}

// The directories that open, each once and in the order of their identity (device and inode, or
// volume and file index), whatever name leads to them.
std::vector<std::filesystem::path> directories_in_order(
    const std::vector<std::filesystem::path>& paths) {
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::filesystem::path> by_identity;
  for (const std::filesystem::path& path : paths) {
    const auto opened = platform::open_to_read(path);
    const auto* directory = std::get_if<platform::ReadableFile>(&opened);
    if (directory == nullptr || directory->kind != platform::FileKind::directory) continue;
    by_identity.try_emplace({directory->identity.device, directory->identity.index}, path);
  }
  std::vector<std::filesystem::path> ordered;
  for (auto& entry : by_identity) ordered.push_back(std::move(entry.second));
  return ordered;
}

platform::FileHandle lock_until(const std::filesystem::path& directory,
                                std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    auto attempt = platform::try_lock_directory(directory);
    if (auto* lock = std::get_if<platform::FileHandle>(&attempt)) return std::move(*lock);
    if (std::holds_alternative<platform::SystemError>(attempt)) {
      throw RunTimeError(error_name::device_io_error, directory_name(directory));
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      throw RunTimeError(error_name::directory_in_use, directory_name(directory));
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        poll_interval, deadline - now));
  }
}

}  // namespace

bool is_left_temporary_file(std::string_view entry_name) {
  constexpr std::string_view own_prefix = "KORVANIX.";
  if (!entry_name.ends_with(temporary_file_suffix)) return false;
  const std::string_view replaced =
      entry_name.substr(0, entry_name.size() - temporary_file_suffix.size());
  return replaced.size() == own_prefix.size() + 3 &&
         equal_ignoring_case(replaced.substr(0, own_prefix.size()), own_prefix);
}

DirectoryLocks::DirectoryLocks(const std::vector<std::filesystem::path>& directories,
                               std::chrono::milliseconds wait_limit) {
  const auto deadline = std::chrono::steady_clock::now() + wait_limit;
  // A lock taken before a failure is let go with the handles that hold it.
  for (const std::filesystem::path& directory : directories_in_order(directories)) {
    locks_.push_back(lock_until(directory, deadline));
  }
}

DirectoryLocks::~DirectoryLocks() = default;

void DirectoryLocks::remove_left_temporary_files(const std::filesystem::path& directory) const {
  platform::list_directory(directory, [&directory](std::string_view name) {
    // Removed as an entry: a link or FIFO itself, and a directory of that name stays.
    if (is_left_temporary_file(name)) {
      platform::remove_entry_quietly(directory / platform::path_of_name(name));
    }
  });
}

}  // namespace korvanix
