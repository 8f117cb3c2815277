#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/temporary_file_registry.h"

namespace korvanix::platform {

RunTimeError file_error(SystemError error, FileAccess access, std::string_view dos_name) {
  std::string_view name = error_name::device_io_error;
  switch (error.code) {
    case ENOENT:
      name = access == FileAccess::read || access == FileAccess::remove
                 ? error_name::file_not_found
                 : error_name::path_not_found;
      break;
    case ENOTDIR:
      name = error_name::path_not_found;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      name = error_name::permission_denied;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      name = error_name::disk_full;
      break;
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case EEXIST:  // an entry put in the name's place between its removal and the new file
    case ENXIO:   // a socket, or a device without its driver
    case ENODEV:
      name = error_name::path_file_access_error;
      break;
    default:
      break;
  }
  return RunTimeError(name, std::string(dos_name));
}

namespace {

SystemError last_error() { return SystemError{errno}; }

int descriptor_of(const FileHandle& file) { return static_cast<int>(file.native()); }

// A Location as the *at calls take it: the descriptor of its directory, or the working
// directory's, and its name, "." for the held directory itself.
int directory_of(const Location& location) {
  return location.directory != nullptr ? descriptor_of(location.directory->handle) : AT_FDCWD;
}

const char* name_of(const Location& location) {
  return location.directory != nullptr && location.name.empty() ? "." : location.name.c_str();
}

int open_retrying(const Location& location, int flags, mode_t mode = 0) {
  int descriptor = -1;
  do {
    descriptor = ::openat(directory_of(location), name_of(location), flags, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool stat_of(const Location& location, struct stat& status, int flags) {
  return ::fstatat(directory_of(location), name_of(location), &status, flags) == 0;
}

FileKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  return FileKind::other;
}

}  // namespace

void FileHandle::close_native(std::intptr_t native) noexcept { ::close(static_cast<int>(native)); }

std::variant<ReadableFile, SystemError> open_to_read(const Location& path) {
  // Without O_NONBLOCK a FIFO waits for a writer, and some devices for a carrier, at the open.
  const int descriptor = open_retrying(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return last_error();
  ReadableFile opened{FileHandle(descriptor), FileKind::other, {}, 0};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return last_error();
  opened.kind = kind_of_mode(status.st_mode);
  opened.identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
  opened.size = static_cast<std::uint64_t>(status.st_size);
  return opened;
}

std::variant<Directory, SystemError> open_directory(const Location& location) {
  const int descriptor = open_retrying(location, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return last_error();
  Directory opened{FileHandle(descriptor), {}, {}};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return last_error();
  opened.identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
  return opened;
}

std::size_t read_some(const FileHandle& file, char* into, std::size_t size,
                      std::string_view dos_name) {
  ssize_t count = 0;
  do {
    count = ::read(descriptor_of(file), into, size);
  } while (count < 0 && errno == EINTR);
  if (count < 0) throw file_error(last_error(), FileAccess::read, dos_name);
  return static_cast<std::size_t>(count);
}

std::size_t read_some_at(const FileHandle& file, char* into, std::size_t size, std::uint64_t offset,
                         std::string_view dos_name) {
  ssize_t count = 0;
  do {
    count = ::pread(descriptor_of(file), into, size, static_cast<off_t>(offset));
  } while (count < 0 && errno == EINTR);
  if (count < 0) throw file_error(last_error(), FileAccess::read, dos_name);
  return static_cast<std::size_t>(count);
}

FileHandle create_anew(const Location& path, std::string_view dos_name) {
  if (::unlinkat(directory_of(path), name_of(path), 0) != 0 && errno != ENOENT) {
    throw file_error(last_error(), FileAccess::create, dos_name);
  }
  const int descriptor =
      open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) throw file_error(last_error(), FileAccess::create, dos_name);
  return FileHandle(descriptor);
}

void write_all(const FileHandle& file, std::string_view bytes, std::string_view dos_name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_of(file), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw file_error(last_error(), FileAccess::create, dos_name);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void close_written(FileHandle& file, std::string_view dos_name) {
  const int descriptor = static_cast<int>(file.release());
  if (::close(descriptor) != 0 && errno != EINTR) {
    throw file_error(last_error(), FileAccess::create, dos_name);
  }
}

void rename_over(const Location& from, const Location& to, std::string_view to_dos_name) {
  if (::renameat(directory_of(from), name_of(from), directory_of(to), name_of(to)) != 0) {
    throw file_error(last_error(), FileAccess::create, to_dos_name);
  }
}

std::optional<RegularFile> open_regular_file_itself(const Location& path) {
  // Looked at first, so that a device at the name is never opened.
  struct stat status {};
  if (!stat_of(path, status, AT_SYMLINK_NOFOLLOW) || !S_ISREG(status.st_mode)) return std::nullopt;
  const int descriptor =
      open_retrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  RegularFile opened{FileHandle(descriptor), 0};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  opened.size = static_cast<std::uint64_t>(status.st_size);
  return opened;
}

void keep_permissions(const Location& replaced, const FileHandle& replacement,
                      std::string_view dos_name) {
  struct stat status {};
  if (!stat_of(replaced, status, AT_SYMLINK_NOFOLLOW) || !S_ISREG(status.st_mode)) return;
  if (::fchmod(descriptor_of(replacement), status.st_mode & 0777) != 0) {
    throw file_error(last_error(), FileAccess::create, dos_name);
  }
}

Removal remove_entry(const Location& path, std::string_view dos_name) {
  if (::unlinkat(directory_of(path), name_of(path), 0) == 0) return Removal::removed;
  if (errno == ENOENT) return Removal::absent;
  throw file_error(last_error(), FileAccess::remove, dos_name);
}

void remove_entry_quietly(const Location& path) noexcept {
  ::unlinkat(directory_of(path), name_of(path), 0);
}

bool entry_exists(const Location& path) {
  struct stat status {};
  return stat_of(path, status, AT_SYMLINK_NOFOLLOW);
}

bool entry_exists_as_spelled(const Location& path) { return entry_exists(path); }

bool is_regular_file(const Location& path) {
  struct stat status {};
  return stat_of(path, status, 0) && S_ISREG(status.st_mode);
}

bool is_absent(const Location& path) {
  struct stat status {};
  if (stat_of(path, status, 0)) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

bool list_directory(const Location& directory,
                    const std::function<void(std::string_view name)>& each) {
  // An open of its own, which the stream owns, so a held directory's descriptor stays as it is.
  const int descriptor = open_retrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(descriptor), ::closedir);
  if (!stream) {
    ::close(descriptor);
    return false;
  }
  while (const dirent* entry = ::readdir(stream.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") each(name);
  }
  return true;
}

std::filesystem::path path_of_name(std::string_view name) { return std::filesystem::path(name); }

std::string name_of_path(const std::filesystem::path& path) { return path.string(); }

std::optional<std::filesystem::path> unmapped_drive(char, bool) { return std::nullopt; }

namespace {

// An exclusive write lock on the whole file. An open-file-description lock conflicts with every
// other open of the file, in this process too, and goes with the last descriptor of its open;
// where the kernel has none (before Linux 3.15, EINVAL), the process's own lock takes its place.
int take_write_lock(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return 0;
  if (errno != EINVAL) return -1;
  return ::fcntl(descriptor, F_SETLK, &lock);
}

}  // namespace

LockFile::LockFile(const Location& path, std::string_view dos_name)
    : path_(path), dos_name_(dos_name) {
  // Without O_NONBLOCK a FIFO would wait for a reader at the open; without O_NOFOLLOW a link
  // would lead the lock, and the file's creation, to wherever it points.
  const int descriptor = open_retrying(
      path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0660);
  if (descriptor < 0) throw file_error(last_error(), FileAccess::create, dos_name);
  file_ = FileHandle(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    throw file_error(last_error(), FileAccess::create, dos_name);
  }
  if (!S_ISREG(status.st_mode)) {
    throw RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  }
}

LockFile::~LockFile() = default;

LockFileState look_at_lock_file(const Location& path, std::string_view dos_name) {
  const auto may_write = [&dos_name](const Location& location, int mode) {
    if (::faccessat(directory_of(location), name_of(location), mode, AT_EACCESS) != 0) {
      throw file_error(last_error(), FileAccess::create, dos_name);
    }
  };
  // Opened to read, which neither changes the file nor tells a watcher of its writes anything;
  // as LockFile opens it, never through a link and without waiting for a FIFO's writer.
  const int descriptor =
      open_retrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    const SystemError error = last_error();
    if (error.code == ENOENT) {
      may_write(Location(*path.directory, path.name.parent_path()), W_OK | X_OK);
      return LockFileState::absent;
    }
    // A file that may be written but not read is the holder's all the same; its lock is unseen.
    if (error.code == EACCES) {
      may_write(path, W_OK);
      return LockFileState::free;
    }
    throw file_error(error, FileAccess::create, dos_name);
  }
  const FileHandle file(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw file_error(last_error(), FileAccess::create, dos_name);
  if (!S_ISREG(status.st_mode)) {
    throw RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  }
  may_write(path, W_OK);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int asked = ::fcntl(descriptor, F_OFD_GETLK, &lock);
  if (asked != 0 && errno == EINVAL) asked = ::fcntl(descriptor, F_GETLK, &lock);
  if (asked != 0) throw file_error(last_error(), FileAccess::create, dos_name);
  return lock.l_type == F_UNLCK ? LockFileState::free : LockFileState::held;
}

bool LockFile::try_lock() {
  for (;;) {
    if (take_write_lock(descriptor_of(file_)) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw file_error(last_error(), FileAccess::create, dos_name_);
  }
}

bool is_terminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::input:
      return ::isatty(STDIN_FILENO) != 0;
    case StandardStream::output:
      return ::isatty(STDOUT_FILENO) != 0;
    case StandardStream::error:
      return ::isatty(STDERR_FILENO) != 0;
  }
  return false;
}

namespace {

// The terminal's modes before the key wait, put back by the wait or by an ending signal during it.
termios modes_before_key_wait{};

void restore_modes_before_key_wait() noexcept {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes_before_key_wait);
}

}  // namespace

void wait_for_key() {
  termios& saved = modes_before_key_wait;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  // Ctrl-C at the prompt ends the program, as it does everywhere, but gives the terminal back its
  // echo and its lines first.
  remove_temporary_files_on_termination();
  const RestoreOnTermination restore_modes(restore_modes_before_key_wait);
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  char key = 0;
  while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void reopen_closed_standard_streams() {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lower streams are open by now, so the null device gets the number of this one.
    const int null_device = open_retrying(Location("/dev/null"), O_RDWR | O_NOCTTY);
    if (null_device < 0) throw RunTimeError(error_name::device_io_error, "/dev/null");
    if (null_device != stream) {
      ::dup2(null_device, stream);
      ::close(null_device);
    }
  }
}

void ignore_broken_pipe() { std::signal(SIGPIPE, SIG_IGN); }

void ignore_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// PATH_MAX on Linux.
TemporaryFileRegistry<4096> temporary_files;

std::atomic<RestoreOnTermination::Action> restore_action{nullptr};
static_assert(std::atomic<RestoreOnTermination::Action>::is_always_lock_free);

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

void remove_restore_and_end(int signal_number) {
  temporary_files.for_each([](std::intptr_t directory, const char* path) {
    ::unlinkat(static_cast<int>(directory), path, 0);
  });
  if (const RestoreOnTermination::Action restore = restore_action.load()) restore();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // Delivered, now with its default action, as soon as the handler unblocks it.
  ::raise(signal_number);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

}  // namespace

void remove_temporary_files_on_termination() {
  struct sigaction action {};
  action.sa_handler = remove_restore_and_end;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : ending_signals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : ending_signals) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

RestoreOnTermination::RestoreOnTermination(Action restore) {
  Action none = nullptr;
  if (!restore_action.compare_exchange_strong(none, restore)) {
    throw std::logic_error("a second restore action for the ending signals");
  }
}

RestoreOnTermination::~RestoreOnTermination() { restore_action.store(nullptr); }

RegisteredTemporaryFile::RegisteredTemporaryFile(const Location& path)
    : slot_(temporary_files.add(directory_of(path), name_of(path))) {}

RegisteredTemporaryFile::~RegisteredTemporaryFile() { temporary_files.remove(slot_); }

// A Linux terminal acts on control sequences as they come.
TerminalOutput::TerminalOutput() = default;
TerminalOutput::~TerminalOutput() = default;

bool write_standard_output(std::string_view utf8_text) {
  while (!utf8_text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, utf8_text.data(), utf8_text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    utf8_text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace korvanix::platform
