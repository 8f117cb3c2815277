#include "file_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace korvanix::faults {

namespace {

constexpr std::uint32_t changes = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE;

std::uint32_t mask_of(Watched watched) {
  switch (watched) {
    case Watched::changes:
      return changes;
    case Watched::opens_and_reads:
      return IN_OPEN | IN_ACCESS;
    case Watched::reads:
      break;
  }
  return IN_ACCESS;
}

// The number of events of `mask` in `bytes` read from an inotify descriptor.
int events_in(const char* bytes, ssize_t size, std::uint32_t mask) {
  int count = 0;
  for (ssize_t at = 0; at < size;) {
    const auto* event = reinterpret_cast<const inotify_event*>(bytes + at);
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    if ((event->mask & mask) != 0) ++count;
  }
  return count;
}

}  // namespace

FileEvents::FileEvents(const std::vector<std::filesystem::path>& directories, Watched watched)
    : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), mask_(mask_of(watched)) {
  if (descriptor_ < 0) throw std::runtime_error("inotify_init1 failed");
  for (const auto& directory : directories) {
    if (inotify_add_watch(descriptor_, directory.c_str(), mask_) < 0) {
      throw std::runtime_error("cannot watch " + directory.string());
    }
  }
}

FileEvents::~FileEvents() { ::close(descriptor_); }

void FileEvents::drain() {
  alignas(inotify_event) char buffer[16384];
  while (::read(descriptor_, buffer, sizeof buffer) > 0) {
  }
}

int FileEvents::wait_for(int count, std::chrono::milliseconds quiet) {
  alignas(inotify_event) char buffer[16384];
  int seen = 0;
  while (seen < count) {
    pollfd ready{descriptor_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(quiet.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const ssize_t size = ::read(descriptor_, buffer, sizeof buffer);
    if (size > 0) seen += events_in(buffer, size, mask_);
  }
  return seen;
}

MeasuredRun measure_run(FileEvents& events, const std::function<bool()>& run_to_end) {
  events.drain();
  MeasuredRun measured;
  const auto started = std::chrono::steady_clock::now();
  measured.succeeded = run_to_end();
  measured.time = std::chrono::steady_clock::now() - started;
  measured.events = events.wait_for(1000000, std::chrono::milliseconds(200));
  return measured;
}

}  // namespace korvanix::faults
