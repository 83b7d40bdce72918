#include "convert/system.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>

namespace ohmvist {
namespace {

int DescriptorOf(Stream stream) {
  switch (stream) {
    case Stream::kInput:
      return STDIN_FILENO;
    case Stream::kOutput:
      return STDOUT_FILENO;
    case Stream::kError:
      break;
  }
  return STDERR_FILENO;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

char32_t LocaleDecimalSeparator(const GetEnvFn& getEnv) {
  // The decimal point is text in the character set of the LC_NUMERIC locale,
  // so that locale supplies the character type that decodes it too.
  const std::string name = LocaleNameFor("LC_NUMERIC", getEnv);
  const locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), locale_t{});
  if (numeric == locale_t{}) return U'.';
  char32_t separator = U'.';
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  const locale_t previous = uselocale(numeric);
  std::mbstate_t state{};
  wchar_t first = 0;
  const std::size_t length = std::mbrtowc(&first, point, std::strlen(point), &state);
  uselocale(previous);
  freelocale(numeric);
  // glibc's wchar_t holds the Unicode code point.
  if (length != 0 && length != static_cast<std::size_t>(-1) && length != static_cast<std::size_t>(-2)) {
    separator = static_cast<char32_t>(first);
  }
  return separator;
}

std::string_view SeparatorDefaultHelp(bool russian) {
  return russian ? "                                  (по умолчанию разделитель локали, LC_NUMERIC)\n"
                 : "                                  (default: the locale's, from LC_NUMERIC)\n";
}

bool HelpInRussian(const GetEnvFn& getEnv) { return MessagesInRussian(getEnv); }

namespace {

LineReader::ReadFn ReaderOfDescriptor(std::shared_ptr<const int> fd, std::string what) {
  return [fd = std::move(fd), what = std::move(what)](char* buffer, std::size_t capacity) -> std::size_t {
    for (;;) {
      const ssize_t got = read(*fd, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw IoError(what + ": " + std::strerror(errno));
    }
  };
}

}  // namespace

LineReader::ReadFn ReaderOf(Stream stream, std::string what) {
  return ReaderOfDescriptor(std::make_shared<const int>(DescriptorOf(stream)), std::move(what));
}

LineReader::ReadFn ReaderOfFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw IoError(path + ": " + std::strerror(errno));
  // Closed with the last copy of the reader.
  return ReaderOfDescriptor(std::shared_ptr<const int>(new int(fd),
                                                       [](const int* open) {
                                                         close(*open);
                                                         delete open;
                                                       }),
                            path);
}

OutputBuffer::WriteFn WriterOf(Stream stream, std::string what, bool) {
  return [fd = DescriptorOf(stream), what = std::move(what)](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t put = write(fd, bytes.data(), bytes.size());
      if (put >= 0) {
        bytes.remove_prefix(static_cast<std::size_t>(put));
      } else if (errno != EINTR) {
        throw IoError(what + ": " + std::strerror(errno));
      }
    }
  };
}

bool IsInteractive(Stream stream) { return isatty(DescriptorOf(stream)) == 1; }

}  // namespace ohmvist
