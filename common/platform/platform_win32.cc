#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/temporary_file_registry.h"
#include "text/cp437.h"

namespace korvanix::platform {

namespace {

// Not a system error: access denied on an entry that is a directory, which Linux calls EISDIR and
// the sysop "Path/File access error", not "Permission denied".
constexpr int is_a_directory = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED in newer headers

// A replaced chart that a caller's door still holds open blocks the rename for a moment.
constexpr int rename_tries = 8;
constexpr DWORD rename_retry_milliseconds = 50;

HANDLE handle_of(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.native()); }

FileHandle owned(HANDLE handle) { return FileHandle(reinterpret_cast<std::intptr_t>(handle)); }

bool is_directory_at(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The longest part of a name that Windows' file systems hold, in UTF-16 units.
constexpr std::size_t longest_name_part = 255;

bool has_overlong_part(const std::filesystem::path& path) {
  for (const std::filesystem::path& part : path) {
    if (part.native().size() > longest_name_part) return true;
  }
  return false;
}

// The last error of a call on `path`, with access denied on a directory told apart, and a name
// part too long for any file (which some systems call missing) named so, as Linux names it.
SystemError error_at(const std::filesystem::path& path) {
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && is_directory_at(path)) return SystemError{is_a_directory};
  if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && has_overlong_part(path)) {
    return SystemError{ERROR_FILENAME_EXCED_RANGE};
  }
  return SystemError{static_cast<int>(error)};
}

// Standard input, output and error are binary from the start, before main and so before --help
// is answered: bytes as they stand, as on Linux, with no CR put before a line feed.
[[maybe_unused]] const bool standard_streams_binary = [] {
  for (const int stream : {0, 1, 2}) _setmode(stream, _O_BINARY);
  return true;
}();

bool is_missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

std::string cp437_of(const wchar_t* name) {
  std::string bytes;
  for (; *name != L'\0'; ++name) {
    const auto unit = static_cast<char16_t>(*name);
    // A character beyond the first plane is two units and one "?".
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    const auto byte = unicode_to_cp437(unit);
    bytes += static_cast<char>(byte.value_or('?'));
  }
  return bytes;
}

// The path that reaches `location`: within a held directory, through its final path.
std::filesystem::path path_of(const Location& location) {
  if (location.directory != nullptr) return location.directory->path / location.name;
  return location.name;
}

}  // namespace

RunTimeError file_error(SystemError error, FileAccess access, std::string_view dos_name) {
  std::string_view name = error_name::device_io_error;
  switch (static_cast<DWORD>(error.code)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      name = access == FileAccess::read || access == FileAccess::remove
                 ? error_name::file_not_found
                 : error_name::path_not_found;
      break;
    case ERROR_DIRECTORY:
      name = error_name::path_not_found;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      name = error_name::permission_denied;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      name = error_name::disk_full;
      break;
    case static_cast<DWORD>(is_a_directory):
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      name = error_name::path_file_access_error;
      break;
    default:
      break;
  }
  return RunTimeError(name, std::string(dos_name));
}

void FileHandle::close_native(std::intptr_t native) noexcept {
  CloseHandle(reinterpret_cast<HANDLE>(native));
}

std::variant<ReadableFile, SystemError> open_to_read(const Location& location) {
  const std::filesystem::path path = path_of(location);
  // Backup semantics open a directory as well, so that it is told apart instead of refused.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return error_at(path);
  ReadableFile opened{owned(handle), FileKind::other, {}, 0};
  BY_HANDLE_FILE_INFORMATION information{};
  // A device (CON, NUL, a serial port) has no file information and is never read.
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) {
    return opened;
  }
  opened.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory
                                                                               : FileKind::regular;
  opened.identity = {information.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                         information.nFileIndexLow};
  opened.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) |
                information.nFileSizeLow;
  return opened;
}

namespace {

// The final path of an open directory, every link resolved, in the form that file calls take
// with "." and ".." in it: C:\BBS or \\SERVER\SHARE\BBS; nullopt when the system cannot tell it.
std::optional<std::filesystem::path> final_path_of(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return std::nullopt;
    const bool whole = size < path.size();
    path.resize(size);
    if (whole) break;
  }
  constexpr std::wstring_view network = L"\\\\?\\UNC\\";
  constexpr std::wstring_view local = L"\\\\?\\";
  if (path.starts_with(network)) return L"\\\\" + path.substr(network.size());
  if (path.starts_with(local)) return path.substr(local.size());
  return path;
}

}  // namespace

