// RunProgram on Windows: CreateProcessW with a command line quoted the way
// the C runtime splits it, an environment block of its own and the standard
// streams on files in a scratch folder.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "tests/tools/run_program.h"

namespace ohmvist::testing {
namespace {

namespace fs = std::filesystem;

// Two passes: the first call yields the length in UTF-16 units, the second fills a string of that
// size. Empty input returns early, as a zero length makes the call fail.
std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

// LANG and LANGUAGE are matched with their '=', so longer names that start the same survive; every
// name beginning LC_ is dropped.
bool IsLocaleVariable(std::wstring_view entry) {
  return entry.starts_with(L"LC_") || entry.starts_with(L"LANG=") || entry.starts_with(L"LANGUAGE=") ||
         entry.starts_with(L"LOCPATH=");
}

// One argument as CommandLineToArgvW and the C runtime read it back:
// backslashes are literal unless a quotation mark follows them.
std::wstring Quoted(const std::wstring& arg) {
  // Plain arguments go bare; an empty one still gets quotes, or it would vanish from the command
  // line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes wait for the next character: before a quotation mark each is doubled and one
    // more escapes the mark (a\"b becomes a\\\"b); otherwise they stay single.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// Read in binary, so CR LF comes back as written; a file that cannot be opened reads as empty.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inheritable, so CreateProcessW can hand it to the program as a standard stream; writing
// truncates or creates the file, reading needs it to exist, and failure throws.
HANDLE Open(const fs::path& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE handle =
      forWriting ? CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr)
                 : CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return handle;
}

class ScratchFolder {
 public:
  // The process id plus a counter kept across calls gives each call its own folder, cleared of
  // leftovers first.
  ScratchFolder() {
    static unsigned serial = 0;
    path_ = fs::temp_directory_path() /
            ("ohmvist-run-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::vector<std::string> CommandFor(const std::string& program) { return {program}; }

Outcome RunProgram(const std::string& program, const Invocation& how) {
  ScratchFolder scratch;
  // Without inputPath the text of `input` becomes a file here; with it, `input` is unused.
  const fs::path input = how.inputPath.empty() ? scratch.path() / "in" : fs::path(Wide(how.inputPath));
  if (how.inputPath.empty()) std::ofstream(input, std::ios::binary) << how.input;
  const fs::path output = how.outputPath.empty() ? scratch.path() / "out" : fs::path(Wide(how.outputPath));
  const fs::path errors = scratch.path() / "err";

  std::wstring path = Wide(program);
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
  std::wstring commandLine = Quoted(path);
  for (const std::string& arg : how.args) commandLine += L" " + Quoted(Wide(arg));

  std::vector<std::wstring> added;
  for (const std::string& entry : how.env) added.push_back(Wide(entry));
  auto overridden = [&added](std::wstring_view entry) {
    for (const std::wstring& name : added) {
      // Compared through the '=', so NAME=x replaces NAME but not NAMES.
      const std::size_t length = name.find(L'=') + 1;
      if (entry.substr(0, length) == std::wstring_view(name).substr(0, length)) return true;
    }
    return false;
  };
  std::wstring block;
  wchar_t* const strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += lstrlenW(entry) + 1) {
    if (!IsLocaleVariable(entry) && !overridden(entry)) block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(strings);
  // Given entries follow the inherited ones kept, and a second NUL ends the block; DISPLAY= thus
  // sets an empty value.
  for (const std::wstring& entry : added) block.append(entry).push_back(L'\0');
  block.push_back(L'\0');

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Open(input, false);
  startup.hStdOutput = Open(output, true);
  startup.hStdError = Open(errors, true);
  PROCESS_INFORMATION process{};
  // Handle inheritance must be on for the streams to reach the program; CREATE_UNICODE_ENVIRONMENT
  // matches the wchar_t block.
  const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr,
                                      &startup, &process);
  // The parent's copies close at once, started or not, leaving the child the only open ones.
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (started == 0) throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  // Windows reports no signals, so status is the exit code itself.
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  Outcome outcome;
  outcome.status = static_cast<int>(status);
  if (how.outputPath.empty()) outcome.out = ReadAll(output);
  outcome.err = ReadAll(errors);
  return outcome;
}

}  // namespace ohmvist::testing
