// What the converter takes from the operating system: its arguments, the
// user's decimal separator and interface language, and the standard streams.
// One implementation per system (system_posix.cpp, system_windows.cpp); the
// rest of the converter knows nothing of which one it runs on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_reader.h"
#include "convert/output_buffer.h"
#include "text/command_line.h"

namespace ohmvist {

// The words after the program name, as UTF-8. On POSIX systems argv as it
// comes; on Windows the wide command line, whatever the code page.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// The user's decimal separator, one character: on POSIX systems that of the
// LC_NUMERIC locale the environment names (LC_ALL, LC_NUMERIC, LANG), decoded
// from that locale's character set, leaving the program's own locale
// untouched; on Windows that of the regional settings. A full stop when it
// cannot be had.
char32_t LocaleDecimalSeparator(const GetEnvFn& getEnv);

// The lines of --help, below -s, that say where the default decimal
// separator comes from: the LC_NUMERIC locale on POSIX systems, the regional
// settings on Windows. Indented as the option descriptions are, each line
// ending in "\n".
std::string_view SeparatorDefaultHelp(bool russian);

// Whether --help is to be in Russian: the gettext way on POSIX systems
// (MessagesInRussian), the user's interface language on Windows.
bool HelpInRussian(const GetEnvFn& getEnv);

// A failed read or write; what() is "WHAT: reason".
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Stream { kInput, kOutput, kError };

// Reads `stream` (kInput) as bytes, none taken as end of file; throws IoError
// naming `what` on failure.
LineReader::ReadFn ReaderOf(Stream stream, std::string what);

// Reads the file at `path` (UTF-8) as bytes, opened at once; throws IoError
// naming the path when it cannot be opened or read.
LineReader::ReadFn ReaderOfFile(const std::string& path);

// Writes all bytes to `stream`, text with "\n" line ends in UTF-8; throws
// IoError naming `what` on failure. Windows gets "\r\n" line ends, and a
// console gets the text as UTF-16 whatever its code page. With
// `keepLineEnds` the bytes' own line ends go out as they are, "\n" or
// "\r\n" (records written back as they came); a console still shows each
// "\n" as the end of a line.
OutputBuffer::WriteFn WriterOf(Stream stream, std::string what, bool keepLineEnds = false);

// Whether a person reads `stream` as it comes (a terminal or a console).
bool IsInteractive(Stream stream);

}  // namespace ohmvist
