#include "host_directory.h"

#include "ascii.h"
#include "dos_path.h"
#include "environment.h"
#include "run_time_error.h"
#include "text_file.h"

namespace korvanix {

namespace {

void write_helper_file(std::string_view line) {
  OutputFile file(resolve_dos_name(helper_batch_file_name), helper_batch_file_name);
  file.write_line(line);
  file.close();
}

// What the command interpreter leaves in the helper file after running its one line: the
// expanded value, the blank that stands before ">", and a line end.
void run_helper_batch_line() {
  const std::string value = environment_value("vantrel").value_or("");
  write_helper_file(value + " ");
}

std::string read_first_line(std::string_view dos_name) {
  TextLineReader reader(dos_name);
  std::string line;
  if (!reader.read_line(line)) {
    throw RunTimeError(error_name::input_past_end_of_file, std::string(dos_name));
  }
  return line;
}

}  // namespace

std::string normalise_host_directory(std::string_view first_line) {
  const std::string upper = to_upper_ascii(first_line);
  std::string directory(trim_leading_blanks(trim_trailing_blanks(upper)));
  if (directory.empty()) throw RunTimeError(error_name::vantrel_not_set);
  if (directory.back() != '\\') directory += '\\';
  return directory;
}

std::string find_host_directory() {
  write_helper_file(helper_batch_line);
  run_helper_batch_line();
  const std::string first_line = read_first_line("vntpath.bat");
  delete_file("vntpath.bat");
  return normalise_host_directory(first_line);
}

}  // namespace korvanix
