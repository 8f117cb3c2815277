#include "run_time_error.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace korvanix {

RunTimeError::RunTimeError(std::string_view name, std::string detail)
    : std::runtime_error(std::string(name)), name_(name), detail_(std::move(detail)) {}

RunTimeError file_error(int error_number, FileAccess access, std::string_view dos_name) {
  std::string_view name = error_name::device_io_error;
  switch (error_number) {
    case ENOENT:
      name = access == FileAccess::read || access == FileAccess::remove
                 ? error_name::file_not_found
                 : error_name::path_not_found;
      break;
    case ENOTDIR:
      name = error_name::path_not_found;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      name = error_name::permission_denied;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      name = error_name::disk_full;
      break;
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      name = error_name::path_file_access_error;
      break;
    default:
      break;
  }
  return RunTimeError(name, std::string(dos_name));
}

void write_error_report(std::ostream& out, const RunTimeError& error, KeyWait key_wait) {
  out << error.name() << '\n';
  if (!error.detail().empty()) out << error.detail() << '\n';
  if (key_wait == KeyWait::yes) out << "Hit any key to return to system\n";
}

namespace {

void wait_for_one_key() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

int report_run_time_error(const RunTimeError& error) {
  std::cout.flush();
  const KeyWait key_wait = isatty(STDIN_FILENO) ? KeyWait::yes : KeyWait::no;
  write_error_report(std::cerr, error, key_wait);
  std::cerr.flush();
  if (key_wait == KeyWait::yes) wait_for_one_key();
  return run_time_error_exit_code;
}

int report_unexpected_error(const std::exception& error) {
  return report_run_time_error(RunTimeError(error_name::device_io_error, error.what()));
}

}  // namespace korvanix
