/*
 * Opens files by DOS name and reads them in loops, since one read may give fewer bytes than asked
 * for. open_regular_file makes the checks for all the other functions; open_for_reading throws its
 * error, while reading_error and append_readable_text_file return it to the caller.
 */
#include "files/file_reading.h"

#include <memory>
#include <utility>

#include "dos/dos_path.h"
#include "text/text_lines.h"

namespace korvanix {

namespace {

constexpr std::size_t read_buffer_size = 64 * 1024;

}  // namespace

std::variant<platform::ReadableFile, RunTimeError> open_regular_file(std::string_view dos_name) {
  // A name that can name no file (on a drive that is not mapped) is a file that is not there.
  const auto path = try_resolve_dos_name(dos_name);
  if (!path) return RunTimeError(error_name::file_not_found, std::string(dos_name));
  auto opened = platform::open_to_read(*path);
  if (const auto* error = std::get_if<platform::SystemError>(&opened)) {
    return platform::file_error(*error, FileAccess::read, dos_name);
  }
  // The kind comes from the opened file, not from a separate look at the path, so it describes the
  // file that will be read.
  if (std::get<platform::ReadableFile>(opened).kind != platform::FileKind::regular) {
    return RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  }
  return std::move(std::get<platform::ReadableFile>(opened));
}

platform::FileHandle open_for_reading(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) throw std::move(*error);
  return std::move(std::get<platform::ReadableFile>(opened).file);
}

std::string read_file_range(std::string_view dos_name, std::uint64_t offset, std::size_t size) {
  const platform::FileHandle file = open_for_reading(dos_name);
  std::string bytes(size, '\0');
  // Each pass asks for what is still missing: with size 100 and a first read of 60, the next asks
  // for 40 bytes at offset + 60. A size of 0 still opens the file, then gives an empty string.
  for (std::size_t done = 0; done < size;) {
    const std::size_t count =
        platform::read_some_at(file, bytes.data() + done, size - done, offset + done, dos_name);
    if (count == 0) throw RunTimeError(error_name::input_past_end_of_file, std::string(dos_name));
    done += count;
  }
  return bytes;
}

std::string read_file_bytes(std::string_view dos_name) {
  const platform::FileHandle file = open_for_reading(dos_name);
  std::string bytes;
  char chunk[read_buffer_size];
  while (const std::size_t count = platform::read_some(file, chunk, sizeof chunk, dos_name)) {
    bytes.append(chunk, count);
  }
  return bytes;
}

// The opened file is dropped again at once, so a later open of the same name can still fail.
std::optional<RunTimeError> reading_error(std::string_view dos_name) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  return std::nullopt;
}

namespace {

// Each piece points into one buffer that the next read overwrites, so `append` must copy what it
// wants to keep.
void append_open_text_file(const platform::FileHandle& file, std::string_view dos_name,
                           const std::function<void(std::string_view piece)>& append) {
  const auto chunk = std::make_unique_for_overwrite<char[]>(read_buffer_size);
  for (;;) {
    const std::size_t count = platform::read_some(file, chunk.get(), read_buffer_size, dos_name);
    const std::string_view piece(chunk.get(), count);
    const std::size_t mark = piece.find(end_of_file_mark);
    // Without a mark, npos makes this the whole piece. The piece may be empty, at the file's end
    // or when the mark comes first, so `append` must accept no bytes.
    append(piece.substr(0, mark));
    if (count == 0 || mark != std::string_view::npos) return;
  }
}

}  // namespace

std::optional<RunTimeError> append_readable_text_file(
    std::string_view dos_name, const std::function<void(std::string_view piece)>& append) {
  auto opened = open_regular_file(dos_name);
  if (auto* error = std::get_if<RunTimeError>(&opened)) return std::move(*error);
  append_open_text_file(std::get<platform::ReadableFile>(opened).file, dos_name, append);
  return std::nullopt;
}

}  // namespace korvanix