// Without FILE_SHARE_DELETE, nobody renames or removes the directory while it is held, and so
// the final path taken here goes on leading to it. The handle has traverse access, as Windows
// holds a process's current directory: one with attribute access alone takes no part in sharing.
std::variant<Directory, SystemError> open_directory(const Location& location) {
  const std::filesystem::path path = path_of(location);
  const HANDLE handle = CreateFileW(path.c_str(), FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return error_at(path);
  Directory opened{owned(handle), {}, {}};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    return SystemError{static_cast<int>(GetLastError())};
  }
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return SystemError{ERROR_DIRECTORY};
  }
  opened.identity = {information.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                         information.nFileIndexLow};
  const auto final_path = final_path_of(handle);
  if (!final_path) return SystemError{static_cast<int>(GetLastError())};
  opened.path = *final_path;
  return opened;
}

std::size_t read_some(const FileHandle& file, char* into, std::size_t size,
                      std::string_view dos_name) {
  DWORD count = 0;
  const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(handle_of(file), into, asked, &count, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw file_error(SystemError{static_cast<int>(GetLastError())}, FileAccess::read, dos_name);
  }
  return count;
}

std::size_t read_some_at(const FileHandle& file, char* into, std::size_t size, std::uint64_t offset,
                         std::string_view dos_name) {
  // A read at an offset moves a handle's position on Windows; it is put back after.
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle_of(file), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    throw file_error(SystemError{static_cast<int>(GetLastError())}, FileAccess::read, dos_name);
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  const auto asked = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  const bool read = ReadFile(handle_of(file), into, asked, &count, &at) != 0;
  const DWORD error = GetLastError();
  SetFilePointerEx(handle_of(file), position, nullptr, FILE_BEGIN);
  if (!read && error != ERROR_HANDLE_EOF) {
    throw file_error(SystemError{static_cast<int>(error)}, FileAccess::read, dos_name);
  }
  return read ? count : 0;
}

namespace {

// Removes the entry at `path` so that its name is free at once. Windows keeps the name of a
// removed file until the last program that has it open closes it, so the file is first renamed
// to a name of its own in the same directory and removed under that one; a program that holds it
// open without letting it be removed makes this fail. False, with the error in GetLastError, when
// the entry stays.
bool remove_freeing_name(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += L".korvanix-gone-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount64());
  if (!MoveFileExW(path.c_str(), aside.c_str(), 0)) return false;
  if (DeleteFileW(aside.c_str())) return true;
  // A read-only file goes back to its name, with the error of its removal.
  const DWORD error = GetLastError();
  MoveFileExW(aside.c_str(), path.c_str(), 0);
  SetLastError(error);
  return false;
}

}  // namespace

FileHandle create_anew(const Location& location, std::string_view dos_name) {
  const std::filesystem::path path = path_of(location);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory there stays.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw file_error(SystemError{is_a_directory}, FileAccess::create, dos_name);
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && !remove_freeing_name(path)) {
    throw file_error(error_at(path), FileAccess::create, dos_name);
  }
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw file_error(error_at(path), FileAccess::create, dos_name);
  return owned(handle);
}

void write_all(const FileHandle& file, std::string_view bytes, std::string_view dos_name) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(handle_of(file), bytes.data(), size, &written, nullptr)) {
      throw file_error(SystemError{static_cast<int>(GetLastError())}, FileAccess::create, dos_name);
    }
    bytes.remove_prefix(written);
  }
}

void close_written(FileHandle& file, std::string_view dos_name) {
  const auto handle = reinterpret_cast<HANDLE>(file.release());
  if (!CloseHandle(handle)) {
    throw file_error(SystemError{static_cast<int>(GetLastError())}, FileAccess::create, dos_name);
  }
}

void rename_over(const Location& from_location, const Location& to_location,
                 std::string_view to_dos_name) {
  const std::filesystem::path from = path_of(from_location);
  const std::filesystem::path to = path_of(to_location);
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return;
    const SystemError error = error_at(to);
    const bool held_open = error.code == ERROR_SHARING_VIOLATION ||
                           error.code == ERROR_ACCESS_DENIED || error.code == ERROR_LOCK_VIOLATION;
    if (!held_open || attempt == rename_tries) throw file_error(error, FileAccess::create, to_dos_name);
    Sleep(rename_retry_milliseconds);
  }
}

