/*
 * Forks a child that rereads the watched files until told to stop and counts the outcomes in
 * memory both processes share. The mapping is made before the fork, so the parent sees the child's
 * counters. stop() raises the flag, waits for the child and then copies the tally out.
 */
#include "reader_process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace korvanix::faults {

// The child alone writes first and first_size, which are not atomic; the parent reads them after
// its wait for the child.
struct ReaderProcess::Shared {
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::atomic<long> unexpected{0};
  std::atomic<long> missing{0};
  std::size_t first_size = 0;
  char first[4096] = {};
};

namespace {

bool read_whole(const std::filesystem::path& path, std::string& bytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return true;
}

}  // namespace

ReaderProcess::ReaderProcess(const std::vector<WatchedFile>& files) {
  void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("mmap failed");
  shared_ = new (memory) Shared;
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ != 0) return;
  // A test killed from outside (a ctest timeout) must not leave its reader spinning.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A parent that died before the prctl call triggers no signal, so a child already handed to
  // process 1 exits here.
  if (::getppid() == 1) ::_exit(3);
  try {
    keep_reading(files);
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

void ReaderProcess::keep_reading(const std::vector<WatchedFile>& files) {
  std::string bytes;
  while (!shared_->stop.load()) {
    for (const WatchedFile& file : files) {
      if (!read_whole(file.path, bytes)) {
        ++shared_->missing;
        continue;
      }
      ++shared_->reads;
      if (std::find(file.allowed.begin(), file.allowed.end(), bytes) != file.allowed.end()) continue;
      // The count before the increment is tested, so only the first mismatch is kept: 5000 bytes
      // would be stored as 4096.
      if (shared_->unexpected++ == 0) {
        shared_->first_size = std::min(bytes.size(), sizeof shared_->first);
        std::memcpy(shared_->first, bytes.data(), shared_->first_size);
      }
    }
  }
}

ReaderProcess::~ReaderProcess() {
  if (pid_ > 0) stop();
  if (shared_ != nullptr) ::munmap(shared_, sizeof(Shared));
}

ReadTally ReaderProcess::stop() {
  shared_->stop = true;
  int status = 0;
  while (pid_ > 0 && ::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // With pid_ at -1 the destructor, or a second stop(), does not wait again for a child already
  // reaped.
  pid_ = -1;
  return {shared_->reads.load(), shared_->unexpected.load(), shared_->missing.load(),
          std::string(shared_->first, shared_->first_size)};
}

}  // namespace korvanix::faults
