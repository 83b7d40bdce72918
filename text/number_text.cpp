#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/uint128.h"

namespace ohmvist {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A non-negative integer of up to 416 bits in 32-bit words, least significant
// first: enough for any float's value times a power of ten that makes it whole
// (at most 2^24 * 5^149 < 2^370).
class WideInteger {
 public:
  explicit WideInteger(std::uint32_t value) : words_{value}, size_(value != 0 ? 1 : 0) {}

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{words_[i]} * factor + carry;
      words_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Divides in place by 10^9 and returns the remainder: nine decimal digits.
  std::uint32_t DivideByBillion() {
    constexpr std::uint64_t kBillion = 1000000000;
    std::uint64_t remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
      const std::uint64_t t = (remainder << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(t / kBillion);
      remainder = t % kBillion;
    }
    while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(remainder);
  }

  bool IsZero() const { return size_ == 0; }

 private:
  std::array<std::uint32_t, 13> words_;
  std::size_t size_;
};

// The exact decimal value of a finite non-zero float's magnitude: digits
// (no leading zero) and the count of them that stand after the point.
struct ExactDecimal {
  std::array<char, 128> buffer;
  std::size_t first;  // digits are buffer[first, buffer.size())
  int fractionDigits;

  std::size_t Length() const { return buffer.size() - first; }
  char Digit(std::size_t i) const { return buffer[first + i]; }
};

// "00" to "99", two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the decimal digits of `value` in front of those already in `d`:
// exactly `count` of them, with leading zeros, or as many as it has when
// `count` is 0.
void PrependDigits(ExactDecimal& d, std::uint64_t value, int count) {
  int written = 0;
  while (count == 0 ? value >= 10 : written + 2 <= count) {
    const std::size_t pair = 2 * static_cast<std::size_t>(value % 100);
    value /= 100;
    d.first -= 2;
    d.buffer[d.first] = kDigitPairs[pair];
    d.buffer[d.first + 1] = kDigitPairs[pair + 1];
    written += 2;
  }
  if (count == 0 ? value != 0 : written < count) {
    d.buffer[--d.first] = static_cast<char>('0' + value % 10);
  }
}

ExactDecimal ExactDecimalOf(std::uint32_t mantissa, int binaryExponent) {
  // value = mantissa * 2^binaryExponent. A negative exponent becomes a
  // decimal one: m * 2^-k = (m * 5^k) / 10^k.
  ExactDecimal d{};
  d.first = d.buffer.size();
  const int k = binaryExponent < 0 ? -binaryExponent : 0;
  d.fractionDigits = k;

  if (k <= 27 && binaryExponent <= 40) {
    // Nearly every value the calculator shows: m * 5^k or m * 2^q stays
    // below 2^88, so one division by 10^19 splits it into two 64-bit parts.
    U128 n{0, std::uint64_t{mantissa} << (binaryExponent > 0 ? binaryExponent : 0)};
    if (k > 0) {
      std::uint64_t five = 1;
      for (int e = 0; e < k; ++e) five *= 5;  // 5^27 < 2^63
      n = MultiplyWide(mantissa, five);
    }
    constexpr std::uint64_t kTenToThe19 = 10000000000000000000ULL;
    const WideQuotient split = DivideWide(n.hi, n.lo, kTenToThe19);
    PrependDigits(d, split.remainder, 19);
    PrependDigits(d, split.quotient, 0);
  } else {
    WideInteger n(mantissa);
    if (binaryExponent >= 0) {
      for (int e = binaryExponent; e > 0; e -= 31) n.Multiply(std::uint32_t{1} << (e < 31 ? e : 31));
    } else {
      constexpr std::uint32_t kFiveToThe13 = 1220703125;
      int e = k;
      for (; e >= 13; e -= 13) n.Multiply(kFiveToThe13);
      std::uint32_t rest = 1;
      for (; e > 0; --e) rest *= 5;
      n.Multiply(rest);
    }
    while (!n.IsZero()) PrependDigits(d, n.DivideByBillion(), 9);
  }
  while (d.buffer[d.first] == '0') ++d.first;
  return d;
}

constexpr std::size_t kSignificantDigits = 18;

// The 18 significant digits of a float's magnitude, correctly rounded (ties to
// even), and the decimal exponent of the first: the same digits as the
// d.ddddddddddddddddde±x form of a correctly rounding printf.
struct SignificantDigits {
  std::array<char, kSignificantDigits> digits;
  int exponent;       // of the first of the rounded digits
  int exactExponent;  // of the exact value's first digit
};

SignificantDigits SignificantDigitsOf(std::uint32_t magnitudeBits) {
  SignificantDigits s{};
  s.digits.fill('0');
  if (magnitudeBits == 0) return s;
  const std::uint32_t field = magnitudeBits >> 23;
  const std::uint32_t fraction = magnitudeBits & 0x7FFFFFU;
  const std::uint32_t mantissa = field == 0 ? fraction : (fraction | 0x800000U);
  const int binaryExponent = (field == 0 ? 1 : static_cast<int>(field)) - 150;
  const ExactDecimal d = ExactDecimalOf(mantissa, binaryExponent);

  const std::size_t length = d.Length();
  s.exponent = static_cast<int>(length) - 1 - d.fractionDigits;
  s.exactExponent = s.exponent;
  std::memcpy(s.digits.data(), d.buffer.data() + d.first, length < kSignificantDigits ? length : kSignificantDigits);
  if (length <= kSignificantDigits) return s;

  const char next = d.Digit(kSignificantDigits);
  bool beyond = false;
  for (std::size_t i = kSignificantDigits + 1; i < length && !beyond; ++i) beyond = d.Digit(i) != '0';
  const bool odd = ((s.digits[kSignificantDigits - 1] - '0') & 1) != 0;
  if (next > '5' || (next == '5' && (beyond || odd))) {
    std::size_t i = kSignificantDigits;
    while (i > 0 && s.digits[i - 1] == '9') s.digits[--i] = '0';
    if (i == 0) {
      s.digits[0] = '1';  // 99...9 rounded up to 10...0
      ++s.exponent;
    } else {
      ++s.digits[i - 1];
    }
  }
  return s;
}

constexpr std::array<std::uint64_t, 18> kPowersOfTen = [] {
  std::array<std::uint64_t, 18> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// What FormatResult writes, as a count of ten-thousandths, for a magnitude of
// at least 1e-4 and below 1e10, which is where nearly every result lies;
// nullopt elsewhere. It gives what the general path gives, without writing
// out the digits: the magnitude is m * 2^e, m below 2^24, so
//   value * 10^4 = m * 10^4 * 2^e = q + f / 2^k   (k = -e when e < 0)
// with q its whole part, which has n <= 14 digits here. The 18 significant
// digits keep p = 18 - n >= 4 decimals of f / 2^k, rounded to nearest with
// ties to even, and the result is q + 1 exactly when that rounded fraction is
// at least one half (a fraction rounded up to 1 gives q + 1 too). Rounding to
// nearest keeps the order, and one half has p digits, so this holds exactly
// when f / 2^k >= 1/2 - 1/2 * 10^-p, where a tie rounds up to the even digit
// of 0.50...0 (p >= 2): in integers, 2 f 10^p >= 2^k (10^p - 1).
std::optional<std::uint64_t> TenThousandthsOf(std::uint32_t magnitudeBits) {
  const std::uint32_t field = magnitudeBits >> 23;
  if (field == 0) return std::nullopt;  // subnormal, far below 1e-4
  const std::uint64_t scaled = ((magnitudeBits & 0x7FFFFFU) | 0x800000U) * std::uint64_t{10000};  // < 2^38
  const int e = static_cast<int>(field) - 150;
  if (e > 20) return std::nullopt;  // 2^44 and more: far above 1e10
  const int k = e < 0 ? -e : 0;
  if (k >= 38) return std::nullopt;  // q is 0
  const std::uint64_t q = e >= 0 ? scaled << e : scaled >> k;
  const std::uint64_t f = e >= 0 ? 0 : scaled & ((std::uint64_t{1} << k) - 1);
  if (q == 0 || q >= kPowersOfTen[14]) return std::nullopt;
  std::size_t digits = 1;
  while (digits < 14 && q >= kPowersOfTen[digits]) ++digits;
  const std::uint64_t tenToP = kPowersOfTen[18 - digits];
  const U128 left = MultiplyWide(2 * f, tenToP);
  const U128 right = MultiplyWide(std::uint64_t{1} << k, tenToP - 1);
  const bool roundUp = left.hi > right.hi || (left.hi == right.hi && left.lo >= right.lo);
  return q + (roundUp ? 1 : 0);
}

}  // namespace

namespace {

// The UTF-8 bytes of `c`, at most four, without a string to hold them.
struct Utf8 {
  std::array<char, 4> bytes{};
  std::size_t size = 0;