std::optional<RegularFile> open_regular_file_itself(const Location& location) {
  const std::filesystem::path path = path_of(location);
  // Opening the reparse point opens a link itself, which then shows as one and is not read.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  RegularFile opened{owned(handle), 0};
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return std::nullopt;
  }
  opened.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  return opened;
}

// Windows files have no permission bits to keep.
void keep_permissions(const Location&, const FileHandle&, std::string_view) {}

Removal remove_entry(const Location& location, std::string_view dos_name) {
  const std::filesystem::path path = path_of(location);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && is_missing(GetLastError())) return Removal::absent;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw file_error(SystemError{is_a_directory}, FileAccess::remove, dos_name);
  }
  if (!remove_freeing_name(path)) throw file_error(error_at(path), FileAccess::remove, dos_name);
  return Removal::removed;
}

void remove_entry_quietly(const Location& location) noexcept {
  DeleteFileW(path_of(location).c_str());
}

bool entry_exists(const Location& location) {
  return GetFileAttributesW(path_of(location).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool entry_exists_as_spelled(const Location& location) {
  const std::filesystem::path path = path_of(location);
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return path.filename().native() == entry.cFileName;
}

bool is_absent(const Location& location) {
  const std::filesystem::path path = path_of(location);
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return is_missing(GetLastError()) && !has_overlong_part(path);
}

bool is_regular_file(const Location& location) {
  const std::filesystem::path path = path_of(location);
  const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK &&
                       GetFileInformationByHandle(handle, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  return regular;
}

bool list_directory(const Location& directory,
                    const std::function<void(std::string_view name)>& each) {
  WIN32_FIND_DATAW entry{};
  const std::filesystem::path pattern = path_of(directory) / L"*";
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  struct Closing {
    HANDLE search;
    ~Closing() { FindClose(search); }
  } closing{search};
  do {
    const std::string name = cp437_of(entry.cFileName);
    if (name != "." && name != "..") each(name);
  } while (FindNextFileW(search, &entry));
  return true;
}

std::filesystem::path path_of_name(std::string_view name) {
  std::wstring wide;
  wide.reserve(name.size());
  for (const char byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    // Below 0x80 code page 437 is ASCII; a control byte stays itself, which no name may hold.
    wide += static_cast<wchar_t>(code < 0x80 ? code : cp437_to_unicode(code));
  }
  return std::filesystem::path(wide);
}

std::string name_of_path(const std::filesystem::path& path) { return cp437_of(path.c_str()); }

std::optional<std::filesystem::path> unmapped_drive(char drive, bool from_root) {
  // A drive that the system does not have does not exist, as an unmapped drive on Linux.
  if ((GetLogicalDrives() & (1u << (drive - 'A'))) == 0) return std::nullopt;
  std::wstring name{static_cast<wchar_t>(drive), L':'};
  if (from_root) name += L'\\';
  return std::filesystem::path(name);
}

namespace {

// The lock file at `path` opened to write, never through a link, made empty where it is absent;
// INVALID_HANDLE_VALUE with the error in GetLastError when it cannot be opened.
HANDLE open_lock_file(const std::filesystem::path& path, DWORD sharing) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, sharing, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Whether an open lock file is an ordinary file: not a link, nor a device.
bool is_plain_file(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  constexpr DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & not_plain) == 0;
}

}  // namespace

// Here the lock is the file held open without sharing, so the file is checked, and made, with a
// handle that shares everything and is closed at once; try_lock opens it again without sharing.
LockFile::LockFile(const Location& location, std::string_view dos_name)
    : path_(location), dos_name_(dos_name) {
  const std::filesystem::path path = path_of(location);
  const HANDLE handle =
      open_lock_file(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (handle == INVALID_HANDLE_VALUE) {
    // Held by another holder, so it is there and a file.
    if (GetLastError() == ERROR_SHARING_VIOLATION) return;
    throw file_error(error_at(path), FileAccess::create, dos_name);
  }
  const bool plain = is_plain_file(handle);
  CloseHandle(handle);
  if (!plain) throw RunTimeError(error_name::path_file_access_error, std::string(dos_name));
}

LockFile::~LockFile() = default;

LockFileState look_at_lock_file(const Location& location, std::string_view dos_name) {
  const std::filesystem::path path = path_of(location);
  // Sharing everything, so that it stands in no holder's way; a holder keeps the file open
  // without sharing, which refuses this open.
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                  nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) return LockFileState::held;
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return LockFileState::absent;
    throw file_error(error_at(path), FileAccess::create, dos_name);
  }
  const bool plain = is_plain_file(handle);
  BY_HANDLE_FILE_INFORMATION information{};
  const bool read_only = GetFileInformationByHandle(handle, &information) &&
                         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  CloseHandle(handle);
  if (!plain) throw RunTimeError(error_name::path_file_access_error, std::string(dos_name));
  // Where LockFile's open for writing is refused.
  if (read_only) throw RunTimeError(error_name::permission_denied, std::string(dos_name));
  return LockFileState::free;
}

bool LockFile::try_lock() {
  const std::filesystem::path path = path_of(path_);
  const HANDLE handle = open_lock_file(path, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) return false;
    throw file_error(error_at(path), FileAccess::create, dos_name_);
  }
  file_ = owned(handle);
  if (!is_plain_file(handle)) {
    throw RunTimeError(error_name::path_file_access_error, dos_name_);
  }
  return true;
}

