#include "directory_lock.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "ascii.h"
#include "dos_path.h"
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

// The wait for the locks, shared by all the directories of one holder.
class LockWait {
 public:
  LockWait(std::chrono::milliseconds limit, const std::function<void()>& on_long_wait)
      : started_(std::chrono::steady_clock::now()),
        deadline_(started_ + limit),
        on_long_wait_(on_long_wait) {}

  // Waits a moment more; false when the wait is over.
  bool go_on() {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline_) return false;
    if (on_long_wait_ && !told_ && now - started_ >= long_lock_wait) {
      told_ = true;
      on_long_wait_();
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(poll_interval, deadline_ - now));
    return true;
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point deadline_;
  const std::function<void()>& on_long_wait_;
  bool told_ = false;
};

// The identity of the directory at `path`; the error of its lock file `lock_dos_name` when the
// directory cannot be opened.
platform::FileIdentity directory_identity(const std::filesystem::path& path,
                                          std::string_view lock_dos_name) {
  const auto opened = platform::open_directory(path.empty() ? std::filesystem::path(".") : path);
  if (const auto* error = std::get_if<platform::SystemError>(&opened)) {
    throw platform::file_error(*error, FileAccess::create, lock_dos_name);
  }
  return std::get<platform::Directory>(opened).identity;
}

bool comes_before(const platform::FileIdentity& a, const platform::FileIdentity& b) {
  return std::pair(a.device, a.index) < std::pair(b.device, b.index);
}

}  // namespace

struct DirectoryLocks::Held {
  std::filesystem::path directory;
  platform::FileIdentity identity;
  platform::LockFile lock_file;
};

bool is_left_temporary_file(std::string_view entry_name) {
  constexpr std::string_view own_prefix = "KORVANIX.";
  if (!entry_name.ends_with(temporary_file_suffix)) return false;
  const std::string_view replaced =
      entry_name.substr(0, entry_name.size() - temporary_file_suffix.size());
  return replaced.size() == own_prefix.size() + 3 &&
         equal_ignoring_case(replaced.substr(0, own_prefix.size()), own_prefix);
}

DirectoryLocks::DirectoryLocks(const std::vector<std::string>& dos_directories,
                               std::chrono::milliseconds wait_limit,
                               const std::function<void()>& on_long_wait) {
  LockWait wait(wait_limit, on_long_wait);
  for (const std::string& dos_directory : dos_directories) {
    const std::string lock_dos_name = dos_directory + std::string(lock_file_name);
    const std::filesystem::path lock_path = resolve_dos_name(lock_dos_name);
    const std::filesystem::path directory = lock_path.parent_path();
    const platform::FileIdentity identity = directory_identity(directory, lock_dos_name);
    const bool held = std::any_of(held_.begin(), held_.end(),
                                  [&identity](const auto& other) { return other->identity == identity; });
    if (held) continue;
    held_.push_back(std::unique_ptr<Held>(
        new Held{directory, identity, platform::LockFile(lock_path, lock_dos_name)}));
  }
  std::sort(held_.begin(), held_.end(), [](const auto& a, const auto& b) {
    return comes_before(a->identity, b->identity);
  });
  // A lock taken before a failure is let go with the file that holds it.
  for (const auto& held : held_) {
    while (!held->lock_file.try_lock()) {
      if (!wait.go_on()) {
        throw RunTimeError(error_name::directory_in_use, directory_name(held->directory));
      }
    }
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
