// The calculator's arithmetic as it is when the host's long double is the x87
// 80-bit format: the conversions computed in long double, and the number text
// read and written through the C library. x86-64 only. It is the independent
// reference the extended arithmetic is checked against, from text in to text
// out, in tests, fuzzing and benchmarks; the product never uses it.

#include "tests/reference/x87_engine.h"

#include <array>
#include <cstddef>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/calibration_tables.h"
#include "text/number_text.h"

namespace ohmvist::x87 {
namespace {

constexpr std::string_view kUnknownNameCrLf =
    "Ошибка!\r\nПроверьте правильность выбора градуировки.";
constexpr std::string_view kUnknownNameLf = "Ошибка!\nПроверьте правильность выбора градуировки.";
constexpr std::string_view kPlatinumTemperatureRange =
    "Ошибка!\nПроверьте соответствие диапазону [-200, 600) °С";
constexpr std::string_view kCopperTemperatureRange =
    "Ошибка!\nПроверьте соответствие диапазону [-50, 180) °С";

// Resistance range messages, in the order of Calibrations. The "100П" and
// "100M" texts have no blank after the comma, and the "100П" lower bound reads
// 17.307; both are the published texts.
constexpr std::array<std::string_view, 6> kResistanceRange{
    "Ошибка!\r\nЗначение вне диапазона [18.53, 313.65) Ом",
    "Ошибка!\r\nЗначение вне диапазона [8.654, 158.48) Ом",
    "Ошибка!\r\nЗначение вне диапазона [17.307,316.96) Ом",
    "Ошибка!\r\nЗначение вне диапазона [39.24, 88.513) Ом",
    "Ошибка!\r\nЗначение вне диапазона [78.48,177.026) Ом",
    "Ошибка!\r\nЗначение вне диапазона [41.71, 93.64) Ом",
};
static_assert(kResistanceRange.size() == Calibrations.size());

std::size_t IndexOf(const Calibration& c) {
  return static_cast<std::size_t>(&c - Calibrations.data());
}

// Smallest k with x < values[k] * scale, or values.size() when there is none
// (x at or above the last value, or NaN). The product is exact in long double.
std::size_t FirstNodeAbove(long double x, std::span<const float> values, int scale) {
  const long double s = scale;
  std::size_t k = 0;
  while (k < values.size() && !(x < s * values[k])) {
    ++k;
  }
  return k;
}

}  // namespace

float ResistanceToTemperature(std::string_view name, float resistance, const NotifyUserFn& notifyUser) {
  const Calibration* c = FindCalibration(name);
  if (c == nullptr) {
    notifyUser(kUnknownNameCrLf);
    return 0.0f;
  }
  const std::span<const float> g = c->temperatures;
  const std::span<const float> q = c->resistances;
  const long double r = resistance;
  const std::size_t k = FirstNodeAbove(r, q, c->scale);
  if (k == 0 || k == q.size()) {
    notifyUser(kResistanceRange[IndexOf(*c)]);
    return 0.0f;
  }
  const long double g0 = g[k - 1];
  const long double g1 = g[k];
  const long double q0 = q[k - 1];
  const long double q1 = q[k];
  long double t;
  if (c->scale == 1) {
    t = g0 + (r - q0) / (q1 - q0) * (g1 - g0);
  } else {
    t = g0 + (r - 2.0L * q0) / ((q1 - q0) * 2.0L) * (g1 - g0);
  }
  return static_cast<float>(t);
}

float TemperatureToResistance(std::string_view name, float temperature, const NotifyUserFn& notifyUser) {
  const Calibration* c = FindCalibration(name);
  if (c == nullptr) {
    // The node search and the value each check the name on their own.
    notifyUser(kUnknownNameLf);
    notifyUser(kUnknownNameLf);
    return 0.0f;
  }
  const std::span<const float> g = c->temperatures;
  const std::span<const float> q = c->resistances;
  const long double t = temperature;
  const std::size_t k = FirstNodeAbove(t, g, 1);
  if (k == 0 || k == g.size()) {
    notifyUser(g.size() == kPlatinumNodes ? kPlatinumTemperatureRange : kCopperTemperatureRange);
    return 0.0f;
  }
  const long double g0 = g[k - 1];
  const long double g1 = g[k];
  const long double q0 = q[k - 1];
  const long double q1 = q[k];
  long double r;
  if (c->scale == 1) {
    r = q0 + (t - g0) / (g1 - g0) * (q1 - q0);
  } else {
    r = (t - g0) / (g1 - g0) * ((q1 - q0) * 2.0L) + 2.0L * q0;
  }
  return static_cast<float>(r);
}


namespace {


bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The largest power of ten a long double holds is 1e4932.
constexpr std::int64_t kMaxPowerOfTen = std::numeric_limits<long double>::max_exponent10;

// 10^n rounded to nearest long double, or infinity beyond the range.
long double PowerOfTen(std::int64_t n) {
  if (n > kMaxPowerOfTen) {
    return std::numeric_limits<long double>::infinity();
  }
  if (n <= 27) {
    // 10^27 = 2^27 * 5^27 and 5^27 < 2^64: every step is exact.
    long double p = 1.0L;
    for (std::int64_t i = 0; i < n; ++i) {
      p *= 10.0L;
    }
    return p;
  }
  char text[16];
  const int length = std::snprintf(text, sizeof text, "1e%lld", static_cast<long long>(n));
  long double p = 0.0L;
  std::from_chars(text, text + length, p);  // correctly rounded, locale-free
  return p;
}

}  // namespace

std::optional<long double> ParseNumber(std::string_view text, char32_t decimalSeparator) {
  const std::string separator = EncodeUtf8(decimalSeparator);
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t j) { return j < n ? text[j] : '\0'; };

