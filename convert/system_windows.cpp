#include "convert/system.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <memory>
#include <utility>

namespace ohmvist {
namespace {

HANDLE HandleOf(Stream stream) {
  switch (stream) {
    case Stream::kInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::kOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::kError:
      break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::string Utf8Of(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring WideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

// "WHAT: the system's text for `code`", without its closing full stop.
IoError ErrorOf(const std::string& what, DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length > 0 ? Utf8Of(text, static_cast<int>(length)) : "error " + std::to_string(code);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' ||
                             reason.back() == '.')) {
    reason.pop_back();
  }
  return IoError(what + ": " + reason);
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the next
// write completes.
std::size_t UnfinishedTail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) != 0x80) {
      const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return needed > back ? back : 0;
    }
  }
  return 0;
}

// Each "\n" as "\r\n"; one that has its '\r' already stays as it is.
std::string WithCrLf(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += c;
  }
  return text;
}

// ReadFile hands over the bytes as they are: no byte ends the input early
// and no carriage return is dropped.
LineReader::ReadFn ReaderOfHandle(std::shared_ptr<const HANDLE> handle, std::string what) {
  return [handle = std::move(handle), what = std::move(what)](char* buffer, std::size_t capacity) -> std::size_t {
    if (*handle == nullptr || *handle == INVALID_HANDLE_VALUE) return 0;
    DWORD got = 0;
    const DWORD asked = capacity > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(capacity);
    if (ReadFile(*handle, buffer, asked, &got, nullptr) == 0) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer has finished
      throw ErrorOf(what, error);
    }
    return got;
  };
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char*[]) {
  // argv holds the arguments in the ANSI code page, which cannot hold every
  // character; the wide command line can.
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (words == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8Of(words[i], lstrlenW(words[i])));
  LocalFree(words);
  return args;
}

char32_t LocaleDecimalSeparator(const GetEnvFn&) {
  wchar_t text[8] = {};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
  if (length < 2) return U'.';  // the length counts the closing null
  const auto first = static_cast<char32_t>(text[0]);
  if (first >= 0xD800 && first < 0xDC00) {
    const auto second = static_cast<char32_t>(text[1]);
    if (second < 0xDC00 || second >= 0xE000) return U'.';
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }
  if (first >= 0xDC00 && first < 0xE000) return U'.';
  return first;
}

// Windows users set the separator with the rest of their regional settings;
// the names are those of the Settings app in each language.
std::string_view SeparatorDefaultHelp(bool russian) {
  return russian ? "                                  (по умолчанию разделитель региональных\n"
                   "                                  параметров: Параметры > Время и язык > Регион)\n"
                 : "                                  (default: the one in the regional settings,\n"
                   "                                  Settings > Time & language > Region)\n";
}

bool HelpInRussian(const GetEnvFn&) { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN; }

LineReader::ReadFn ReaderOf(Stream stream, std::string what) {
  const HANDLE handle = HandleOf(stream);
  if (IsConsole(handle)) {
    // A console gives UTF-16 whatever its code page; Ctrl+Z at the start of
    // a line ends the input, as it does for every console program.
    return [handle, what = std::move(what), ended = false](char* buffer, std::size_t capacity) mutable {
      if (ended) return std::size_t{0};
      std::wstring wide(capacity / 3 > 4096 ? 4096 : (capacity / 3 > 0 ? capacity / 3 : 1), L'\0');
      DWORD got = 0;
      if (ReadConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &got, nullptr) == 0) {
        throw ErrorOf(what, GetLastError());
      }
      wide.resize(got);
      if (const std::size_t end = wide.find(L'\x1A'); end != std::wstring::npos) {
        wide.resize(end);
        ended = true;
      }
      const std::string utf8 = Utf8Of(wide.data(), static_cast<int>(wide.size()));
      utf8.copy(buffer, capacity);
      return utf8.size();
    };
  }
  return ReaderOfHandle(std::make_shared<const HANDLE>(handle), std::move(what));
}

LineReader::ReadFn ReaderOfFile(const std::string& path) {
  // Another program may be writing the file (a logger): reading it is still fine.
  const HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw ErrorOf(path, GetLastError());
  // Closed with the last copy of the reader.
  return ReaderOfHandle(std::shared_ptr<const HANDLE>(new HANDLE(file),
                                                      [](const HANDLE* open) {
                                                        CloseHandle(*open);
                                                        delete open;
                                                      }),
                        path);
}

OutputBuffer::WriteFn WriterOf(Stream stream, std::string what, bool keepLineEnds) {
  const HANDLE handle = HandleOf(stream);
  if (IsConsole(handle)) {
    // Through WriteConsoleW the console shows every character, whatever its
    // code page, which stays as the user set it.
    return [handle, what = std::move(what), pending = std::string()](std::string_view bytes) mutable {
      pending.append(bytes);
      const std::size_t tail = UnfinishedTail(pending);
      const std::wstring wide = WideOf(WithCrLf(std::string_view(pending).substr(0, pending.size() - tail)));
      pending.erase(0, pending.size() - tail);
      std::size_t done = 0;
      while (done < wide.size()) {
        DWORD put = 0;
        const DWORD size = static_cast<DWORD>(wide.size() - done > 16384 ? 16384 : wide.size() - done);
        if (WriteConsoleW(handle, wide.data() + done, size, &put, nullptr) == 0) {
          throw ErrorOf(what, GetLastError());
        }
        done += put;
      }
    };
  }
  return [handle, what = std::move(what), keepLineEnds](std::string_view bytes) {
    if (bytes.empty()) return;
    const std::string text = keepLineEnds ? std::string() : WithCrLf(bytes);
    std::string_view rest = keepLineEnds ? bytes : std::string_view(text);
    while (!rest.empty()) {
      DWORD put = 0;
      const DWORD size = rest.size() > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(rest.size());
      if (WriteFile(handle, rest.data(), size, &put, nullptr) == 0) throw ErrorOf(what, GetLastError());
      rest.remove_prefix(put);
    }
  };
}

bool IsInteractive(Stream stream) { return IsConsole(HandleOf(stream)); }

}  // namespace ohmvist
