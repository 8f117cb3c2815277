#pragma once
// The registry behind RegisteredTemporaryFile, shared by the platform files: a few slots of native
// path characters and the handle of the directory the path is within, reserved with the program,
// which a signal or console-control handler reads without allocating.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace korvanix::platform {

// `path_room` is the longest path the system's file calls open, in native characters; a run has
// at most one temporary file at once, so a few slots are enough.
template <std::size_t path_room>
class TemporaryFileRegistry {
 public:
  using Character = std::filesystem::path::value_type;
  static_assert(std::atomic<bool>::is_always_lock_free);

  // The slot that holds `path` within the directory whose native handle is `directory` from now
  // on; -1 for a path too long for any file call to open, which creating it fails on first.
  // Throws when every slot is taken.
  int add(std::intptr_t directory, const std::filesystem::path& path) {
    const auto& native = path.native();
    if (native.size() >= path_room) return -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      if (slot.in_use.load(std::memory_order_relaxed)) continue;
      native.copy(slot.path.data(), native.size());
      slot.path[native.size()] = Character{};
      slot.directory = directory;
      slot.in_use.store(true, std::memory_order_release);
      return static_cast<int>(i);
    }
    throw std::logic_error("more temporary files at once than the registry holds");
  }

  // Frees the slot that add gave; -1 frees nothing.
  void remove(int slot) noexcept {
    if (slot >= 0) slots_[static_cast<std::size_t>(slot)].in_use.store(false, std::memory_order_release);
  }

  // Calls `remove_file` with each registered directory handle and path, as a terminated string;
  // safe in a handler.
  template <class RemoveFile>
  void for_each(RemoveFile remove_file) noexcept {
    for (Slot& slot : slots_) {
      if (slot.in_use.load(std::memory_order_acquire)) {
        remove_file(slot.directory, slot.path.data());
      }
    }
  }

 private:
  struct Slot {
    std::atomic<bool> in_use{false};
    std::intptr_t directory = 0;
    std::array<Character, path_room> path{};
  };
  std::array<Slot, 8> slots_;
};

}  // namespace korvanix::platform
