// A platinum sensor's R0, A, B and C fitted to its calibration points
// (core/platinum_fit.h), written as the converter's options that convert
// with them: what ohmvist-convert --fit prints and the fit window shows.
//
// The points hold one point a line: the temperature in degC and the
// resistance in ohms, separated by blanks or tabs or a semicolon (a
// spreadsheet's "-20;92,1603"; not where the semicolon is the decimal
// separator), each read like a value (the separator in effect, an exponent
// allowed) and taken exactly as written. A UTF-8 byte-order mark at the
// start is skipped, a trailing carriage return dropped; blank lines and lines
// whose first character that is no blank is '#' are skipped. Each number must lie
// in a sensor's range (temperatures from -273.15 to 1000 degC, resistances
// above 0 and up to 1000000 ohms) with at most 50 decimals, which keeps the
// exact arithmetic small; temperatures must not repeat, and there are at
// most kFitPointsAtMost points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/line_reader.h"
#include "text/sensor_input.h"

namespace ohmvist {

inline constexpr int kFitDecimalsAtMost = 50;
// The most points a fit takes: far more than any calibration has, and few
// enough that a fit with every number at its longest takes well under a
// second, so that a window given a whole log file answers at once.
inline constexpr std::size_t kFitPointsAtMost = 10000;
// How long a line of points may be, and how much of a text is read at a
// time, when the points come as one text.
inline constexpr std::size_t kFitLineLength = std::size_t{1} << 20;
inline constexpr std::size_t kFitReadBlock = std::size_t{1} << 16;

struct FitOutcome {
  bool fitted = false;
  // When fitted, everything for standard output:
  //   --r0 R0 --cvd-a A --cvd-b B --cvd-c C
  // (no --cvd-c when no point lies below 0 degC), R0 with 12 significant
  // digits in plain notation (100.000000000), the others with 12 in
  // exponent notation (3.90830000000e-03); then one line a point, tab
  // separated: the temperature and the resistance as written, the fitted
  // curve's resistance there (12 significant digits, plain), and the
  // residual (written minus fitted) over the curve's slope there, in
  // millikelvin with three decimals. Every number is the exact value rounded
  // once, halves away from zero, with `decimalSeparator`.
  std::string output;
  // Otherwise what is wrong, one line in the language asked, and the line
  // it is wrong in (counted from 1), or 0 for the points as a whole (too few
  // of them, or no curve of a sensor through them).
  std::uint64_t line = 0;
  std::string fault;
};

// One line of points split: skipped (blank, or a comment), or the texts of
// its two numbers, or what is wrong with it (not two numbers). A trailing
// carriage return is dropped.
struct PointFields {
  bool skip = false;
  std::string_view celsius;
  std::string_view ohms;
  std::string fault;
};
PointFields SplitPointLine(std::string_view text, char32_t decimalSeparator, Language language);

// Reads every line `lines` gives.
FitOutcome FitPoints(LineReader& lines, char32_t decimalSeparator, Language language);

// The same for a whole text (a window's field).
FitOutcome FitPointsText(std::string_view text, char32_t decimalSeparator, Language language);

// A refusal as the converter writes it, "NAME:LINE: fault" or "NAME: fault",
// without the program's name; `name` names the input.
std::string FitFileMessage(const FitOutcome& outcome, std::string_view name);

// A refusal as a window shows it: "Line N: fault" ("Строка N: …"), or the
// fault alone for the points as a whole.
std::string FitWindowMessage(const FitOutcome& outcome, Language language);

}  // namespace ohmvist
