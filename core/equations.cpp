#include "core/equations.h"

#include <cstddef>

#include "core/uint128.h"

namespace ohmvist {
namespace {

// Exact decimal arithmetic at compile time, for the resistances at the range
// ends. An overflow would be undefined behaviour, which a constant expression
// refuses: the table below would not compile.
constexpr std::int64_t TenTo(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr Decimal Normalized(Decimal d) {
  if (d.digits == 0) return {0, 0};
  while (d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

constexpr Decimal Times(Decimal x, Decimal y) { return Normalized({x.digits * y.digits, x.exponent + y.exponent}); }

constexpr Decimal Plus(Decimal x, Decimal y) {
  const int e = x.exponent < y.exponent ? x.exponent : y.exponent;
  return Normalized({x.digits * TenTo(x.exponent - e) + y.digits * TenTo(y.exponent - e), e});
}

constexpr Decimal Whole(std::int64_t n) { return Normalized({n, 0}); }

using Form = StandardEquation::Form;

// R0 W(t) for a whole t, exactly.
constexpr Decimal ExactResistance(Form form, int r0, Decimal a, Decimal b, Decimal c, int celsius) {
  const Decimal t = Whole(celsius);
  Decimal w = Plus(Whole(1), Times(a, t));
  if (form == Form::kPlatinum) {
    w = Plus(w, Times(b, Times(t, t)));
    if (celsius < 0) w = Plus(w, Times(c, Times(Whole(celsius - 100), Times(t, Times(t, t)))));
  } else if (form == Form::kCopper && celsius < 0) {
    w = Plus(w, Times(b, Times(t, Plus(t, {67, -1}))));
    w = Plus(w, Times(c, Times(t, Times(t, t))));
  }
  return Times(Whole(r0), w);
}

constexpr StandardEquation Make(std::string_view name, std::string_view standard, Form form, int r0, Decimal a,
                                Decimal b, Decimal c, int low, int high) {
  return {name, standard, form, r0, a, b, c, low, high,
          ExactResistance(form, r0, a, b, c, low), ExactResistance(form, r0, a, b, c, high)};
}

constexpr std::string_view kIec = "IEC 60751:2008 / GOST 6651-2009";
constexpr std::string_view kGost = "GOST 6651-2009";
constexpr std::string_view kOlder = "the older linear copper curve, no longer in GOST 6651-2009";

constexpr Decimal kPtA{39083, -7};
constexpr Decimal kPtB{-5775, -10};
constexpr Decimal kPtC{-4183, -15};
constexpr Decimal kPA{39690, -7};
constexpr Decimal kPB{-5841, -10};
constexpr Decimal kPC{-4330, -15};
constexpr Decimal kMA{428, -5};
constexpr Decimal kMB{-62032, -11};
constexpr Decimal kMC{85154, -14};

constexpr std::array<StandardEquation, 6> kEquations{{
    Make("Pt100", kIec, Form::kPlatinum, 100, kPtA, kPtB, kPtC, -200, 850),
    Make("50\u041F", kGost, Form::kPlatinum, 50, kPA, kPB, kPC, -200, 850),
    Make("100\u041F", kGost, Form::kPlatinum, 100, kPA, kPB, kPC, -200, 850),
    Make("50M", kGost, Form::kCopper, 50, kMA, kMB, kMC, -180, 200),
    Make("100M", kGost, Form::kCopper, 100, kMA, kMB, kMC, -180, 200),
    Make("53M", kOlder, Form::kLinear, 53, {426, -5}, {0, 0}, {0, 0}, -50, 180),
}};

constexpr std::string_view kUnknownName = "Ошибка!\r\nПроверьте правильность выбора градуировки.";

// The extended constants of one equation, R(t) = R0 + t P(t):
//   platinum below 0 degC: P = ra + t (rb + t (rc3 + rc t)), rc3 = -100 R0 C;
//   copper below 0 degC:   P = raBelow + t (rb + rc t), raBelow = R0 (A + 6.7 B);
//   platinum from 0 up:    P = ra + rb t;
//   copper from 0 up, and "53M": P = ra.
// Each is an exact decimal rounded once.
struct Constants {
  Extended r0;
  Extended ra;
  Extended rb;
  Extended rc;
  Extended rc3;
  Extended raBelow;
  Extended twoRb;
  Extended threeRc;   // copper: 3 rc; platinum: 3 rc3
  Extended fourRc;
  Extended raSquared;  // (R0 A)^2
  Extended fourRb;
  Extended guessSlope;  // the linear part below 0 degC, and the quadratic's over it
  Extended guessBend;
  Extended lowCelsius;
  Extended highCelsius;
  Extended lowOhms;
  Extended highOhms;
};

Constants MakeConstants(const StandardEquation& e) {
  const Decimal r0 = Whole(e.r0);
  const Decimal ra = Times(r0, e.a);
  const Decimal rb = Times(r0, e.b);
  const Decimal rc = Times(r0, e.c);
  Constants k;
  k.r0 = Extended::FromInt(e.r0);
  k.ra = ToExtended(ra);
  k.rb = ToExtended(rb);
  k.rc = ToExtended(rc);
  k.rc3 = ToExtended(Times(Whole(-100), rc));
  k.raBelow = ToExtended(Plus(ra, Times({67, -1}, rb)));
  k.twoRb = ToExtended(Times(Whole(2), rb));
  k.threeRc = ToExtended(Times(Whole(e.form == Form::kPlatinum ? -300 : 3), rc));
  k.fourRc = ToExtended(Times(Whole(4), rc));
  k.raSquared = ToExtended(Times(ra, ra));
  k.fourRb = k.twoRb + k.twoRb;
  k.guessSlope = e.form == Form::kCopper ? k.raBelow : k.ra;
  k.guessBend = k.rb / k.guessSlope;
  k.lowCelsius = Extended::FromInt(e.lowCelsius);
  k.highCelsius = Extended::FromInt(e.highCelsius);
  k.lowOhms = ToExtended(e.lowOhms);
  k.highOhms = ToExtended(e.highOhms);
  return k;
}

const Constants& ConstantsOf(const StandardEquation& e) {
  static const std::array<Constants, 6> all = [] {
    std::array<Constants, 6> built;
    for (std::size_t i = 0; i < built.size(); ++i) built[i] = MakeConstants(kEquations[i]);
    return built;
  }();
  return all[static_cast<std::size_t>(&e - StandardEquations.data())];
}

bool Negative(Extended x) { return x < Extended(); }

// P(t), with R(t) = R0 + t P(t).
Extended P(const StandardEquation& e, const Constants& k, Extended t) {
  if (Negative(t)) {
    if (e.form == Form::kPlatinum) return k.ra + t * (k.rb + t * (k.rc3 + k.rc * t));
    if (e.form == Form::kCopper) return k.raBelow + t * (k.rb + k.rc * t);
  } else if (e.form == Form::kPlatinum) {
    return k.ra + k.rb * t;
  }
  return k.ra;
}

Extended Slope(const StandardEquation& e, const Constants& k, Extended t) {
  if (Negative(t)) {
    if (e.form == Form::kPlatinum) return k.ra + t * (k.twoRb + t * (k.threeRc + k.fourRc * t));
    if (e.form == Form::kCopper) return k.raBelow + t * (k.twoRb + k.threeRc * t);
  } else if (e.form == Form::kPlatinum) {
    return k.ra + k.twoRb * t;
  }
  return k.ra;
}

constexpr std::uint16_t kSign = 0x8000;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The neighbours of a negative normal value that is not the smallest normal.
Extended TowardZero(Extended x) {
  const auto field = static_cast<std::uint16_t>(x.SignAndExponent() & 0x7FFF);
  if (x.Significand() == kTopBit) return Extended::FromBits(static_cast<std::uint16_t>(kSign | (field - 1)), ~0ULL);
  return Extended::FromBits(x.SignAndExponent(), x.Significand() - 1);
}

Extended AwayFromZero(Extended x) {
  const auto field = static_cast<std::uint16_t>(x.SignAndExponent() & 0x7FFF);
  if (x.Significand() == ~0ULL) return Extended::FromBits(static_cast<std::uint16_t>(kSign | (field + 1)), kTopBit);
  return Extended::FromBits(x.SignAndExponent(), x.Significand() + 1);
}

// The root of R(t) = R0 + d below 0 degC, d < 0. F(t) = t P(t) - d rises with
// t. The bracket [low, high] always has F(low) < 0 < F(high) (the lower end
// once evaluated); Newton steps that leave it are replaced by halving it, and
// a step too small to move t moves it one unit in the last place towards the
// root, so that the far end catches up once Newton has converged from one side.
Extended RootBelowZero(const StandardEquation& e, const Constants& k, Extended d) {
  Extended low = Extended::FromInt(-260);
  Extended high;
  Extended fLow = Extended::FromBits(0x7FFF, kTopBit);  // not evaluated yet: +infinity
  Extended fHigh = -d;
  const Extended half = Extended::FromBits(0x3FFE, kTopBit);

  // A first guess from the quadratic's series: u = d / slope, t = u - bend u^2.
  const Extended u = d / k.guessSlope;
  Extended t = u - k.guessBend * u * u;
  if (!(low < t && t < high)) t = low + (high - low) * half;
  // Newton's method needs four or five rounds; the limit only matters if it
  // kept failing, and is far above the halvings (under 200) that take the
  // bracket from 260 degC wide down to one unit in the last place.
  for (int step = 0; step < 400; ++step) {
    const Extended f = t * P(e, k, t) - d;
    if (f.IsZero()) return t;
    if (Negative(f)) {
      low = t;
      fLow = f;
    } else {
      high = t;
      fHigh = f;
    }
    if (TowardZero(low) == high) break;
    Extended next = t - f / Slope(e, k, t);
    if (next == t) {
      next = Negative(f) ? TowardZero(t) : AwayFromZero(t);
    } else if (!(low < next && next < high)) {
      next = low + (high - low) * half;
    }
    t = next;
  }
  return Abs(fLow) <= Abs(fHigh) ? low : high;
}

std::string OhmsRangeMessage(const StandardEquation& e) {
  return "Ошибка!\r\nЗначение вне диапазона [" + DecimalText(e.lowOhms) + ", " + DecimalText(e.highOhms) + "] Ом";
}

std::string CelsiusRangeMessage(const StandardEquation& e) {
  return "Ошибка!\nПроверьте соответствие диапазону [" + std::to_string(e.lowCelsius) + ", " +
         std::to_string(e.highCelsius) + "] °С";
}

// A result within 2^-43 (1.1e-13) below a half-way point is taken for the
// half: moved that far away from zero, it rounds away from zero. Exact decimal
// halves (50M at 184.225 degC is 89.42415 ohms) come out as the decimal rule
// says, although the binary input and the computation may leave them a hair
// below; any other result that moves lies within 1e-12 of a half-way point,
// where the contract lets either neighbour come out.
FourDecimals RoundResult(Extended x) {
  const Extended nudge = Extended::FromBits(static_cast<std::uint16_t>(16383 - 43), kTopBit);
  return RoundToFourDecimals(x.SignBit() ? x - nudge : x + nudge);
}

}  // namespace

const std::array<StandardEquation, 6> StandardEquations = kEquations;

std::string DecimalText(Decimal d) {
  d = Normalized(d);
  const std::string digits = std::to_string(d.digits < 0 ? -d.digits : d.digits);
  std::string text = d.digits < 0 ? "-" : "";
  if (d.exponent >= 0) {
    text.append(digits).append(static_cast<std::size_t>(d.exponent), '0');
    return text;
  }
  // Digits before the point (at least "0"), the point, then the fraction,
  // with zeros in front of it when it is longer than the digits.
  const auto fraction = static_cast<std::size_t>(-d.exponent);
  const std::size_t whole = digits.size() > fraction ? digits.size() - fraction : 0;
  text.append(whole == 0 ? std::string_view("0") : std::string_view(digits).substr(0, whole)).append(".");
  text.append(fraction > digits.size() ? fraction - digits.size() : 0, '0');
  text.append(std::string_view(digits).substr(whole));
  return text;
}

Extended ToExtended(Decimal d) {
  const Extended digits = Extended::FromInt(d.digits);
  return d.exponent >= 0 ? digits * PowerOfTen(d.exponent) : digits / PowerOfTen(-d.exponent);
}

const StandardEquation* FindEquation(std::string_view name) {
  for (const StandardEquation& e : StandardEquations) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

Extended EquationResistance(const StandardEquation& e, Extended celsius) {
  const Constants& k = ConstantsOf(e);
  return k.r0 + celsius * P(e, k, celsius);
}

Extended EquationSlope(const StandardEquation& e, Extended celsius) {
  return Slope(e, ConstantsOf(e), celsius);
}

Extended EquationTemperature(const StandardEquation& e, Extended ohms) {
  const Constants& k = ConstantsOf(e);
  const Extended d = ohms - k.r0;  // exact for R0 / 2 <= ohms <= 2 R0
  if (Negative(d) && e.form != Form::kLinear) return RootBelowZero(e, k, d);
  if (e.form != Form::kPlatinum) return d / k.ra;
  // The root of rb t^2 + ra t - d = 0 that is 0 at d = 0, written so that
  // nothing cancels.
  return (d + d) / (k.ra + Sqrt(k.raSquared + k.fourRb * d));
}

FourDecimals RoundToFourDecimals(Extended x) {
  const bool negative = x.SignBit();
  if (x.IsZero()) return {negative, 0};
  const std::int32_t field = x.SignAndExponent() & 0x7FFF;
  // |x| 10^4 = scaled * 2^-shift, exactly.
  const std::int64_t shift = 63 + 16383 - (field == 0 ? 1 : field);
  const U128 scaled = MultiplyWide(x.Significand(), 10000);
  if (shift < 15) return {negative, ~0ULL};  // |x| >= 2^49, far beyond any result here
  if (shift > 128) return {negative, 0};     // below 2^-65: rounds to zero
  // The whole part, and the first bit below it, which decides: a half rounds
  // away from zero.
  std::uint64_t whole = 0;
  std::uint64_t firstBelow = 0;
  if (shift < 64) {
    whole = (scaled.hi << (64 - shift)) | (scaled.lo >> shift);
    firstBelow = scaled.lo >> (shift - 1);
  } else if (shift == 64) {
    whole = scaled.hi;
    firstBelow = scaled.lo >> 63;
  } else {
    whole = shift == 128 ? 0 : scaled.hi >> (shift - 64);
    firstBelow = scaled.hi >> (shift - 65);
  }
  return {negative, whole + (firstBelow & 1U)};
}

std::optional<FourDecimals> EquationToTemperature(std::string_view name, Extended ohms,
                                                  const NotifyUserFn& notifyUser) {
  const StandardEquation* e = FindEquation(name);
  if (e == nullptr) {
    notifyUser(kUnknownName);
    return std::nullopt;
  }
  const Constants& k = ConstantsOf(*e);
  if (!(k.lowOhms <= ohms && ohms <= k.highOhms)) {
    notifyUser(OhmsRangeMessage(*e));
    return std::nullopt;
  }
  return RoundResult(EquationTemperature(*e, ohms));
}

std::optional<FourDecimals> EquationToResistance(std::string_view name, Extended celsius,
                                                 const NotifyUserFn& notifyUser) {
  const StandardEquation* e = FindEquation(name);
  if (e == nullptr) {
    notifyUser(kUnknownName);
    return std::nullopt;
  }
  const Constants& k = ConstantsOf(*e);
  if (!(k.lowCelsius <= celsius && celsius <= k.highCelsius)) {
    notifyUser(CelsiusRangeMessage(*e));
    return std::nullopt;
  }
  return RoundResult(EquationResistance(*e, celsius));
}

}  // namespace ohmvist
