// Numbers as the user types and reads them, with the user's decimal separator.
//
// Texts are UTF-8. The separator is one Unicode character (a comma, a full
// stop, U+066B...); it is passed in on every call, never kept here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/equations.h"
#include "core/extended.h"

namespace ohmvist {

// The UTF-8 bytes of `c`, or an empty string when `c` is no Unicode scalar
// value (a surrogate or beyond U+10FFFF).
std::string EncodeUtf8(char32_t c);

// The character whose well-formed UTF-8 sequence starts `text`, and that
// sequence's length; a length of 0 where none starts there (no byte, a byte
// that starts no sequence, a missing continuation byte, an overlong form, a
// surrogate or beyond U+10FFFF).
struct Utf8Character {
  char32_t c = 0;
  std::size_t length = 0;
};
Utf8Character DecodeUtf8(std::string_view text);

// Reads `text` of the form
//   blanks* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] blanks*
// where blanks are U+0020 only and at least one digit or the separator stands
// in the mantissa (a lone separator reads as 0). An exponent letter without
// digits means exponent 0. Exponent digits are read while the exponent so far
// is below 500; a further digit after it has reached 500 fails the text.
//
// All mantissa digits accumulate into one integer (v = v * 10 + digit, each
// step rounded to nearest in the extended format), which is then multiplied,
// or for a negative power divided, once by the power of ten of the exponent
// less the number of fraction digits (ScaleByPowerOfTen). Returns nullopt on any other character, an empty
// or blank text, an overflow (infinite value) or an invalid operation (NaN);
// underflow to a subnormal or zero is accepted.
std::optional<Extended> ParseNumber(std::string_view text, char32_t decimalSeparator);

// Reads `text` of the same form as ParseNumber does, exactly, whatever its
// number of digits; nullopt when ParseNumber's form refuses it, or when its
// power of ten (once the mantissa's leading and trailing zeros are gone) lies
// beyond +-kReadExponent.
inline constexpr int kReadExponent = 100000000;
std::optional<ExactNumber> ReadDecimal(std::string_view text, char32_t decimalSeparator);

// Reads `text` of the same form as ParseNumber does, exactly: the number as
// digits * 10^exponent with at most kDecimalDigits significant digits (trailing
// zeros of the mantissa are moved into the exponent) and a power of ten from
// -kDecimalExponent to kDecimalExponent. nullopt when the text is not a number
// or does not fit that.
inline constexpr int kDecimalDigits = 18;
inline constexpr int kDecimalExponent = 999;
std::optional<Decimal> ParseDecimal(std::string_view text, char32_t decimalSeparator);

// Rounds to the nearest float, ties to even. Fails when |value| exceeds the
// largest float; values too small become subnormal or zero.
std::optional<float> NarrowToSingle(Extended value);

// Writes `value` in the pattern "0.0000" with `decimalSeparator` for the point:
// the float's 18-significant-digit decimal form (correctly rounded, ties to
// even, from the exact value) rounded to four decimals, halves away from
// zero, no grouping. NaN and infinities are written "NAN", "INF", "-INF". A negative value that rounds to zero is
// written "-0.0000" when its magnitude is at least 1e-5 and "0.0000" below that
// (and for negative zero).
std::string FormatResult(float value, char32_t decimalSeparator);

}  // namespace ohmvist
