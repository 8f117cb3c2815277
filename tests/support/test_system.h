#pragma once
// What the tests need of the system, the same on Linux and on Windows: setting environment
// variables, and running a built program with its output captured.

#include <filesystem>
#include <string>
#include <vector>

namespace korvanix::testing {

// Whether the file system has what only Linux's has: symbolic links made at will, and names that
// differ only in letter case standing for different files. Tests of those skip themselves on
// Windows.
bool has_symbolic_links();
bool names_differ_in_case();

// Sets the environment variable `name` to `value`; removes it when `value` is null.
void set_environment(const std::string& name, const char* value);

// The entries ("NAME=value") of this process's environment.
std::vector<std::string> environment_entries();

struct ProgramOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (words without blanks or quotes) in `directory` with exactly the
// environment `environment`, standard input from the null device and both outputs captured
// through the files `out_file` and `err_file`. exit_code is -1 when the program could not be
// started or did not end by itself.
ProgramOutcome run_program(const std::filesystem::path& program,
                           const std::filesystem::path& directory,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& out_file,
                           const std::filesystem::path& err_file,
                           const std::vector<std::string>& arguments = {});

}  // namespace korvanix::testing
