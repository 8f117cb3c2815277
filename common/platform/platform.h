#pragma once
// The system calls of the three programs, behind plain C++ types: no other file of common/,
// generator/ or viewer/ holds a system header. A call that fails throws the RunTimeError that
// file_error names for it, unless its comment says otherwise. platform_posix.cc implements it for
// Linux, platform_win32.cc for Windows.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/run_time_error.h"

namespace korvanix::platform {

// A failed system call's error in the system's own numbering; only file_error reads it.
struct SystemError {
  int code = 0;
};

// The run-time error for `error` on `dos_name`, named as the sysop expects it: "File not found"
// for a missing file that is read or removed, "Path not found" for one created in a missing
// directory, "Permission denied", "Disk full", "Path/File access error" for a name that cannot be
// a file of ours, otherwise "Device I/O error".
RunTimeError file_error(SystemError error, FileAccess access, std::string_view dos_name);

// What a name leads to once links are followed; `other` is a FIFO, a device or a socket.
enum class FileKind { regular, directory, other };

// Which file an open handle is, so that two names of one file are known as one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// An open file of the system's, closed when the handle goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t native) : native_(native) {}
  ~FileHandle() { reset(closed); }
  FileHandle(FileHandle&& other) noexcept : native_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool is_open() const { return native_ != closed; }
  std::intptr_t native() const { return native_; }
  std::intptr_t release() noexcept { return std::exchange(native_, closed); }

 private:
  static constexpr std::intptr_t closed = -1;
  // Closes the system's handle; each platform file has its own.
  static void close_native(std::intptr_t native) noexcept;
  void reset(std::intptr_t native) noexcept {
    if (is_open()) close_native(native_);
    native_ = native;
  }

  std::intptr_t native_ = closed;
};

// What open_to_read opened: its kind, identity and size (in bytes, for a regular file) when it
// was opened.
struct ReadableFile {
  FileHandle file;
  FileKind kind = FileKind::other;
  FileIdentity identity;
  std::uint64_t size = 0;
};

// A directory held open, through which the files in it are reached whatever later becomes of the
// names that led to it (a link repointed, the directory renamed and another put in its place).
// Linux reaches them relative to the handle (openat, renameat, unlinkat, fstatat, and a listing
// through its own open of the directory). Windows has no calls relative to a handle: there the
// handle, which shares no deletion, keeps the directory from being renamed or removed while it is
// open, and its files are reached through `path`, the directory's final path, every link
// resolved, as the handle gave it when it opened; empty on Linux.
struct Directory {
  FileHandle handle;
  FileIdentity identity;
  std::filesystem::path path;
};

// Where a file is for the calls below: `name`, one part or several, within `directory`, where an
// empty name is the directory itself; with no directory, `name` as it stands, from the working
// directory when it is relative. The process holds its working directory as it holds a Directory,
// so a rename or a link of that directory's name does not move a relative name either. A
// Location views its Directory, which outlives it.
struct Location {
  Location() = default;
  // A name as it stands; implicit, so that a path is taken wherever a Location is.
  template <class Name>
    requires std::constructible_from<std::filesystem::path, const Name&>
  Location(const Name& as_it_stands) : name(as_it_stands) {}
  Location(const Directory& in, std::filesystem::path name_within)
      : directory(&in), name(std::move(name_within)) {}

  const Directory* directory = nullptr;
  std::filesystem::path name;

  bool operator==(const Location&) const = default;
};

// The entry `part` within what `location` names.
inline Location operator/(const Location& location, const std::filesystem::path& part) {
  Location within = location;
  within.name /= part;
  return within;
}

// Opens the directory at `location`, following links, to hold it (Directory); it need not be
// listable. The system's error when it cannot be opened; a file there is a missing path.
std::variant<Directory, SystemError> open_directory(const Location& location);

// Opens `path` to read, following links, without waiting for anything (a FIFO's writer, a
// device), and tells what it opened; the system's error when it cannot be opened.
std::variant<ReadableFile, SystemError> open_to_read(const Location& path);

// Reads up to `size` bytes into `into`; 0 at the end of the file. A failure is reported as a read
// of `dos_name`.
std::size_t read_some(const FileHandle& file, char* into, std::size_t size,
                      std::string_view dos_name);

// As read_some, from `offset` in the file on, without moving the file's position.
std::size_t read_some_at(const FileHandle& file, char* into, std::size_t size, std::uint64_t offset,
                         std::string_view dos_name);

// Makes a new empty file at `path` to write: whatever entry is there is removed first (a file, a
// link itself and not its target, a FIFO), then the file is created exclusively and never through
// a link, with mode 0666 less the umask. A failure is reported as creating `dos_name`; a
// directory there stays and is "Path/File access error".
FileHandle create_anew(const Location& path, std::string_view dos_name);

