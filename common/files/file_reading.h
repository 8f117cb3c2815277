#pragma once
// Reading a file by its DOS name: only a regular file is read (after links), opened without
// waiting for anything; a text file up to its first 0x1A (the line reader itself is
// files/line_reader.h). Every failure is a RunTimeError naming the file by its DOS name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/run_time_error.h"
#include "platform/platform.h"

namespace korvanix {

// Opens `dos_name` to read without waiting for anything. The error that opening gives ("File not
// found", "Permission denied", ...) when it cannot be opened, a name that can name no file
// included; "Path/File access error" for anything but a regular file: a directory, a FIFO, a
// device or a socket.
std::variant<platform::ReadableFile, RunTimeError> open_regular_file(std::string_view dos_name);

// The file that open_regular_file opens, to read; its error is thrown.
platform::FileHandle open_for_reading(std::string_view dos_name);

// The `size` bytes of the file `dos_name` from `offset` on; "Input past end of file" when the
// file ends before them.
std::string read_file_range(std::string_view dos_name, std::uint64_t offset, std::size_t size);

// The bytes of the file `dos_name`, whole.
std::string read_file_bytes(std::string_view dos_name);

// The error that opening `dos_name` for reading gives ("File not found", "Path not found", ...);
// nullopt when it opens. A caller that reports an unreadable file and goes on asks this first.
std::optional<RunTimeError> reading_error(std::string_view dos_name);

// Gives the file `dos_name` to `append` as text files are joined: up to, not including, its first
// 0x1A byte, or whole when it has none, in pieces of a bounded buffer. Gives the error that
// opening it gives ("File not found", ...), with nothing appended, or nullopt once it is
// appended. A read that fails later throws.
std::optional<RunTimeError> append_readable_text_file(
    std::string_view dos_name, const std::function<void(std::string_view piece)>& append);

}  // namespace korvanix
