// libFuzzer target: a calibration file as --fit reads it, in process.
//
// Input: one byte of settings, then the file.
//   byte 0: the separator (comma, full stop, U+066B) and seeds the sizes of the reads
// Invariants:
//  - there is either output or one message, never both;
//  - a message is one line "NAME: ..." or "NAME:N: ..." with N a line of the file;
//  - output is the options line, then one line a point: the point's two fields
//    as written, the fitted resistance and a residual with three decimals;
//  - the options line holds R0 > 0, A and B, and C exactly when a temperature
//    lies below 0, each with 12 significant digits and each read back by
//    ParseNumber with the separator;
//  - the same points in the reverse order give the same options line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/fit_points.h"
#include "text/line_reader.h"
#include "fuzz/text_invariants.h"
#include "text/number_text.h"

namespace {

using namespace ohmvist;

using fuzz::Fail;
using fuzz::Split;

// A line's fields: blanks, tabs and semicolons separate them (none of the
// separators tried here is a semicolon).
std::vector<std::string_view> Fields(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t start = line.find_first_not_of(" \t;", at);
    if (start == std::string_view::npos) return fields;
    const std::size_t end = std::min(line.find_first_of(" \t;", start), line.size());
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
}

FitOutcome Fit(std::string_view file, char32_t separator, std::uint32_t seed) {
  std::size_t at = 0;
  LineReader reader(
      [&](char* buffer, std::size_t capacity) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t n = std::min({std::size_t{1} + (seed >> 16) % 97, capacity, file.size() - at});
        std::copy_n(file.data() + at, n, buffer);
        at += n;
        return n;
      },
      4096, 64);
  return FitPoints(reader, separator, seed % 2 == 0 ? Language::kEnglish : Language::kRussian);
}

// The digits before any exponent, less the leading zeros of a number that is
// not zero ("0.00000000000e+00" has 12).
std::size_t SignificantDigits(std::string_view number) {
  number = number.substr(0, number.find('e'));
  std::size_t digits = 0;
  std::size_t leadingZeros = 0;
  bool leading = true;
  for (const char c : number) {
    if (c < '0' || c > '9') continue;
    ++digits;
    leading = leading && c == '0';
    if (leading) ++leadingZeros;
  }
  return leadingZeros == digits ? digits : digits - leadingZeros;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char32_t separators[] = {U',', U'.', U'\u066B'};
  const char32_t separator = separators[data[0] % 3];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const FitOutcome outcome = Fit(file, separator, data[0]);
  const std::string message = outcome.fitted ? std::string() : FitFileMessage(outcome, "points");

  std::vector<std::string_view> lines = Split(file, '\n');
  if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].remove_prefix(3);  // a byte-order mark
  if (!outcome.fitted) {
    if (!outcome.output.empty()) Fail("output beside a message", outcome.output);
    const std::string_view m = message;
    if (m.find_first_of("\r\n") != std::string_view::npos) Fail("message of more than one line", m);
    if (!m.starts_with("points:")) Fail("message without the file's name", m);
    std::string_view rest = m.substr(7);
    if (!rest.starts_with(' ')) {
      std::size_t line = 0;
      std::size_t i = 0;
      for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        line = line * 10 + static_cast<std::size_t>(rest[i] - '0');
      }
      if (i == 0 || !rest.substr(i).starts_with(": ") || line == 0 || line > lines.size()) {
        Fail("message without a line of the file", m);
      }
    }
    return 0;
  }
  if (!outcome.fault.empty()) Fail("message beside output", outcome.fault);

  // The points, as the fit is to read them.
  std::vector<std::vector<std::string_view>> points;
  bool below = false;
  for (const std::string_view line : lines) {
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields[0].starts_with('#')) continue;
    if (fields.size() != 2) Fail("a line of other than two fields fitted", line);
    const auto celsius = ParseNumber(fields[0], separator);
    if (!celsius) Fail("a temperature that does not read fitted", line);
    below = below || *celsius < Extended();
    points.push_back(fields);
  }

  const std::string separatorText = EncodeUtf8(separator);
  const std::vector<std::string_view> out = Split(outcome.output, '\n');
  if (!outcome.output.ends_with('\n') || out.size() != points.size() + 1) Fail("not one line a point", outcome.output);
  const std::vector<std::string_view> options = Split(out[0], ' ');
  const std::vector<std::string_view> names = {"--r0", "--cvd-a", "--cvd-b", "--cvd-c"};
  if (options.size() != (below ? 8u : 6u)) Fail("options line of the wrong length", out[0]);
  for (std::size_t i = 0; i < options.size(); i += 2) {
    if (options[i] != names[i / 2]) Fail("options out of order", out[0]);
    const auto value = ParseNumber(options[i + 1], separator);
    if (!value || SignificantDigits(options[i + 1]) != 12) Fail("a coefficient that does not read back", out[0]);
    if (i == 0 && !(*value > Extended())) Fail("R0 not above 0", out[0]);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::vector<std::string_view> columns = Split(out[k + 1], '\t');
    if (columns.size() != 4 || columns[0] != points[k][0] || columns[1] != points[k][1]) {
      Fail("a point's line differs from the point", out[k + 1]);
    }
    const std::size_t point = columns[3].find(separatorText);
    if (!ParseNumber(columns[2], separator) || !ParseNumber(columns[3], separator) ||
        point == std::string_view::npos || columns[3].size() - point - separatorText.size() != 3) {
      Fail("a fitted resistance or residual that does not read", out[k + 1]);
    }
  }

  // The least-squares solution does not depend on the order of the points.
  std::string reversed;
  for (std::size_t k = points.size(); k-- > 0;) {
    reversed.append(points[k][0]).append(" ").append(points[k][1]).append("\n");
  }
  const FitOutcome again = Fit(reversed, separator, 7);
  if (!again.fitted || again.output.substr(0, again.output.find('\n')) != out[0]) {
    Fail("the reverse order fits otherwise", again.fitted ? again.output : FitFileMessage(again, "points"));
  }
  return 0;
}