// Writes all of `bytes`; a failure ("Disk full", ...) is reported as creating `dos_name`.
void write_all(const FileHandle& file, std::string_view bytes, std::string_view dos_name);

// Closes a written file, reporting an error that shows only now (a full disk on a network file
// system) as creating `dos_name`.
void close_written(FileHandle& file, std::string_view dos_name);

// Renames `from` over `to` in one step, so a reader sees the old file or the new one; an entry at
// `to` that is a link is itself replaced. A failure is reported as creating `to_dos_name`, and
// `from` stays.
void rename_over(const Location& from, const Location& to, std::string_view to_dos_name);

// The regular file at a name, open to read, and its size when it was opened.
struct RegularFile {
  FileHandle file;
  std::uint64_t size = 0;
};

// Opens the entry at `path` itself to read, never through a link and without waiting: nullopt
// when it is anything but a regular file (a link, a directory, a FIFO, a device) or nothing, or
// cannot be opened.
std::optional<RegularFile> open_regular_file_itself(const Location& path);

// Gives `replacement`, a file made anew to be renamed over the entry at `replaced`, the
// permission bits (0777) of the regular file there, so a chart that the sysop set to 0640 stays
// 0640. A link there is not followed and gives nothing, nor does an absent file: the new file
// keeps the mode it was made with. A failure is reported as creating `dos_name`. Windows files
// have no permission bits; there a read-only file at `replaced` refuses the rename instead.
void keep_permissions(const Location& replaced, const FileHandle& replacement,
                      std::string_view dos_name);

// Whether remove_entry found something to remove.
enum class Removal { removed, absent };

// Removes the entry at `path` (a link itself, not its target); `absent` when there is none. Any
// other failure is reported as removing `dos_name`.
Removal remove_entry(const Location& path, std::string_view dos_name);

// Removes the entry at `path` if it can, for a clean-up after an error: failures are ignored.
void remove_entry_quietly(const Location& path) noexcept;

// Whether an entry of any kind is at `path`, a dangling link included.
bool entry_exists(const Location& path);

// As entry_exists, counting only an entry whose name is spelt exactly as the last part of `path`:
// the same on Linux, where every lookup is exact; on Windows, whose lookups ignore letter case, an
// entry spelt otherwise does not count.
bool entry_exists_as_spelled(const Location& path);

// Whether `path` leads, after links, to a regular file.
bool is_regular_file(const Location& path);

// Whether nothing is at `path` after links: the entry, or a directory on its way, does not
// exist. False when something is there, or when the look-up fails otherwise (a directory that
// cannot be searched, a name too long).
bool is_absent(const Location& path);

// Calls `each` with the name of every entry of `directory` but "." and ".."; false, without a
// call, when the directory cannot be read.
bool list_directory(const Location& directory,
                    const std::function<void(std::string_view name)>& each);

// The path that the file system knows `name` by, a name or a part of one in code page 437: the
// bytes as they stand on Linux, their UTF-16 glyphs on Windows.
std::filesystem::path path_of_name(std::string_view name);

// The name of `path` in code page 437, as a report shows it: the inverse of path_of_name, the bytes
// as they stand on Linux, each glyph's byte ("?" for one the code page lacks) on Windows.
std::string name_of_path(const std::filesystem::path& path);

// The directory that a drive letter stands for when no KORVANIX_DRIVE_X maps it: on Windows the
// drive itself when the system has it, from its root when `from_root` and otherwise from its
// current directory there; nullopt on Linux, which has no drives.
std::optional<std::filesystem::path> unmapped_drive(char drive, bool from_root);

// A directory's lock file (KORVANIX.LCK), through which one holder at a time locks the directory.
// The lock is held while the object lives and dropped when its holder ends, however it ends; the
// file itself stays. On Linux it is an exclusive open-file-description write lock on the open
// file, which only a process that may open the file for writing can take; Windows keeps the file
// open without sharing instead.
class LockFile {
 public:
  // Opens the file at `path` for writing without following a link and without waiting for
  // anything (a FIFO's reader), creating it empty with mode 0660 less the umask where nothing is
  // there; it is never truncated, replaced or removed. A failure is reported as creating
  // `dos_name`, and a link, a directory or anything but a regular file at `path` is "Path/File
  // access error". Takes no lock yet.
  LockFile(const Location& path, std::string_view dos_name);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock without waiting: false while another holder has it, another open of the file
  // in this same process included. A lock that the file system refuses is reported as creating
  // `dos_name` ("Device I/O error").
  bool try_lock();