namespace {

HANDLE standard_handle(StandardStream stream) {
  switch (stream) {
    case StandardStream::input: return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::output: return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::error: return GetStdHandle(STD_ERROR_HANDLE);
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool is_terminal(StandardStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(standard_handle(stream), &mode) != 0;
}

void wait_for_key() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0;
  if (!GetConsoleMode(input, &saved)) return;
  SetConsoleMode(input, ENABLE_PROCESSED_INPUT);
  for (;;) {
    INPUT_RECORD event{};
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &event, 1, &count)) break;
    if (count == 1 && event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown) break;
  }
  SetConsoleMode(input, saved);
}

void reopen_closed_standard_streams() {
  for (const int stream : {0, 1, 2}) {
    if (_get_osfhandle(stream) == -1 || _get_osfhandle(stream) == -2) {
      const int null_device = _open("NUL", _O_RDWR | _O_BINARY);
      if (null_device < 0) throw RunTimeError(error_name::device_io_error, "NUL");
      if (null_device != stream) {
        _dup2(null_device, stream);
        _close(null_device);
      }
    }
  }
}

// Windows has no broken-pipe signal: a write to a pipe without a reader fails as an error.
void ignore_broken_pipe() {}

// Windows has no file size limit signal.
void ignore_file_size_limit() {}

namespace {

// The longest path that the wide file calls take.
TemporaryFileRegistry<32768> temporary_files;

std::atomic<RestoreOnTermination::Action> restore_action{nullptr};
static_assert(std::atomic<RestoreOnTermination::Action>::is_always_lock_free);

// Ctrl-C, Ctrl-Break, the window closed, a log-off or a shutdown: Windows runs this on a thread of
// its own; the default handler then ends the program.
BOOL WINAPI remove_restore_and_end(DWORD) {
  // The paths are whole: Windows reaches a held directory's files through its final path.
  temporary_files.for_each([](std::intptr_t, const wchar_t* path) { DeleteFileW(path); });
  if (const RestoreOnTermination::Action restore = restore_action.load()) restore();
  return FALSE;
}

}  // namespace

void remove_temporary_files_on_termination() { SetConsoleCtrlHandler(remove_restore_and_end, TRUE); }

RestoreOnTermination::RestoreOnTermination(Action restore) {
  Action none = nullptr;
  if (!restore_action.compare_exchange_strong(none, restore)) {
    throw std::logic_error("a second restore action for the console's endings");
  }
}

RestoreOnTermination::~RestoreOnTermination() { restore_action.store(nullptr); }

RegisteredTemporaryFile::RegisteredTemporaryFile(const Location& path)
    : slot_(temporary_files.add(0, path_of(path))) {}

RegisteredTemporaryFile::~RegisteredTemporaryFile() { temporary_files.remove(slot_); }

TerminalOutput::TerminalOutput() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(output, &mode)) return;
  if (SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    saved_mode_ = mode;
  }
}

TerminalOutput::~TerminalOutput() {
  if (saved_mode_) SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), *saved_mode_);
}

namespace {

bool write_whole(HANDLE output, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(output, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool write_console(HANDLE console, std::string_view utf8_text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(),
                                       static_cast<int>(utf8_text.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()),
                      text.data(), size);
  std::wstring_view rest = text;
  while (!rest.empty()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 16));
    if (!WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0) return false;
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view utf8_text) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (utf8_text.empty()) return true;
  DWORD mode = 0;
  return GetConsoleMode(output, &mode) ? write_console(output, utf8_text)
                                       : write_whole(output, utf8_text);
}

}  // namespace korvanix::platform
