/*
 * Runs programs as forked children under the conditions a Launch sets and reports how they ended
 * and what they wrote. Process sends the output to temporary files, while TerminalSession gathers
 * it from a pseudo terminal as it is drawn. Both build their Vectors before the fork, and in the
 * child both finish in become_program, which does not return. In the parent pid_ stays positive
 * until wait() has reaped the child, and the destructors rely on that to kill and reap one left
 * running. The functions at the end compare and replace files without any child.
 */
#include "launch.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "text/ascii.h"

extern char** environ;

namespace korvanix::faults {

namespace {

// Root reads and writes past the permission bits through these; without them the bits hold.
constexpr int permission_overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Exact names are dropped whole, so TERM=vt100 goes but TERMINFO=/x stays; an entry without '=' is
// compared as a name in full.
bool inherited(std::string_view entry) {
  const std::string_view name = entry.substr(0, entry.find('='));
  return !equal_ignoring_case(name, "vantrel") && !name.starts_with("KORVANIX_DRIVE_") &&
         !equal_ignoring_case(name, "KORVANIX_BOARD_NAME") && name != "TERM";
}

// The argument and environment vectors, made before fork so the child only calls exec. The
// launch's own entries stand over the `defaults`.
struct Vectors {
  explicit Vectors(const Launch& launch, const std::vector<std::string>& defaults = {}) {
    program = launch.program.string();
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (inherited(*entry)) environment.emplace_back(*entry);
    }
    for (const auto* list : {&defaults, &launch.environment}) {
      for (const std::string& entry : *list) {
        // The name keeps its '=', so TERM=xterm replaces an earlier TERM entry but not TERMINFO.
        // Entries must therefore hold an '='. The defaults come first, so a launch entry of the
        // same name wins, and of two in one list the later does.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
        environment.push_back(entry);
      }
    }
    // Pointers are taken only once the list is complete, because a push_back that reallocates
    // would leave them dangling. A copied Vectors would still point into the strings of the first.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments = launch.arguments;
    argv = {program.data()};
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
  }
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::vector<char*> envp;
  std::vector<char*> argv;
};

// The child's side: everything but the outputs, then exec. Exit status 126 tells the test that
// the child could not be set up.
[[noreturn]] void become_program(const Launch& launch, Vectors& vectors) {
  // The directory changes before exec, so a relative program path is looked up from there. Exit
  // status 127, unlike 126, means that exec itself failed.
  if (::chdir(launch.directory.c_str()) != 0) ::_exit(126);
  if (launch.permissions == FilePermissions::enforced && ::geteuid() == 0) {
    for (const int capability : permission_overrides) {
      // Leaving the bounding set does not take a capability from the running child; it keeps root
      // from regaining it at execve.
      if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) ::_exit(126);
    }
  }
  // A write past the limit raises SIGXFSZ, which ends a program that neither handles nor ignores
  // it, and then shows as Ending::signal.
  if (launch.file_size_limit) {
    const rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  // As a shell leaves them: the default action for every signal, none blocked.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::signal(signal_number, SIG_DFL);
  }
  // Ignored signals and the blocked mask both survive execve, so without these resets the program
  // would inherit those of the test runner.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(vectors.program.c_str(), vectors.argv.data(), vectors.envp.data());
  ::_exit(127);
}

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How a child ended, as wait4 tells it.
struct ChildEnd {
  int status = 0;
  rusage usage{};
};

// Just one of exit_code and signal is set; the other keeps its default of -1 or 0.
Ending ending_of(const ChildEnd& end) {
  Ending ending;
  if (WIFEXITED(end.status)) ending.exit_code = WEXITSTATUS(end.status);
  if (WIFSIGNALED(end.status)) ending.signal = WTERMSIG(end.status);
  ending.peak_memory_kib = end.usage.ru_maxrss;
  return ending;
}

ChildEnd wait_for_child(pid_t pid) {
  ChildEnd end;
  while (::wait4(pid, &end.status, 0, &end.usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  return end;
}

// How the child ended, or nothing when it is still running at `deadline`.
std::optional<ChildEnd> wait_for_child_until(pid_t pid,
                                             std::chrono::steady_clock::time_point deadline) {
  // The pauses double from 50 microseconds to 1600 and then stay at 2000, so short runs are
  // noticed quickly and long ones cost little polling. The child is checked before the clock, so
  // one that has already ended is reported even when the deadline has passed.
  constexpr auto longest_pause = std::chrono::microseconds(2000);
  for (auto pause = std::chrono::microseconds(50);; pause = std::min(2 * pause, longest_pause)) {
    ChildEnd end;
    const pid_t ended = ::wait4(pid, &end.status, WNOHANG, &end.usage);
    if (ended == pid) return end;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("wait4 failed");
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(pause);
  }
}

std::filesystem::path output_file(std::string_view which) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("korvanix-faults-" + std::string(which) + "-XXXXXX"))
          .string();
  // mkstemp fills in the X's in place, so pattern becomes the real name. The file must exist from
  // here on, as the child opens it without O_CREAT.
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) throw std::runtime_error("mkstemp failed");
  ::close(descriptor);
  return pattern;
}

}  // namespace

