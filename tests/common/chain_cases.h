// Seeded inputs for the whole chain (text in, conversion, text out) and a
// digest of what a chain makes of them. The inputs and the digest are the
// same on every platform: only integer arithmetic and the fully specified
// mt19937_64 make them.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration_tables.h"
#include "core/conversions.h"
#include "core/uint128.h"

namespace ohmvist::chain {

// A positive normal float below 2^23, such as a table value, written with
// `decimals` decimals (at most 3) after rounding it to thousandths, by integer
// arithmetic only.
inline std::string Decimals(float value, int decimals, char separator) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint64_t mantissa = (bits & 0x7FFFFFU) | 0x800000U;
  const int shift = 150 - static_cast<int>((bits >> 23) & 0xFFU);  // value = mantissa / 2^shift
  const std::uint64_t thousandths = (mantissa * 1000 + (std::uint64_t{1} << (shift - 1))) >> shift;
  std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1, static_cast<std::size_t>(decimals));
  return std::to_string(thousandths / 1000) + (decimals > 0 ? std::string(1, separator) + fraction : "");
}

// The exact decimal expansion of the midpoint between two neighbouring floats
// of magnitude 2^p to 2^(p+1), 0 <= p <= 9: the texts on which the rounding
// of every step decides which float the input becomes.
inline std::string FloatMidpoint(std::uint64_t fraction, int p, bool negative, char separator) {
  const std::uint64_t odd = (std::uint64_t{1} << 24) | ((fraction & 0x7FFFFFU) << 1) | 1U;  // times 2^(p-24)
  const int k = 24 - p;  // odd / 2^k = odd * 5^k / 10^k
  std::uint64_t five = 1;
  for (int i = 0; i < k; ++i) five *= 5;
  const U128 n = MultiplyWide(odd, five);
  const WideQuotient split = DivideWide(n.hi, n.lo, 10000000000000000000ULL);
  std::string low = std::to_string(split.remainder);
  std::string digits = (split.quotient != 0 ? std::to_string(split.quotient) + std::string(19 - low.size(), '0') : "") + low;
  if (digits.size() <= static_cast<std::size_t>(k)) digits.insert(0, static_cast<std::size_t>(k) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(k), 1, separator);
  return (negative ? "-" : "") + digits;
}

// Inputs a user or a script might send: plain decimals around the tables'
// ranges, many fraction digits, exponents, table values and random strings of
// the grammar's characters. Each draw is its own statement: the order in which
// the operands of one expression are evaluated differs between compilers.
inline std::string Input(std::mt19937_64& random, char separator) {
  const std::string sep(1, separator);
  switch (random() % 7) {
    case 0: {
      const auto whole = static_cast<int>(random() % 1000) - 250;
      const auto fraction = random() % 100000;
      return std::to_string(whole) + sep + std::to_string(fraction);
    }
    case 1: {
      std::string digits = std::to_string(random() % 700) + sep;
      for (int i = 0, n = static_cast<int>(random() % 30); i < n; ++i) digits += static_cast<char>('0' + random() % 10);
      return digits;
    }
    case 2: {
      const auto digits = random() % 100000;
      const auto exponent = static_cast<int>(random() % 12) - 8;
      return std::to_string(digits) + "e" + std::to_string(exponent);
    }
    case 3: {
      const Calibration& c = Calibrations[random() % Calibrations.size()];
      const auto node = static_cast<std::size_t>(random() % c.resistances.size());
      std::string text = Decimals(c.resistances[node], static_cast<int>(random() % 4), separator);
      return c.scale == 2 ? text + "e0" : text;
    }
    case 4: {
      const char alphabet[] = "0123456789eE+- ,.";
      std::string s;
      for (int i = 0, n = 1 + static_cast<int>(random() % 12); i < n; ++i) s += alphabet[random() % 17];
      return s;
    }
    case 5: {
      const std::uint64_t fraction = random();
      const auto p = static_cast<int>(random() % 10);
      const bool negative = random() % 4 == 0;
      return FloatMidpoint(fraction, p, negative, separator);
    }
    default: {
      const bool negative = random() % 2 != 0;
      const auto whole = random() % 10;
      const auto fraction = random();
      const auto exponent = random() % 600;
      return (negative ? "-" : "") + std::to_string(whole) + sep + std::to_string(fraction) + "E-" +
             std::to_string(exponent);
    }
  }
}

// What one Calculate press makes of an input: refused, or the messages shown
// and the text written.
struct Outcome {
  bool refused = false;
  std::vector<std::string> messages;
  std::string shown;
  bool operator==(const Outcome&) const = default;
};

template <typename Parse, typename Narrow, typename ToT, typename ToR, typename Format>
Outcome Calculate(const std::string& text, char32_t separator, std::string_view name, bool toTemperature,
                  Parse parse, Narrow narrow, ToT toT, ToR toR, Format format) {
  Outcome o;
  const auto parsed = parse(text, separator);
  const std::optional<float> value = parsed ? narrow(*parsed) : std::nullopt;
  if (!value) {
    o.refused = true;
    return o;
  }
  const NotifyUserFn record = [&](std::string_view m) { o.messages.emplace_back(m); };
  const float v = toTemperature ? toT(name, *value, record) : toR(name, *value, record);
  o.shown = format(v, separator);
  return o;
}

// One case of the seeded sequence: input, separator, calibration name and
// direction.
struct Case {
  std::string text;
  char32_t separator;
  std::string_view name;
  bool toTemperature;
};

inline Case NextCase(std::mt19937_64& random) {
  static constexpr std::string_view kOther = "Pt 100";
  const bool comma = random() % 2 == 0;
  Case c;
  c.separator = comma ? U',' : U'.';
  c.text = Input(random, comma ? ',' : '.');
  const auto pick = static_cast<std::size_t>(random() % (Calibrations.size() + 1));
  c.name = pick < Calibrations.size() ? Calibrations[pick].name : kOther;
  c.toTemperature = random() % 2 == 0;
  return c;
}

// FNV-1a over every outcome of `count` seeded cases.
template <typename Parse, typename Narrow, typename ToT, typename ToR, typename Format>
std::uint64_t Digest(int count, Parse parse, Narrow narrow, ToT toT, ToR toR, Format format) {
  BuildTemperatureGrids();
  std::mt19937_64 random(20261213);
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  auto mix = [&](std::string_view bytes) {
    for (char b : bytes) {
      hash ^= static_cast<unsigned char>(b);
      hash *= 0x100000001b3ULL;
    }
    hash ^= 0xFF;  // a separator no text contains
    hash *= 0x100000001b3ULL;
  };
  for (int i = 0; i < count; ++i) {
    const Case c = NextCase(random);
    const Outcome o = Calculate(c.text, c.separator, c.name, c.toTemperature, parse, narrow, toT, toR, format);
    mix(o.refused ? "refused" : "shown");
    for (const std::string& m : o.messages) mix(m);
    mix(o.shown);
  }
  return hash;
}

// The digest of 200,000 cases as the long double engine on the x87 unit
// computes it (checked there by the reference tests).
inline constexpr int kDigestCases = 200000;
inline constexpr std::uint64_t kX87Digest = 0xa78c15891a545f8eULL;

}  // namespace ohmvist::chain
