// ohmvist-convert --fit FILE: a platinum sensor's R0, A, B and C fitted to
// its calibration points (core/platinum_fit.h), printed as the options that
// convert with them.
//
// The file holds one point a line: the temperature in degC and the
// resistance in ohms, separated by blanks or tabs, each read like a value
// (the separator in effect, an exponent allowed) and taken exactly as
// written. A trailing carriage return is dropped; blank lines and lines whose
// first character that is no blank is '#' are skipped. Each number must lie
// in a sensor's range (temperatures from -273.15 to 1000 degC, resistances
// above 0 and up to 1000000 ohms) with at most 50 decimals, which keeps the
// exact arithmetic small; temperatures must not repeat.
#pragma once

#include <string>
#include <string_view>

#include "convert/line_reader.h"

namespace ohmvist {

inline constexpr int kFitDecimalsAtMost = 50;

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
  // Otherwise one line, without the program's name and without a line end:
  // "NAME:LINE: what" for a fault in one line, "NAME: what" for the points
  // as a whole (too few of them, or no curve of a sensor through them).
  std::string message;
};

// Reads every line `lines` gives; `name` names the input in messages.
FitOutcome FitFile(LineReader& lines, std::string_view name, char32_t decimalSeparator);

}  // namespace ohmvist
