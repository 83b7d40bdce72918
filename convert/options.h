// The converter's command line.
//
//   ohmvist-convert [-c NAME | --calibration=NAME] [-t | --to-temperature]
//                   [-r | --to-resistance] [-e | --equation]
//                   [-s CHAR | --decimal-separator=CHAR]
//                   [--help] [--version] [--] [VALUE...]
//   ohmvist-convert --fit FILE [-s CHAR | --decimal-separator=CHAR]
//   ohmvist-convert --check FILE [-c NAME] [-e] [own values] [--leads=OHMS |
//                   --cable=METRES:MM2[:DEGC]] (--class=NAME [--element=wire|film]
//                   | --tolerance=A+B)
//
// Read the GNU way: short options may be bundled (-rc53M, -rs,) and take their
// argument joined or as the next word; long options may be shortened to any
// unambiguous prefix and take theirs after "=" or as the next word; options
// and values may come in any order; "--" ends the options. A word that starts
// with "-" followed by a digit or the decimal separator is a value, so
// negative numbers need no "--". A lone "-" is a value too.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converter.h"
#include "text/sensor_check.h"

namespace ohmvist {

struct CommandLine {
  enum class Action { kConvert, kFit, kCheck, kHelp, kVersion, kUsageError };
  Action action = Action::kConvert;
  Settings settings;                // for kConvert
  std::vector<std::string> values;  // for kConvert, in order; none means standard input
  std::string fitFile;              // for kFit: the calibration points' file, "-" for standard input
  std::string checkFile;            // for kCheck: the points' file, "-" for standard input
  std::optional<Tolerance> tolerance;  // for kCheck: the class or the own tolerance
  std::string error;                // for kUsageError: one line, without the program name
};

// Reads `args` (the words after the program name, taken as UTF-8).
// `localeSeparator` is the separator when no -s is given; `language` is the
// one of the errors and of the messages of equation mode and --fit
// (Settings::language). The first --help or --version wins unless a
// malformed option comes before it. After the options it refuses both
// directions at once and an unknown calibration name (without -e its message
// lists the six tables; with -e it says what a sensor's name is made of),
// and checks a sensor's own values (text/sensor_input.h); --fit takes -s
// alone, no VALUE.
CommandLine ParseCommandLine(std::span<const std::string_view> args, char32_t localeSeparator,
                             Language language = Language::kEnglish);

// The --help text, in Russian or in English.
std::string HelpText(bool russian);

}  // namespace ohmvist
