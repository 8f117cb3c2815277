// korvaview FILE...: shows code page 437 ANSI files on a UTF-8 terminal as a caller sees them.

#include <iostream>
#include <string>
#include <vector>

#include "preview.h"
#include "run_time_error.h"

namespace {

constexpr int failure_exit_code = 1;
constexpr int usage_exit_code = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: korvaview FILE...\n";
    return usage_exit_code;
  }
  try {
    const std::vector<std::string> names(argv + 1, argv + argc);
    std::cout << korvanix::preview_files(names) << std::flush;
    if (std::cout) return 0;
    std::cerr << "korvaview: the preview could not be written to standard output\n";
    return failure_exit_code;
  } catch (const korvanix::RunTimeError& error) {
    std::cerr << "korvaview: " << error.name();
    if (!error.detail().empty()) std::cerr << " - " << error.detail();
    std::cerr << '\n';
    return failure_exit_code;
  } catch (const std::exception& error) {
    std::cerr << "korvaview: " << error.what() << '\n';
    return failure_exit_code;
  }
}
