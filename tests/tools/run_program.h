// Runs a built program the way a shell would, for end-to-end tests: chosen
// arguments, environment and standard input; standard output and standard
// error captured whole.
#pragma once

#include <string>
#include <vector>

namespace ohmvist::testing {

struct Invocation {
  std::vector<std::string> args;  // after the program name
  std::string input;              // standard input, passed through a file
  std::vector<std::string> env;   // NAME=value, each replacing NAME in an environment without locale variables
  std::string inputPath;          // when not empty, standard input is opened from here instead
  std::string outputPath;         // when not empty, standard output goes here and `out` stays empty
};

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string out;
  std::string err;
};

// The test's own environment less LANG, LANGUAGE, LOCPATH and every LC_*
// variable, so that every program starts in the C locale unless told otherwise.
Outcome RunProgram(const std::string& program, const Invocation& how);

// The command that starts a program of this build: the program itself, or in
// a cross build the emulator the tests run under, followed by the program (a
// program for another machine cannot be executed directly, even by a test that
// runs in the same emulator). Arguments go after it.
std::vector<std::string> CommandFor(const std::string& program);

// The lines of `text`, each without its '\n'; a text that does not end with
// '\n' has its last line counted too.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace ohmvist::testing