 private:
  Location path_;  // Windows opens the file anew to lock it
  std::string dos_name_;
  FileHandle file_;
};

// What one who does not lock a directory finds at its lock file: nothing yet (the first holder
// makes it), a lock file that nobody holds, or one that another holder holds now.
enum class LockFileState { absent, free, held };

// Looks at the lock file at `path`, an entry of a held Directory, as LockFile would open it, but
// without opening it for writing, making it or taking its lock, so that nobody who watches or
// holds it notices. Where LockFile would fail, the RunTimeError it would give, as creating
// `dos_name`: "Path/File access error" for a link, a directory or anything but a regular file,
// "Permission denied" for a file that the user may not write or a directory in which it may not
// be made.
LockFileState look_at_lock_file(const Location& path, std::string_view dos_name);

enum class StandardStream { input, output, error };

bool is_terminal(StandardStream stream);

// Waits for one key on standard input when it is a terminal, read without echo; the terminal's
// modes are restored after.
void wait_for_key();

// Where a sysop may read the error report (report_run_time_error): standard error when it is a
// terminal, and the key wait when standard input is one.
inline SysopTerminal sysop_terminal() {
  SysopTerminal terminal{is_terminal(StandardStream::error), {}};
  if (is_terminal(StandardStream::input)) terminal.wait_for_key = wait_for_key;
  return terminal;
}

// Opens the null device in place of any closed standard stream (0, 1, 2), so that no file the
// program opens later takes its number and receives its messages. "Device I/O error" when the
// null device cannot be opened. (On Windows the standard streams are binary from the start,
// before main: bytes as they stand, with no CR put before a line feed, as on Linux.)
void reopen_closed_standard_streams();

// A write to a pipe that nobody reads then fails as an error instead of ending the program.
void ignore_broken_pipe();

// A write over the file size limit (ulimit -f) then fails as on a full disk instead of ending
// the program.
void ignore_file_size_limit();

// From now on an interrupt, termination or hang-up signal removes every registered temporary
// file, then runs the restore action of the RestoreOnTermination that lives, if one does, and
// ends the program by that same signal. A signal that was ignored at the start stays ignored. On
// Windows the same comes of Ctrl-C, Ctrl-Break, the console window closed, a log-off or a
// shutdown, and the system's default handler then ends the program. This is the one handler of
// those endings: whatever else must be put back before the program ends is handed to it.
void remove_temporary_files_on_termination();

// While it lives, an ending handled by remove_temporary_files_on_termination runs `restore` once
// the temporary files are removed, so that what the program changed outside its files (a
// terminal's modes, a console's screen buffer) is put back before it ends. On Linux `restore`
// runs inside the signal handler and so makes only async-signal-safe calls; on Windows it runs on
// a thread that the system starts for the event, while the program's own may go on. One lives at
// a time: a second one throws std::logic_error.
class RestoreOnTermination {
 public:
  using Action = void (*)() noexcept;

  explicit RestoreOnTermination(Action restore);
  ~RestoreOnTermination();
  RestoreOnTermination(const RestoreOnTermination&) = delete;
  RestoreOnTermination& operator=(const RestoreOnTermination&) = delete;
};

// Registers the path of a temporary file for removal by a termination signal while the object
// lives; the object itself removes nothing. The registry holds its paths in space reserved at
// start-up, so a signal handler reads them without allocating. A path too long for any file
// system to open is not registered: creating it fails first.
class RegisteredTemporaryFile {
 public:
  explicit RegisteredTemporaryFile(const Location& path);
  ~RegisteredTemporaryFile();
  RegisteredTemporaryFile(const RegisteredTemporaryFile&) = delete;
  RegisteredTemporaryFile& operator=(const RegisteredTemporaryFile&) = delete;

 private:
  int slot_ = -1;
};

// While it lives, control sequences written to standard output (colours, clearing the screen)
// act on the terminal it shows on: a Windows console gets its VT processing switched on, and its
// mode back afterwards; a Linux terminal needs nothing. Flush what was written before it ends.
class TerminalOutput {
 public:
  TerminalOutput();
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Whether a console's mode was switched, to be switched back when the object goes.
  bool switched() const { return saved_mode_.has_value(); }

 private:
  std::optional<std::uint32_t> saved_mode_;
};

// Writes `utf8_text` to standard output whole, bypassing the C library's buffers: to a Windows
// console as its characters (in one call, so no character is cut in two), anywhere else as the
// bytes stand. False when not all of it could be written.
bool write_standard_output(std::string_view utf8_text);

}  // namespace korvanix::platform
