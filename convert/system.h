// What the converter takes from the operating system: the locale's decimal
// separator, and reading and writing file descriptors.
#pragma once

#include <stdexcept>
#include <string>

#include "convert/line_reader.h"
#include "convert/output_buffer.h"
#include "ui/command_line.h"

namespace ohmvist {

// The first character of the decimal point of the LC_NUMERIC locale the
// environment names (LC_ALL, LC_NUMERIC, LANG), decoded from that locale's
// character set; a full stop when that locale cannot be loaded or its decimal
// point does not decode. Leaves the program's own locale untouched.
char32_t LocaleDecimalSeparator(const GetEnvFn& getEnv);

// A failed read or write; what() is "WHAT: reason".
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads from `fd`, retrying after signals; throws IoError naming `what` on failure.
LineReader::ReadFn ReaderOf(int fd, std::string what);

// Writes all bytes to `fd`, retrying after signals and short writes; throws
// IoError naming `what` on failure.
OutputBuffer::WriteFn WriterOf(int fd, std::string what);

}  // namespace ohmvist
