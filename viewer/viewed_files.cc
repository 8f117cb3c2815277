#include "viewed_files.h"

#include <algorithm>
#include <variant>

#include "files/file_reading.h"
#include "platform/platform.h"

namespace korvanix {

std::vector<ViewedFile> check_viewed_files(const std::vector<std::string>& dos_names) {
  std::vector<ViewedFile> files;
  for (const std::string& name : dos_names) {
    auto opened = open_regular_file(name);
    if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
    files.push_back({name, std::get<platform::ReadableFile>(opened).size});
  }
  return files;
}

void show_viewed_file(const ViewedFile& file, ViewerShow& show) {
  auto opened = open_regular_file(file.dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  const platform::FileHandle& handle = std::get<platform::ReadableFile>(opened).file;
  AnsiPieces pieces([&](char* into, std::size_t size, std::uint64_t offset) -> std::size_t {
    if (offset >= file.size) return 0;
    const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(size, file.size - offset));
    return platform::read_some_at(handle, into, asked, offset, file.dos_name);
  });
  show.show(pieces);
}

}  // namespace korvanix
