// DOS-name resolution against a small fixed tree: each component of the result is the input's
// component in some letter case, an existing entry is found whatever case the name uses, and an
// exact spelling wins.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_path.h"
#include "fuzz_check.h"
#include "text/ascii.h"

namespace {

const char* const tree[] = {"Host/UdLog0.TXT", "Host/udlog0.txt", "Host/Sub/A.ANS", "KORVANIX.CFG",
                            "b.txt", "B.TXT", "Mixed/Case/File"};

void make_tree() {
  const char* directory = std::getenv("TMPDIR");
  std::string pattern = std::string(directory ? directory : "/tmp") + "/korvanix-fuzz-dos-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  static const std::filesystem::path root(pattern);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  });
  std::filesystem::current_path(root);
  for (const char* file : tree) {
    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
}

std::vector<std::string> components(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool entry_exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unsetenv("KORVANIX_DRIVE_C");
  make_tree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto resolved = korvanix::try_resolve_dos_name(name);
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  const bool has_nul = name.find('\0') != std::string_view::npos;
  if (has_nul || has_drive) {
    FUZZ_CHECK(!resolved);
    return 0;
  }
  FUZZ_CHECK(resolved.has_value());
  // No directory is anchored here: every name stands as a path.
  FUZZ_CHECK(resolved->directory == nullptr);
  const std::filesystem::path& path = resolved->name;
  const auto wanted = components(name);
  std::vector<std::string> got;
  for (const auto& part : path.relative_path()) got.push_back(part.string());
  FUZZ_CHECK(got.size() == wanted.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    FUZZ_CHECK(korvanix::equal_ignoring_case(got[i], wanted[i]));
  }
  const bool relative = name.empty() || (name[0] != '\\' && name[0] != '/');
  if (relative && entry_exists(std::filesystem::path(std::string(name).c_str()))) {
    FUZZ_CHECK(entry_exists(path));
  }
  for (const char* file : tree) {
    if (relative && korvanix::equal_ignoring_case(name, file)) {
      FUZZ_CHECK(entry_exists(path));
    }
    if (name == file) FUZZ_CHECK(path.string() == file);
  }
  return 0;
}
