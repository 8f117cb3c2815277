/*
 * Collects inotify events from a set of directories, so that a caller can wait for file activity,
 * name it or count it. The watches share one non-blocking descriptor, where events queue from
 * construction on, and reading them uses them up for later calls. The waiting methods go through
 * next_events batch by batch, until they have what they want or a quiet period passes without an
 * event.
 */
#include "file_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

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

// The kind of an event, by the first of its bits that has a name here.
std::string kind_of(std::uint32_t mask) {
  constexpr std::pair<std::uint32_t, const char*> kinds[] = {
      {IN_CREATE, "CREATE"},         {IN_MODIFY, "MODIFY"},     {IN_CLOSE_WRITE, "CLOSE_WRITE"},
      {IN_MOVED_FROM, "MOVED_FROM"}, {IN_MOVED_TO, "MOVED_TO"}, {IN_DELETE, "DELETE"},
      {IN_OPEN, "OPEN"},             {IN_ACCESS, "ACCESS"},
  };
  // Bits are tested one by one because the kernel may set IN_ISDIR beside the event's own bit.
  for (const auto& [bit, name] : kinds) {
    if ((mask & bit) != 0) return name;
  }
  return "OTHER";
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
  // Ends when the queue is empty, as the non-blocking read then fails instead of waiting.
  while (::read(descriptor_, buffer, sizeof buffer) > 0) {
  }
}

// True after one read's batch, even if the mask filtered out all of it; false on silence or a poll
// error. An interrupted poll starts the quiet time anew.
bool FileEvents::next_events(const EachEvent& each, std::chrono::milliseconds quiet) {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    pollfd ready{descriptor_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(quiet.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    const ssize_t size = ::read(descriptor_, buffer, sizeof buffer);
    if (size > 0) {
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length: `len` covers the name with its NUL padding, so a 16-byte header
        // with `len` 16 advances 32 bytes.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // The kernel also sends events nobody asked for, such as IN_IGNORED. An event on the
        // directory itself carries no name.
        if ((event->mask & mask_) != 0) each(event->mask, event->len > 0 ? event->name : "");
      }
      return true;
    }
  }
}

// Can return more than `count`, since batches are counted whole: one seen, then a batch of three,
// gives 4 for `count` 2.
int FileEvents::wait_for(int count, std::chrono::milliseconds quiet) {
  int seen = 0;
  while (seen < count && next_events([&seen](std::uint32_t, std::string_view) { ++seen; }, quiet)) {
  }
  return seen;
}

std::vector<std::string> FileEvents::named_events(std::chrono::milliseconds quiet) {
  std::vector<std::string> events;
  const auto name = [&events](std::uint32_t mask, std::string_view entry) {
    events.push_back(kind_of(mask) + " " + std::string(entry));
  };
  while (next_events(name, quiet)) {
  }
  return events;
}

std::vector<std::string> FileEvents::named_events_until(std::string_view named,
                                                       std::chrono::milliseconds quiet) {
  std::vector<std::string> events;
  bool came = false;
  const auto name = [&](std::uint32_t mask, std::string_view entry) {
    events.push_back(kind_of(mask) + " " + std::string(entry));
    // Stays true once set; later events of the same batch are still added, so `named` need not
    // come last.
    came = came || events.back() == named;
  };
  while (!came && next_events(name, quiet)) {
  }
  return events;
}

MeasuredRun measure_run(FileEvents& events, const std::function<bool()>& run_to_end) {
  events.drain();
  MeasuredRun measured;
  const auto started = std::chrono::steady_clock::now();
  measured.succeeded = run_to_end();
  measured.time = std::chrono::steady_clock::now() - started;
  // A count meant to be out of reach, so that silence ends the wait; the time is taken before it.
  measured.events = events.wait_for(1000000, std::chrono::milliseconds(200));
  return measured;
}

}  // namespace korvanix::faults
