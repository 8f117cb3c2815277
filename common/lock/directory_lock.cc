#include "lock/directory_lock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "files/output_file.h"
#include "platform/platform.h"
#include "text/ascii.h"

namespace korvanix {

namespace {

constexpr std::chrono::milliseconds poll_interval(25);

// The directory as the sysop knows it, for the report: absolute, without "." parts.
std::string directory_name(const std::filesystem::path& path) {
  const std::filesystem::path directory = path.empty() ? std::filesystem::path(".") : path;
  std::string name = std::filesystem::absolute(directory).lexically_normal().string();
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

// The directory at `location`, opened to be held; the error of its lock file `lock_dos_name` when
// it cannot be.
platform::Directory open_directory(const platform::Location& location,
                                   std::string_view lock_dos_name) {
  auto opened = platform::open_directory(location);
  if (const auto* error = std::get_if<platform::SystemError>(&opened)) {
    throw platform::file_error(*error, FileAccess::create, lock_dos_name);
  }
  return std::move(std::get<platform::Directory>(opened));
}

// Where the lock file of `directory` is: the entry of its name, spelt as it is there.
platform::Location lock_file_in(const platform::Directory& directory) {
  const platform::Location here(directory, {});
  const auto entry = find_directory_entry(here, lock_file_name);
  return here / platform::path_of_name(entry ? *entry : lock_file_name);
}

// A directory named as DirectoryLocks is given it, opened to be held, and the DOS name of its
// lock file.
struct NamedDirectory {
  std::string lock_dos_name;
  platform::Location location;
  platform::Directory directory;
};

NamedDirectory open_named_directory(const std::string& dos_directory) {
  std::string lock_dos_name = dos_directory + std::string(lock_file_name);
  const auto location = dos_directory.empty() ? std::optional<platform::Location>(".")
                                              : try_resolve_dos_name(dos_directory);
  if (!location) throw RunTimeError(error_name::path_not_found, lock_dos_name);
  platform::Directory directory = open_directory(*location, lock_dos_name);
  return {std::move(lock_dos_name), *location, std::move(directory)};
}

bool comes_before(const platform::FileIdentity& a, const platform::FileIdentity& b) {
  return std::pair(a.device, a.index) < std::pair(b.device, b.index);
}

}  // namespace

struct DirectoryLocks::Held {
  std::string reported;  // the directory as a report names it
  platform::Directory directory;
  std::optional<platform::LockFile> lock_file;  // opened through `directory` once it is here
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
    NamedDirectory named = open_named_directory(dos_directory);
    const auto same = std::find_if(held_.begin(), held_.end(), [&named](const auto& other) {
      return other->directory.identity == named.directory.identity;
    });
    if (same != held_.end()) {
      named_.push_back(same->get());
      continue;
    }
    auto held = std::unique_ptr<Held>(
        new Held{directory_name(named.location.name), std::move(named.directory), std::nullopt});
    held->lock_file.emplace(lock_file_in(held->directory), named.lock_dos_name);
    named_.push_back(held.get());
    held_.push_back(std::move(held));
  }
  std::sort(held_.begin(), held_.end(), [](const auto& a, const auto& b) {
    return comes_before(a->directory.identity, b->directory.identity);
  });
  // A lock taken before a failure is let go with the file that holds it.
  for (const auto& held : held_) {
    while (!held->lock_file->try_lock()) {
      if (!wait.go_on()) throw RunTimeError(error_name::directory_in_use, held->reported);
    }
  }
}

DirectoryLocks::~DirectoryLocks() = default;

std::vector<LockFileLook> look_at_lock_files(const std::vector<std::string>& dos_directories) {
  std::vector<LockFileLook> looks;
  std::vector<platform::FileIdentity> looked_at;
  for (const std::string& dos_directory : dos_directories) {
    const NamedDirectory named = open_named_directory(dos_directory);
    if (std::find(looked_at.begin(), looked_at.end(), named.directory.identity) !=
        looked_at.end()) {
      continue;
    }
    looked_at.push_back(named.directory.identity);
    const platform::Location lock_file = lock_file_in(named.directory);
    looks.push_back({named.lock_dos_name, named.location.name / lock_file.name,
                     platform::look_at_lock_file(lock_file, named.lock_dos_name)});
  }
  return looks;
}

const platform::Directory& DirectoryLocks::directory(std::size_t index) const {
  return named_.at(index)->directory;
}

void DirectoryLocks::remove_left_temporary_files(const platform::Location& directory) const {
  platform::list_directory(directory, [&directory](std::string_view name) {
    // Removed as an entry: a link or FIFO itself, and a directory of that name stays.
    if (is_left_temporary_file(name)) {
      platform::remove_entry_quietly(directory / platform::path_of_name(name));
    }
  });
}

}  // namespace korvanix
