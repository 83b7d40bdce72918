// libFuzzer target: standard input as the converter reads it, in process. The
// bytes go through a LineReader in reads of varying sizes and every line
// through a Converter that writes into strings.
//
// Input: four bytes of settings, then the input itself.
//   byte 0: the longest line read (1 to 64 bytes)
//   byte 1: the reader's block size (1 to 64 bytes)
//   byte 2: seeds the sizes of the reads (1 to 97 bytes each)
//   byte 3: the direction, the separator (comma, full stop, U+066B) and the calibration
// Invariants:
//  - the reader gives exactly the lines a split at '\n' gives, with every line
//    longer than the limit marked too long instead, and reads no more than the
//    limit plus the block at once;
//  - the converter writes one output line per input line, each empty or in the
//    "0.0000" pattern;
//  - each message is one line "ohmvist-convert: N: ..." with N rising, and a
//    line has a message exactly when its output is empty and it is not blank.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converter.h"
#include "ui/line_reader.h"
#include "convert/output_buffer.h"
#include "core/calibration_tables.h"
#include "ui/number_text.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, std::size_t line, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\nline %zu: \"%.*s\"\n", what, line, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InPattern(std::string_view s, std::string_view separator) {
  if (s.starts_with('-')) s.remove_prefix(1);
  const std::size_t point = s.find(separator);
  if (point == 0 || point == std::string_view::npos || s.size() - point - separator.size() != 4) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((i < point || i >= point + separator.size()) && !IsDigit(s[i])) return false;
  }
  return true;
}

bool IsBlank(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t maxLength = 1 + data[0] % 64;
  const std::size_t blockSize = 1 + data[1] % 64;
  std::uint32_t readSeed = data[2];
  const char32_t separators[] = {U',', U'.', U'\u066B'};
  Settings settings;
  settings.direction = data[3] & 1 ? Direction::kToResistance : Direction::kToTemperature;
  settings.decimalSeparator = separators[(data[3] >> 1) % 3];
  settings.calibration = Calibrations[(data[3] >> 3) % Calibrations.size()].name;
  const std::string_view input(reinterpret_cast<const char*>(data) + 4, size - 4);

  std::size_t at = 0;
  LineReader reader(
      [&](char* buffer, std::size_t capacity) {
        if (capacity > maxLength + blockSize) Fail("a read asks for more than the bound", 0, "");
        readSeed = readSeed * 1103515245u + 12345u;
        std::size_t n = 1 + (readSeed >> 16) % 97;
        n = std::min({n, capacity, input.size() - at});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      maxLength, blockSize);

  BuildTemperatureGrids();
  std::string out, err;
  OutputBuffer outBuffer([&](std::string_view b) { out += b; }, 32, false);
  OutputBuffer errBuffer([&](std::string_view b) { err += b; }, 32, true);
  Converter converter(settings, outBuffer, errBuffer);

  const std::vector<std::string_view> expected = SplitLines(input);
  std::size_t count = 0;
  while (const auto line = reader.Next()) {
    if (count == expected.size()) Fail("more lines than the input holds", count + 1, line->text);
    const std::string_view want = expected[count];
    ++count;
    if (line->tooLong != (want.size() > maxLength)) Fail("wrong too-long mark", count, want);
    if (!line->tooLong && line->text != want) Fail("line differs from the input", count, line->text);
    if (line->tooLong) {
      converter.ReportUnreadable(count);
    } else {
      converter.Convert(line->text, count);
    }
  }
  if (count != expected.size()) Fail("fewer lines than the input holds", count, "");
  outBuffer.Flush();

  // Which lines brought messages, from standard error alone.
  std::set<std::size_t> withMessage;
  std::size_t previous = 0;
  const std::string prefix = std::string(kConverterName) + ": ";
  for (std::string_view message : SplitLines(err)) {
    if (!message.starts_with(prefix)) Fail("message without the program name", previous, message);
    message.remove_prefix(prefix.size());
    std::size_t number = 0;
    std::size_t i = 0;
    for (; i < message.size() && IsDigit(message[i]); ++i) number = number * 10 + static_cast<std::size_t>(message[i] - '0');
    if (i == 0 || !message.substr(i).starts_with(": ")) Fail("message without a line number", previous, message);
    if (number < previous || number == 0 || number > count) Fail("line numbers out of order", number, message);
    if (message.find('\r') != std::string_view::npos) Fail("carriage return inside a message", number, message);
    previous = number;
    withMessage.insert(number);
  }

  const std::vector<std::string_view> results = SplitLines(out);
  if (results.size() != count || (!out.empty() && !out.ends_with('\n'))) {
    Fail("not one output line per input line", results.size(), out);
  }
  const std::string separator = EncodeUtf8(settings.decimalSeparator);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view result = results[k];
    const bool blank = expected[k].size() <= maxLength && IsBlank(expected[k]);
    const bool message = withMessage.count(k + 1) > 0;
    if (!result.empty() && !InPattern(result, separator)) Fail("result not in the 0.0000 pattern", k + 1, result);
    if (message != (result.empty() && !blank)) Fail("message and empty line do not match", k + 1, expected[k]);
  }
  return 0;
}
