#include "viewed_files.h"

#include <variant>

#include "platform.h"
#include "text_file.h"

namespace korvanix {

void check_viewed_files(const std::vector<std::string>& dos_names) {
  for (const std::string& name : dos_names) {
    if (std::optional<RunTimeError> error = reading_error(name)) throw std::move(*error);
  }
}

void show_viewed_file(std::string_view dos_name, ViewerShow& show) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  const platform::FileHandle& file = std::get<platform::ReadableFile>(opened).file;
  AnsiPieces pieces([&file, dos_name](char* into, std::size_t size, std::uint64_t offset) {
    return platform::read_some_at(file, into, size, offset, dos_name);
  });
  show.show(pieces);
}

}  // namespace korvanix
