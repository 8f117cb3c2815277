#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "test_system.h"

namespace korvanix::testing {

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct OwnedHandle {
  HANDLE value;
  ~OwnedHandle() {
    if (value != INVALID_HANDLE_VALUE && value != nullptr) CloseHandle(value);
  }
};

}  // namespace

bool has_symbolic_links() { return false; }
bool names_differ_in_case() { return false; }

void set_environment(const std::string& name, const char* value) {
  // An empty value removes the variable, from the C library's copy and the process's.
  _putenv_s(name.c_str(), value ? value : "");
  SetEnvironmentVariableA(name.c_str(), value);
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  wchar_t* const block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    entries.push_back(narrow(entry));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

ProgramOutcome run_program(const std::filesystem::path& program,
                           const std::filesystem::path& directory,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& out_file,
                           const std::filesystem::path& err_file,
                           const std::vector<std::string>& arguments) {
  std::wstring block;
  for (const std::string& entry : environment) block += wide(entry) + L'\0';
  block += L'\0';
  std::wstring command_line = L"\"" + program.wstring() + L"\"";
  for (const std::string& word : arguments) command_line += L" " + wide(word);
  const OwnedHandle in{inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING)};
  const OwnedHandle out{inheritable(out_file, GENERIC_WRITE, CREATE_ALWAYS)};
  const OwnedHandle err{inheritable(err_file, GENERIC_WRITE, CREATE_ALWAYS)};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.value;
  startup.hStdOutput = out.value;
  startup.hStdError = err.value;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), directory.c_str(), &startup,
                      &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  return {static_cast<int>(exit_code), contents(out_file), contents(err_file)};
}

}  // namespace korvanix::testing
