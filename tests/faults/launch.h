#pragma once
// Runs a built program as a cron job or a sysop's terminal would: in a directory of its own, with
// an environment of the test's choosing, optionally without root's power to pass over file
// permissions, with a limit on the size of the files it writes, with standard streams closed or
// standard output a pipe that nobody reads.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix::faults {

// `enforced` takes from the program, when it runs as root, the capabilities that let root read
// and write whatever the permission bits say, so a read-only directory is read-only to it too.
enum class FilePermissions { as_root_sees_them, enforced };

// Where standard output goes: the file a test reads back, or a pipe whose reader has gone, as in
// `korvanix | true`.
enum class StandardOutput { file, pipe_without_reader };

struct Launch {
  std::filesystem::path program;
  std::filesystem::path directory;
  // NAME=value entries. The inherited environment is kept without `vantrel` and
  // KORVANIX_BOARD_NAME (in any letter case) and KORVANIX_DRIVE_*; these entries come on top.
  std::vector<std::string> environment;
  FilePermissions permissions = FilePermissions::as_root_sees_them;
  std::optional<rlim_t> file_size_limit;
  // Standard streams (0, 1, 2) closed when the program starts.
  std::vector<int> closed_streams = {};
  StandardOutput standard_output = StandardOutput::file;
  // The words after the program's name.
  std::vector<std::string> arguments = {};
};

struct Ending {
  int exit_code = -1;  // -1 when a signal ended the program
  int signal = 0;
  bool timed_out = false;  // killed by the test for running past its time limit
  std::string out;
  std::string err;
  // The peak resident memory of the program, or of the forked test before its exec when that was
  // larger: a bound from above.
  long peak_memory_kib = 0;
};

// How long run() lets a program take: far more than any run of the tests' boards needs, so a
// program that waits forever (on a FIFO, say) fails its test instead of hanging it.
inline constexpr std::chrono::milliseconds default_time_limit{30000};

// Whether a program can be run with its file permissions enforced: true for an ordinary user,
// and for root when it may drop the capabilities that pass over them.
bool can_enforce_permissions();

// A started program; its outputs go to files that wait() reads back, or nowhere.
class Process {
 public:
  enum class Output { captured, discarded };
  Process(const Launch& launch, Output output);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  void kill();
  void send(int signal_number);
  // Waits for the end; past `limit` the program is killed and the ending marked timed_out.
  Ending wait(std::chrono::milliseconds limit = default_time_limit);

 private:
  pid_t pid_ = -1;
  std::filesystem::path out_path_;
  std::filesystem::path err_path_;
};

// Starts the program with standard input from /dev/null and waits for its end, at most `limit`.
Ending run(const Launch& launch, std::chrono::milliseconds limit = default_time_limit);

// A program on an 80x25 pseudo terminal of its own (TERM=xterm unless the launch sets TERM),
// driven by typed keys.
class TerminalSession {
 public:
  explicit TerminalSession(const Launch& launch);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads what the program draws until `text` shows among the bytes drawn since the last wait;
  // false when it does not within `limit` or the program ends first.
  bool wait_for(std::string_view text,
                std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  void type(std::string_view keys);
  pid_t pid() const { return pid_; }
  void kill();
  // Reads to the end of the drawing and waits for the program's end; `out` is everything drawn.
  Ending wait();

 private:
  enum class Read { some, nothing, closed };
  Read read_some(int timeout_milliseconds);

  pid_t pid_ = -1;
  int terminal_ = -1;
  std::string drawn_;
  std::size_t seen_ = 0;
};

// Every entry below `root` as "relative/name" -> its bytes ("<directory>" for a directory), so
// a test can compare a whole tree before and after a run.
using Snapshot = std::vector<std::pair<std::string, std::string>>;
Snapshot snapshot(const std::filesystem::path& root);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, as a reader must
// see a file replaced.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvanix::faults
