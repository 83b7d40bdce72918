// The floor of bulk conversion: a program that reads standard input in large
// blocks, splits it into lines and writes one fixed answer of 9 bytes for
// each, converting nothing. What it costs is what any line-by-line converter
// pays for input and output alone; scripts/bench-convert times the converter
// beside it.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(STDOUT_FILENO, data, size);
    if (put < 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int main() {
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  constexpr char kAnswer[] = "123.4567\n";
  constexpr std::size_t kAnswerSize = sizeof kAnswer - 1;
  std::vector<char> in(kBlock);
  std::vector<char> out(std::size_t{1} << 17);
  std::size_t held = 0;  // bytes of an unfinished line at the front of `in`
  std::size_t used = 0;
  auto answer = [&] {
    if (used + kAnswerSize > out.size()) {
      if (!WriteAll(out.data(), used)) return false;
      used = 0;
    }
    std::memcpy(out.data() + used, kAnswer, kAnswerSize);
    used += kAnswerSize;
    return true;
  };
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, in.data() + held, in.size() - held);
    if (got < 0) return 1;
    const char* next = in.data();
    const char* end = in.data() + held + static_cast<std::size_t>(got);
    while (const void* newline = std::memchr(next, '\n', static_cast<std::size_t>(end - next))) {
      if (!answer()) return 1;
      next = static_cast<const char*>(newline) + 1;
    }
    held = static_cast<std::size_t>(end - next);
    if (got == 0) {
      if (held > 0 && !answer()) return 1;  // a last line without a line feed
      return WriteAll(out.data(), used) ? 0 : 1;
    }
    if (held == in.size()) return 1;  // a line longer than a block: not what this measures
    std::memmove(in.data(), next, held);
  }
}