  explicit Utf8(char32_t c) {
    auto put = [&](std::uint32_t byte) { bytes[size++] = static_cast<char>(byte); };
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // not encodable
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }

  std::string_view view() const { return {bytes.data(), size}; }
};

}  // namespace

std::string EncodeUtf8(char32_t c) { return std::string(Utf8(c).view()); }

Utf8Character DecodeUtf8(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  char32_t c = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {};
    c = c << 6 | (next & 0x3Fu);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

namespace {

// The parts of a number's text in the form ParseNumber reads: its sign, the
// digits before and after the separator, and the exponent written after them.
struct NumberParts {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  std::int64_t exponent = 0;
};

std::optional<NumberParts> ScanNumber(std::string_view text, char32_t decimalSeparator) {
  const Utf8 encoded(decimalSeparator);
  const std::string_view separator = encoded.view();
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t j) { return j < n ? text[j] : '\0'; };
  auto digitsFrom = [&](std::size_t start) {
    while (i < n && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
  };

  while (at(i) == ' ') ++i;
  NumberParts parts;
  if (at(i) == '+' || at(i) == '-') {
    parts.negative = at(i) == '-';
    ++i;
  }
  parts.whole = digitsFrom(i);
  bool mantissaSeen = !parts.whole.empty();
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    i += separator.size();
    mantissaSeen = true;
    parts.fraction = digitsFrom(i);
  }
  if (!mantissaSeen) return std::nullopt;

  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool exponentNegative = false;
    if (at(i) == '+' || at(i) == '-') {
      exponentNegative = at(i) == '-';
      ++i;
    }
    while (i < n && IsDigit(text[i])) {
      if (parts.exponent >= 500) return std::nullopt;
      parts.exponent = parts.exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponentNegative) parts.exponent = -parts.exponent;
  }

  while (at(i) == ' ') ++i;
  if (i != n) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<Extended> ParseNumber(std::string_view text, char32_t decimalSeparator) {
  const std::optional<NumberParts> parts = ScanNumber(text, decimalSeparator);
  if (!parts) return std::nullopt;

  // While the integer fits 64 bits, every "times ten plus digit" step is exact
  // in the extended format too, so it is done in an integer; from there on
  // each step rounds.
  std::uint64_t whole = 0;
  bool rounding = false;
  Extended mantissa;
  for (const std::string_view digits : {parts->whole, parts->fraction}) {
    for (const char c : digits) {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (!rounding && whole <= (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
        whole = whole * 10 + digit;
      } else {
        if (!rounding) {
          mantissa = Extended::FromUnsigned(whole);
          rounding = true;
        }
        mantissa = mantissa * Extended::FromUnsigned(10);
        mantissa = mantissa + Extended::FromUnsigned(digit);
      }
    }
  }
  if (!rounding) mantissa = Extended::FromUnsigned(whole);
  if (mantissa.IsInfinite()) return std::nullopt;

  const auto fractionDigits = static_cast<std::int64_t>(parts->fraction.size());
  const Extended value = ScaleByPowerOfTen(mantissa, parts->exponent - fractionDigits);
  if (value.IsInfinite() || value.IsNaN()) {
    return std::nullopt;  // overflow, or zero times an infinite power
  }
  return parts->negative ? -value : value;
}

std::optional<ExactNumber> ReadDecimal(std::string_view text, char32_t decimalSeparator) {
  const std::optional<NumberParts> parts = ScanNumber(text, decimalSeparator);
  if (!parts) return std::nullopt;
  ExactNumber x;
  x.negative = parts->negative;
  x.digits.append(parts->whole).append(parts->fraction);
  x.digits.erase(0, std::min(x.digits.find_first_not_of('0'), x.digits.size()));
  if (x.digits.empty()) return ExactNumber{};
  std::int64_t exponent = parts->exponent - static_cast<std::int64_t>(parts->fraction.size());
  while (x.digits.back() == '0') {
    x.digits.pop_back();
    ++exponent;
  }
  if (exponent < -kReadExponent || exponent > kReadExponent) return std::nullopt;
  x.exponent = static_cast<int>(exponent);
  return x;
}

std::optional<Decimal> ParseDecimal(std::string_view text, char32_t decimalSeparator) {
  const std::optional<ExactNumber> x = ReadDecimal(text, decimalSeparator);
  if (!x || x->digits.size() > static_cast<std::size_t>(kDecimalDigits)) return std::nullopt;
  if (x->exponent < -kDecimalExponent || x->exponent > kDecimalExponent) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : x->digits) value = value * 10 + (c - '0');
  return Decimal{x->negative ? -value : value, x->exponent};
}

std::optional<float> NarrowToSingle(Extended value) {
  // Above the largest float (2^128 - 2^104) is any magnitude with a larger
  // exponent, or with its exponent and a larger significand; a NaN is not.
  constexpr unsigned kLargestFloatExponent = 16383 + 127;
  constexpr std::uint64_t kLargestFloatSignificand = 0xFFFFFF0000000000U;
  const unsigned exponent = value.SignAndExponent() & 0x7FFFU;
  const bool aboveLargest = exponent > kLargestFloatExponent ||
                            (exponent == kLargestFloatExponent && value.Significand() > kLargestFloatSignificand);
  if (aboveLargest && !value.IsNaN()) return std::nullopt;
  return value.ToFloat();
}

std::string FormatResult(float value, char32_t decimalSeparator) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t magnitudeBits = bits & 0x7FFFFFFFU;
  if (magnitudeBits > 0x7F800000U) return "NAN";
  if (magnitudeBits == 0x7F800000U) return negative ? "-INF" : "INF";

  // Below 4e-5 even the 18-digit form stays under 5e-5, so the result is
  // zero; only the sign needs a look. 0x3727C5AD is the smallest float at or
  // above 1e-5 (the float nearest 1e-5 lies just below it).
  constexpr std::uint32_t kFourE5 = std::bit_cast<std::uint32_t>(4e-5f);
  constexpr std::uint32_t kAtLeastOneE5 = 0x3727C5ADU;
  if (magnitudeBits < kFourE5) {
    std::string zero = negative && magnitudeBits >= kAtLeastOneE5 ? "-0" : "0";
    zero += EncodeUtf8(decimalSeparator);
    zero += "0000";
    return zero;
  }

  if (const std::optional<std::uint64_t> units = TenThousandthsOf(magnitudeBits)) {
    // At least one ten-thousandth: never a zero, so the sign always shows.
    char text[32];
    char* end = text + sizeof text;
    char* start = end;
    std::uint64_t rest = *units;
    for (int i = 0; i < 4; ++i) {
      *--start = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    const Utf8 separator(decimalSeparator);
    start -= separator.size;
    std::memcpy(start, separator.bytes.data(), separator.size);
    do {
      *--start = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (negative) *--start = '-';
    return std::string(start, end);
  }

  const SignificantDigits s = SignificantDigitsOf(magnitudeBits);

  // Place the digits on a fixed grid ending at the fifth decimal: the integer
  // part, four decimals and one more digit that decides the rounding.
  const int integerDigits = s.exponent + 1;  // may be zero or negative
  std::array<char, 48> fixed{};              // a leading spare digit for a carry
  std::size_t length = 1;
  fixed[0] = '0';
  if (integerDigits <= 0) {
    fixed[length++] = '0';
    for (int j = 0; j < 5; ++j) {
      const int digit = j + integerDigits;  // index into the significant digits
      fixed[length++] = digit < 0 ? '0' : s.digits[static_cast<std::size_t>(digit)];
    }
  } else {
    const auto wanted = static_cast<std::size_t>(integerDigits) + 5;
    for (std::size_t j = 0; j < wanted; ++j) fixed[length++] = j < kSignificantDigits ? s.digits[j] : '0';
  }

  // Halves away from zero: a fifth decimal of 5 or more rounds the magnitude up.
  const bool roundUp = fixed[--length] >= '5';
  for (std::size_t j = length; roundUp;) {
    --j;
    if (fixed[j] != '9') {
      ++fixed[j];
      break;
    }
    fixed[j] = '0';
  }

  std::size_t start = fixed[0] == '0' ? 1 : 0;  // the spare digit, unless carried into
  const std::size_t integerEnd = length - 4;
  bool roundsToZero = true;
  for (std::size_t j = start; j < length; ++j) roundsToZero = roundsToZero && fixed[j] == '0';
  // The sign stays on a value that rounds to zero when it is at least 1e-5.
  const bool atLeastOneHundredThousandth = magnitudeBits != 0 && s.exactExponent >= -5;

  std::string result;
  result.reserve(length + 6);
  if (negative && magnitudeBits != 0 && (!roundsToZero || atLeastOneHundredThousandth)) {
    result += '-';
  }
  result.append(fixed.data() + start, integerEnd - start);
  result += EncodeUtf8(decimalSeparator);
  result.append(fixed.data() + integerEnd, 4);
  return result;
}

}  // namespace ohmvist