  while (at(i) == ' ') ++i;

  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
  }

  long double mantissa = 0.0L;
  std::int64_t fractionDigits = 0;
  bool mantissaSeen = false;
  auto readDigits = [&](bool fraction) {
    while (i < n && IsDigitChar(text[i])) {
      mantissa = mantissa * 10.0L;
      mantissa = mantissa + static_cast<long double>(text[i] - '0');
      if (fraction) ++fractionDigits;
      mantissaSeen = true;
      ++i;
    }
  };
  readDigits(false);
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    i += separator.size();
    mantissaSeen = true;
    readDigits(true);
  }
  if (!mantissaSeen || std::isinf(mantissa)) {
    return std::nullopt;
  }

  std::int64_t exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool exponentNegative = false;
    if (at(i) == '+' || at(i) == '-') {
      exponentNegative = at(i) == '-';
      ++i;
    }
    while (i < n && IsDigitChar(text[i])) {
      if (exponent >= 500) {
        return std::nullopt;
      }
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponentNegative) exponent = -exponent;
  }

  while (at(i) == ' ') ++i;
  if (i != n) {
    return std::nullopt;
  }

  const std::int64_t power = exponent - fractionDigits;
  long double value =
      power >= 0 ? mantissa * PowerOfTen(power) : mantissa / PowerOfTen(-power);
  if (std::isinf(value) || std::isnan(value)) {
    return std::nullopt;  // overflow, or zero times an infinite power
  }
  return negative ? -value : value;
}

std::optional<float> NarrowToSingle(long double value) {
  if (std::fabs(value) > static_cast<long double>(FLT_MAX)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

std::string FormatResult(float value, char32_t decimalSeparator) {
  const std::string separator = EncodeUtf8(decimalSeparator);
  const long double wide = value;
  if (std::isnan(wide)) return "NAN";
  if (std::isinf(wide)) return wide < 0 ? "-INF" : "INF";

  // The 18-significant-digit form: d.ddddddddddddddddde±x
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "%.17Le", std::fabs(wide));
  std::string digits;
  for (const char* p = scientific; *p != 'e'; ++p) {
    if (IsDigitChar(*p)) digits += *p;
  }
  const int decimalExponent = std::atoi(std::strchr(scientific, 'e') + 1);

  // Place the digits on a fixed grid ending at the fifth decimal: the integer
  // part, four decimals and one more digit that decides the rounding.
  const int integerDigits = decimalExponent + 1;  // may be zero or negative
  std::string fixed;                              // integer part then 5 decimals
  if (integerDigits <= 0) {
    fixed.assign(1, '0');
    const int leadingZeros = -integerDigits;
    std::string fraction(static_cast<std::size_t>(std::min(leadingZeros, 5)), '0');
    fraction += digits;
    fixed += fraction.substr(0, 5);
  } else {
    std::string all = digits;
    const std::size_t wanted = static_cast<std::size_t>(integerDigits) + 5;
    if (all.size() < wanted) all.append(wanted - all.size(), '0');
    fixed = all.substr(0, wanted);
  }

  // Halves away from zero: a fifth decimal of 5 or more rounds the magnitude up.
  const bool roundUp = fixed.back() >= '5';
  fixed.pop_back();
  for (std::size_t j = fixed.size(); roundUp;) {
    if (j == 0) {
      fixed.insert(fixed.begin(), '1');
      break;
    }
    --j;
    if (fixed[j] != '9') {
      ++fixed[j];
      break;
    }
    fixed[j] = '0';
  }

  const std::size_t integerLength = fixed.size() - 4;
  std::string result;
  const bool roundsToZero = fixed.find_first_not_of('0') == std::string::npos;
  if (wide < 0 && (!roundsToZero || -wide >= 1e-5L)) {
    result += '-';
  }
  result += fixed.substr(0, integerLength);
  result += separator;
  result += fixed.substr(integerLength);
  return result;
}

}  // namespace ohmvist::x87
