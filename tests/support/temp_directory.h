#pragma once
// A fresh temporary directory for one test, made the current directory while the test runs and
// removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "test_system.h"

namespace korvanix::testing {

class TempDirectory {
 public:
  TempDirectory() {
    path_ = make_unique_directory();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  // A directory that nobody else has: create_directory fails on a name that is taken.
  static std::filesystem::path make_unique_directory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto path = std::filesystem::temp_directory_path() /
                        ("korvanix-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(path)) return path;
    }
    throw std::runtime_error("no temporary directory could be made");
  }

  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets an environment variable for the life of the object and restores the old value after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    had_old_ = std::getenv(name_.c_str()) != nullptr;
    set_environment(name_, value);
  }
  ScopedEnvironment(std::string name, const std::filesystem::path& value)
      : ScopedEnvironment(std::move(name), value.string().c_str()) {}
  ~ScopedEnvironment() { set_environment(name_, had_old_ ? old_.c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_old_ = false;
};

}  // namespace korvanix::testing
