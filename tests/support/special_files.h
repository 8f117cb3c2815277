#pragma once
// Entries that are not regular files, for tests of what the programs refuse to read: a FIFO
// nobody writes, a socket, a link to /dev/zero, and a guard that ends a test process that waits
// on one.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace korvanix::testing {

inline void make_fifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}

// A socket bound to `path`; the entry stays after the socket is closed.
inline void make_socket_file(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (descriptor < 0) throw std::runtime_error("socket failed");
  const int bound = ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(descriptor);
  if (bound != 0) throw std::runtime_error("bind failed");
}

// What is put where the programs read a file. A FIFO without a writer stops an open that waits
// for one; the null device's endless zeros stop a read that goes to the end of the file.
enum class SpecialFile { fifo, endless_zeros, socket };

// Puts `special` at `path` in place of whatever is there.
inline void put_special_file(const std::filesystem::path& path, SpecialFile special) {
  std::filesystem::remove(path);
  switch (special) {
    case SpecialFile::fifo:
      make_fifo(path);
      break;
    case SpecialFile::endless_zeros:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case SpecialFile::socket:
      make_socket_file(path);
      break;
  }
}

// Ends the test process by SIGALRM when it outlives `seconds`, so code that waits on a FIFO or a
// device fails the test instead of hanging it.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace korvanix::testing
