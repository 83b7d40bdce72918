// libFuzzer target: ParseNumber -> NarrowToSingle -> FormatResult on arbitrary
// bytes and separators.
//
// Input: four bytes choosing the separator (the first selects a comma, a full
// stop, U+066B or the code point in the next three bytes), then the text.
// Invariants:
//  - every step gives exactly what the former long double engine gives: the
//    same refusal, the same extended bits, the same float, the same text;
//  - a text with a byte outside the grammar (digits, signs, E/e, blanks and
//    the separator's own bytes) is rejected;
//  - a text that parses and narrows is written in the "0.0000" pattern, and
//    that text parses back to within half a unit of the fourth decimal (or of
//    the 18th significant digit, where that is larger).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/reference/x87.h"
#include "tests/reference/x87_engine.h"
#include "text/number_text.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& detail) {
  std::fprintf(stderr, "invariant broken: %s\ntext: \"%.*s\"\n%s\n", what, static_cast<int>(text.size()),
               text.data(), detail.c_str());
  std::abort();
}

bool InGrammar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e' || c == ' ';
}

// A separator that is itself a grammar character makes texts ambiguous; the
// round trip is only promised for the others.
bool UsableSeparator(char32_t c) {
  const bool scalar = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  return scalar && !(c < 0x80 && InGrammar(static_cast<char>(c)));
}

bool MatchesPattern(const std::string& s, const std::string& separator) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  const std::size_t digitsStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digitsStart || s.compare(i, separator.size(), separator) != 0) return false;
  i += separator.size();
  if (s.size() - i != 4) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  char32_t separator;
  switch (data[0] % 4) {
    case 0: separator = U','; break;
    case 1: separator = U'.'; break;
    case 2: separator = U'\u066B'; break;
    default: separator = static_cast<char32_t>(data[1] << 16 | data[2] << 8 | data[3]);
  }
  const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::optional<Extended> parsed = ParseNumber(text, separator);
  const std::optional<long double> reference = x87::ParseNumber(text, separator);
  if (parsed.has_value() != reference.has_value() || (parsed && !x87::SameResult(*parsed, *reference))) {
    Fail("ParseNumber differs from the long double reference", text,
         parsed ? x87::Hex(*parsed) : std::string("refused"));
  }

  if (UsableSeparator(separator)) {
    const std::string sepBytes = EncodeUtf8(separator);
    std::string rest(text);
    for (std::size_t at; (at = rest.find(sepBytes)) != std::string::npos;) rest.erase(at, sepBytes.size());
    for (char c : rest) {
      if (!InGrammar(c) && parsed.has_value()) Fail("text outside the grammar was accepted", text, "");
    }
  }
  if (!parsed.has_value()) return 0;
  if (parsed->IsNaN() || parsed->IsInfinite()) Fail("parse gave NaN or infinity", text, "");

  const std::optional<float> narrowed = NarrowToSingle(*parsed);
  const std::optional<float> narrowedReference = x87::NarrowToSingle(*reference);
  if (narrowed.has_value() != narrowedReference.has_value() ||
      (narrowed && std::memcmp(&*narrowed, &*narrowedReference, sizeof(float)) != 0)) {
    Fail("NarrowToSingle differs from the long double reference", text, "");
  }
  if (!narrowed.has_value()) return 0;
  const std::string written = FormatResult(*narrowed, separator);
  if (written != x87::FormatResult(*narrowed, separator)) {
    Fail("FormatResult differs from the long double reference", text, written);
  }
  if (!UsableSeparator(separator)) return 0;

  if (!MatchesPattern(written, EncodeUtf8(separator))) Fail("result is not in the 0.0000 pattern", text, written);
  const std::optional<Extended> backExtended = ParseNumber(written, separator);
  if (!backExtended.has_value()) Fail("written result does not parse back", text, written);
  const std::optional<long double> back = x87::ToLongDouble(*backExtended);
  const long double value = *narrowed;
  const long double magnitude = std::fabs(value);
  long double tolerance = 0.5e-4L;
  if (magnitude > 0) {
    const long double digit18 = 0.5L * std::pow(10.0L, std::floor(std::log10(magnitude)) - 17.0L);
    tolerance = std::fmax(tolerance, digit18);
  }
  tolerance += magnitude * 0x1p-60L;  // rounding of the parse itself
  if (std::fabs(*back - value) > tolerance) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "value %.21Lg, written %s, read back %.21Lg", value, written.c_str(),
                  *back);
    Fail("read-back value is off by more than the rounding", text, detail);
  }
  return 0;
}
