// libFuzzer target: the standards' equations on arbitrary sensors and inputs.
//
// Input: byte 0 chooses the family (its low bits) and the direction (bit 7);
// bytes 1-2 the R0 (1 to 65536 ohms; the fixed R0 of "53M" ignores them);
// bytes 3-5, for platinum, nudge A, B and C by up to +-127 units of their last
// written digit, three digits further down (a certificate's coefficients);
// then ten bytes of an extended input (significand, then the sign and exponent
// word), and what is left, if anything, as one more decimal R0 in text.
// Invariants:
//  - building the curve never fails; a curve that does not rise is refused by
//    the converter before converting, so the rest is checked for rising ones;
//  - a conversion gives a result or exactly one message, never both; NaN
//    and values outside the range give the message;
//  - a temperature lies inside the family's range, a resistance between the
//    ends rounded to four decimals;
//  - on the iterated side the bracket ends are neighbours (or one point where
//    R - ohms is zero) with R - ohms <= 0 below and >= 0 above, after at most
//    a few dozen evaluations;
//  - the resistance agrees with the same equation in long double to 1e-15 R0
//    (long double has the same precision, so any more is a fault), and the
//    temperature, put back through long double, gives the input to 1e-12 R0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/equations.h"
#include "tests/reference/x87.h"

namespace {

using namespace ohmvist;

[[noreturn]] void Fail(const char* what, const Sensor& s, Extended input) {
  std::fprintf(stderr, "invariant broken: %s\nfamily %.*s, R0 %s, A %s, B %s, C %s, input %s\n", what,
               static_cast<int>(s.family->symbol.size()), s.family->symbol.data(), DecimalText(s.r0).c_str(),
               DecimalText(s.a).c_str(), DecimalText(s.b).c_str(), DecimalText(s.c).c_str(), x87::Hex(input).c_str());
  std::abort();
}

long double LongDouble(Decimal d) {
  long double x = static_cast<long double>(d.digits);
  for (int i = 0; i < (d.exponent < 0 ? -d.exponent : d.exponent); ++i) x = d.exponent < 0 ? x / 10 : x * 10;
  return x;
}

// R0 W(t) in long double, written from the forms' definitions.
long double ReferenceResistance(const Sensor& s, long double t) {
  const long double a = LongDouble(s.a), b = LongDouble(s.b), c = LongDouble(s.c);
  long double w = 1 + a * t;
  switch (s.family->form) {
    case Form::kPlatinum:
      w += b * t * t + (t < 0 ? c * (t - 100) * t * t * t : 0);
      break;
    case Form::kCopper:
      w += t < 0 ? b * t * (t + 6.7L) + c * t * t * t : 0;
      break;
    case Form::kNickel:
      w += b * t * t + (t >= 100 ? c * (t - 100) * t * t : 0);
      break;
    case Form::kLinear:
      break;
  }
  return LongDouble(s.r0) * w;
}

long double Value(FourDecimals r) {
  const long double v = static_cast<long double>(r.tenThousandths) / 10000;
  return r.negative ? -v : v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const Family& family = Families[data[0] % Families.size()];
  const bool toTemperature = (data[0] & 0x80) != 0;
  Sensor s{&family, {family.fixedR0 != 0 ? family.fixedR0 : 1 + (data[1] | data[2] << 8), 0}, family.a, family.b,
           family.c};
  if (family.form == Form::kPlatinum) {
    // Three more digits, then the nudge.
    for (auto [d, byte] : {std::pair{&s.a, data[3]}, std::pair{&s.b, data[4]}, std::pair{&s.c, data[5]}}) {
      *d = {d->digits * 1000 + static_cast<std::int8_t>(byte), d->exponent - 3};
    }
  }
  std::uint64_t significand;
  std::uint16_t word;
  std::memcpy(&significand, data + 6, sizeof significand);
  std::memcpy(&word, data + 14, sizeof word);
  const Extended input = Extended::FromBits(word, significand);
  if (size > 16 && family.fixedR0 == 0) {
    // A decimal R0 such as a certificate gives: up to 9 digits, 0 to 6 decimals.
    std::int64_t digits = 0;
    for (std::size_t i = 16; i < size && i < 25; ++i) digits = digits * 10 + data[i] % 10;
    if (digits > 0) s.r0 = {digits, -static_cast<int>(data[16] % 7)};
  }

  const Curve curve(s);
  if (!curve.Rises()) return 0;
  const std::optional<FourDecimals> result =
      toTemperature ? EquationToTemperature(curve, input) : EquationToResistance(curve, input);
  if (input.IsNaN() && result) Fail("a result for NaN", s, input);
  if (!result) return 0;

  const long double r0 = LongDouble(s.r0);
  const long double x = x87::ToLongDouble(input);
  if (toTemperature) {
    const long double t = Value(*result);
    if (!(t >= family.lowCelsius && t <= family.highCelsius)) Fail("a temperature outside the range", s, input);
    const Extended exact = curve.Temperature(input);
    if (std::fabs(ReferenceResistance(s, x87::ToLongDouble(exact)) - x) > 1e-12L * r0) {
      Fail("the temperature does not give the resistance back", s, input);
    }
    if (const std::optional<Curve::Bracket> b = curve.RootBracket(input)) {
      const bool neighbours = b->low == b->high ? b->fLow.IsZero()
                                                : x87::ToLongDouble(b->high) == std::nextafter(x87::ToLongDouble(b->low),
                                                                                               HUGE_VALL);
      if (!neighbours) Fail("the bracket's ends are not neighbours", s, input);
      if (b->fLow > Extended() || b->fHigh < Extended()) Fail("the bracket does not hold the root", s, input);
      if (b->steps > 40) Fail("too many evaluations", s, input);
      // Both the bracket's nearer end and the temperature lie within
      // 1.5e-15 degC of the root.
      const Extended nearer = Abs(b->fLow) <= Abs(b->fHigh) ? b->low : b->high;
      if (std::fabs(x87::ToLongDouble(exact) - x87::ToLongDouble(nearer)) > 3e-15L) {
        Fail("the temperature is not the bracket's", s, input);
      }
    }
  } else {
    const long double ohms = Value(*result);
    if (!(ohms >= Value(RoundToFourDecimals(curve.lowOhms())) && ohms <= Value(RoundToFourDecimals(curve.highOhms())))) {
      Fail("a resistance outside the range", s, input);
    }
    if (std::fabs(x87::ToLongDouble(curve.Resistance(input)) - ReferenceResistance(s, x)) > 1e-15L * r0) {
      Fail("the resistance differs from long double", s, input);
    }
  }
  return 0;
}
