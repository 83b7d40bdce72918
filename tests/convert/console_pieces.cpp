// Writes a long Russian text to standard output twice through the
// converter's own writer: first whole, then a few bytes at a time, so that
// most of its letters are split between two writes. In a console both copies
// must look the same (tests/convert/windows-console).
#include <algorithm>
#include <string>

#include "convert/system.h"

int main() {
  std::string text;
  for (int line = 1; line <= 40; ++line) {
    text += "Строка " + std::to_string(line) +
            ": съешь же ещё этих мягких французских булок, да выпей чаю — «Ё», 20 °С\n";
  }
  const ohmvist::OutputBuffer::WriteFn write = ohmvist::WriterOf(ohmvist::Stream::kOutput, "write error");
  write(text);
  write("--\n");
  std::size_t piece = 1;
  for (std::size_t at = 0; at < text.size(); at += piece, piece = piece % 5 + 1) {
    write(std::string_view(text).substr(at, std::min(piece, text.size() - at)));
  }
  return 0;
}
