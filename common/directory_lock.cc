#include "directory_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <thread>

#include "ascii.h"
#include "run_time_error.h"
#include "text_file.h"

namespace korvanix {

namespace {

constexpr std::chrono::milliseconds poll_interval(25);

struct OpenDirectory {
  int descriptor;
  std::filesystem::path path;
};

// Device and inode number: the identity of a directory, whatever name leads to it.
using Identity = std::pair<dev_t, ino_t>;

// The directory as the sysop knows it, for the report: absolute, without "." parts.
std::string directory_name(const std::filesystem::path& path) {
  std::string name = std::filesystem::absolute(path).lexically_normal().string();
  if (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

// The directories that open, each once and in the order of their identity.
std::vector<OpenDirectory> open_directories(const std::vector<std::filesystem::path>& paths) {
  std::map<Identity, OpenDirectory> by_identity;
  for (const std::filesystem::path& path : paths) {
    int descriptor = -1;
    do {
      descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) continue;
    struct stat status {};
    const bool first_name = ::fstat(descriptor, &status) == 0 &&
                            by_identity
                                .try_emplace({status.st_dev, status.st_ino},
                                             OpenDirectory{descriptor, path})
                                .second;
    if (!first_name) ::close(descriptor);
  }
  std::vector<OpenDirectory> opened;
  for (auto& entry : by_identity) opened.push_back(std::move(entry.second));
  return opened;
}

void lock_until(const OpenDirectory& directory, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(directory.descriptor, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      throw RunTimeError(error_name::device_io_error, directory_name(directory.path));
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      throw RunTimeError(error_name::directory_in_use, directory_name(directory.path));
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
  const std::vector<OpenDirectory> opened = open_directories(directories);
  for (const OpenDirectory& directory : opened) descriptors_.push_back(directory.descriptor);
  try {
    for (const OpenDirectory& directory : opened) lock_until(directory, deadline);
  } catch (...) {
    for (const int descriptor : descriptors_) ::close(descriptor);
    throw;
  }
}

DirectoryLocks::~DirectoryLocks() {
  for (const int descriptor : descriptors_) ::close(descriptor);
}

void DirectoryLocks::remove_left_temporary_files(const std::filesystem::path& directory) const {
  DIR* const listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_left_temporary_file(entry->d_name)) continue;
    // unlinkat without AT_REMOVEDIR removes a link or FIFO itself and leaves a directory be.
    ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace korvanix