bool can_enforce_permissions() {
  if (::geteuid() != 0) return true;
  // A drop from the bounding set cannot be undone, so it is tried in a child that is thrown away.
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int capability : permission_overrides) {
      if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) ::_exit(1);
    }
    ::_exit(0);
  }
  const int status = wait_for_child(child).status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Process::Process(const Launch& launch, Output output) {
  Vectors vectors(launch);
  if (output == Output::captured) {
    out_path_ = output_file("out");
    err_path_ = output_file("err");
  }
  const std::string out = output == Output::captured ? out_path_.string() : "/dev/null";
  const std::string err = output == Output::captured ? err_path_.string() : "/dev/null";
  // A pipe whose read end is closed before the program starts, so no write to it ever succeeds.
  int pipe_ends[2] = {-1, -1};
  // The read end is closed before the fork so that the child holds no copy that would count as a
  // reader. The captured output file stays empty in this case.
  if (launch.standard_output == StandardOutput::pipe_without_reader) {
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
    ::close(pipe_ends[0]);
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int in_descriptor = ::open("/dev/null", O_RDONLY);
    const int out_descriptor =
        pipe_ends[1] >= 0 ? pipe_ends[1] : ::open(out.c_str(), O_WRONLY | O_TRUNC);
    const int err_descriptor = ::open(err.c_str(), O_WRONLY | O_TRUNC);
    if (in_descriptor < 0 || out_descriptor < 0 || err_descriptor < 0) ::_exit(126);
    ::dup2(in_descriptor, STDIN_FILENO);
    ::dup2(out_descriptor, STDOUT_FILENO);
    ::dup2(err_descriptor, STDERR_FILENO);
    for (const int descriptor : {in_descriptor, out_descriptor, err_descriptor}) {
      if (descriptor > STDERR_FILENO) ::close(descriptor);
    }
    // Closed only after the dup2 calls, which would otherwise open these streams again.
    for (const int stream : launch.closed_streams) ::close(stream);
    become_program(launch, vectors);
  }
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
}

Process::~Process() {
  // Once wait() has reaped the child its number may belong to another process, so only a positive
  // pid_ is signalled.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait_for_child(pid_);
  }
  std::error_code ignored;
  if (!out_path_.empty()) std::filesystem::remove(out_path_, ignored);
  if (!err_path_.empty()) std::filesystem::remove(err_path_, ignored);
}

void Process::kill() { ::kill(pid_, SIGKILL); }

void Process::send(int signal_number) { ::kill(pid_, signal_number); }

Ending Process::wait(std::chrono::milliseconds limit) {
  std::optional<ChildEnd> end =
      wait_for_child_until(pid_, std::chrono::steady_clock::now() + limit);
  // Stays true even if the child ends by itself between the last poll and the kill; the exit code
  // is then its own.
  const bool timed_out = !end;
  if (timed_out) {
    ::kill(pid_, SIGKILL);
    end = wait_for_child(pid_);
  }
  Ending ending = ending_of(*end);
  ending.timed_out = timed_out;
  pid_ = -1;
  if (!out_path_.empty()) ending.out = read_whole(out_path_);
  if (!err_path_.empty()) ending.err = read_whole(err_path_);
  return ending;
}

Ending run(const Launch& launch, std::chrono::milliseconds limit) {
  // The temporary Process removes its output files only after wait() has copied their contents
  // into the Ending.
  return Process(launch, Process::Output::captured).wait(limit);
}

TerminalSession::TerminalSession(const Launch& launch) {
  Vectors vectors(launch, {"TERM=xterm"});
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // The child gets the terminal as its controlling terminal and as all three standard streams, so
  // a typed \x03 can reach it as SIGINT. The launch's closed_streams and standard_output are not
  // applied here.
  pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) become_program(launch, vectors);
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait_for_child(pid_);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

// Does at most one read of up to 4096 bytes, so callers loop. A timeout and an interrupted call
// both count as nothing, and the caller's own deadline decides whether to go on.
TerminalSession::Read TerminalSession::read_some(int timeout_milliseconds) {
  pollfd ready{terminal_, POLLIN, 0};
  const int count = ::poll(&ready, 1, timeout_milliseconds);
  if (count < 0) return errno == EINTR ? Read::nothing : Read::closed;
  if (count == 0) return Read::nothing;
  char chunk[4096];
  const ssize_t got = ::read(terminal_, chunk, sizeof chunk);
  if (got < 0 && errno == EINTR) return Read::nothing;
  if (got <= 0) return Read::closed;  // EIO once the program has closed its side
  drawn_.append(chunk, static_cast<std::size_t>(got));
  return Read::some;
}

bool TerminalSession::wait_for(std::string_view text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The search covers everything after the last match, so text split over two reads is still
    // found. Moving seen_ past the match, from 100 to 123 for a 23-byte prompt found at 100, makes
    // the next wait need a fresh drawing of it.
    if (const std::size_t at = drawn_.find(text, seen_); at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || read_some(static_cast<int>(left.count())) == Read::closed) return false;
  }
}

void TerminalSession::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = ::write(terminal_, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw std::runtime_error("cannot type to the terminal");
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

void TerminalSession::kill() { ::kill(pid_, SIGKILL); }

Ending TerminalSession::wait() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  ChildEnd end;
  for (;;) {
    // Reading goes on while waiting, since a program that fills the terminal's buffer would block
    // and never end.
    if (read_some(20) == Read::closed) {
      end = wait_for_child(pid_);
      break;
    }
    if (::wait4(pid_, &end.status, WNOHANG, &end.usage) == pid_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      end = wait_for_child(pid_);
      break;
    }
  }
  pid_ = -1;
  // Collects what the program drew just before its end and the loop had not yet read.
  while (read_some(0) == Read::some) {
  }
  Ending ending = ending_of(end);
  ending.out = drawn_;
  return ending;
}

Snapshot snapshot(const std::filesystem::path& root) {
  Snapshot entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    entries.emplace_back(name, entry.is_directory() ? "<directory>" : read_whole(entry.path()));
  }
  // Directory iteration has no fixed order, so sorting is what makes two snapshots comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

void replace_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  // The temporary name lies in the same directory, hence on the same file system, where rename
  // replaces the file in one step. The inner block closes the stream first, so buffered bytes are
  // written out before the rename.
  temporary += ".test-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace korvanix::faults
