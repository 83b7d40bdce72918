#include "core/equations.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/uint128.h"

namespace ohmvist {
namespace {

// --- Exact decimal arithmetic, for a curve's constants and range ends -------

// Built once per curve, so plain schoolbook arithmetic on digit strings is
// quick enough.
using Exact = ExactNumber;

Exact Trimmed(Exact x) {
  const std::size_t first = x.digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  x.digits.erase(0, first);
  while (x.digits.back() == '0') {
    x.digits.pop_back();
    ++x.exponent;
  }
  return x;
}

Exact ExactOf(Decimal d) {
  const std::uint64_t magnitude =
      d.digits < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(d.digits) : static_cast<std::uint64_t>(d.digits);
  return Trimmed({d.digits < 0, std::to_string(magnitude), d.exponent});
}

Exact ExactOf(std::int64_t n) { return ExactOf(Decimal{n, 0}); }

Exact Times(const Exact& x, const Exact& y) {
  if (x.digits.empty() || y.digits.empty()) return {};
  std::vector<unsigned> sum(x.digits.size() + y.digits.size(), 0);
  for (std::size_t i = x.digits.size(); i-- > 0;) {
    for (std::size_t j = y.digits.size(); j-- > 0;) {
      sum[i + j + 1] += static_cast<unsigned>(x.digits[i] - '0') * static_cast<unsigned>(y.digits[j] - '0');
    }
  }
  for (std::size_t k = sum.size(); k-- > 1;) {
    sum[k - 1] += sum[k] / 10;
    sum[k] %= 10;
  }
  Exact r{x.negative != y.negative, std::string(sum.size(), '0'), x.exponent + y.exponent};
  for (std::size_t k = 0; k < sum.size(); ++k) r.digits[k] = static_cast<char>('0' + sum[k]);
  return Trimmed(r);
}

// The digits of |x| written with exponent `exponent` <= x.exponent.
std::string DigitsAt(const Exact& x, int exponent) {
  return x.digits + std::string(static_cast<std::size_t>(x.exponent - exponent), '0');
}

int CompareDigits(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

Exact Plus(const Exact& x, const Exact& y) {
  if (x.digits.empty()) return y;
  if (y.digits.empty()) return x;
  const int exponent = std::min(x.exponent, y.exponent);
  std::string a = DigitsAt(x, exponent);
  std::string b = DigitsAt(y, exponent);
  bool negative = x.negative;
  const bool subtract = x.negative != y.negative;
  if (subtract && CompareDigits(a, b) < 0) {
    std::swap(a, b);
    negative = y.negative;
  }
  // a += b or a -= b (|a| >= |b| then), digit by digit from the right.
  b.insert(0, a.size() > b.size() ? a.size() - b.size() : 0, '0');
  a.insert(0, b.size() > a.size() ? b.size() - a.size() : 0, '0');
  int carry = 0;
  for (std::size_t k = a.size(); k-- > 0;) {
    int digit = (a[k] - '0') + (subtract ? -(b[k] - '0') : (b[k] - '0')) + carry;
    carry = digit < 0 ? -1 : digit / 10;
    digit -= carry * 10;
    a[k] = static_cast<char>('0' + digit);
  }
  if (carry > 0) a.insert(0, 1, '1');
  return Trimmed({negative, a, exponent});
}

Exact Times(std::int64_t n, const Exact& x) { return Times(ExactOf(n), x); }

// The shortest plain text ("10.264177832", "-200", "0.0039083").
std::string Text(const Exact& x) {
  if (x.digits.empty()) return "0";
  std::string text = x.negative ? "-" : "";
  if (x.exponent >= 0) return text + DigitsAt(x, 0);
  // Digits before the point (at least "0"), the point, then the fraction,
  // with zeros in front of it when it is longer than the digits.
  const auto fraction = static_cast<std::size_t>(-x.exponent);
  const std::size_t whole = x.digits.size() > fraction ? x.digits.size() - fraction : 0;
  text.append(whole == 0 ? std::string_view("0") : std::string_view(x.digits).substr(0, whole)).append(".");
  text.append(fraction > x.digits.size() ? fraction - x.digits.size() : 0, '0');
  text.append(std::string_view(x.digits).substr(whole));
  return text;
}

// The digits `digits` (at most 19) as an integer, exactly.
std::uint64_t DigitsValue(std::string_view digits) {
  std::uint64_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

// Rounded to the extended format: a decimal of up to 19 significant digits
// exactly as ToExtended rounds it (the integer of its digits, exact, times or
// over the power of ten); a longer one as its first 19 digits plus the next
// 19 over 10^19 (a part in 10^38 is lost), then scaled the same way: relative
// error below 3.1 u.
Extended Rounded(const Exact& x) {
  if (x.digits.empty()) return Extended();
  constexpr std::size_t kChunk = 19;
  const std::string_view digits = x.digits;
  Extended value = Extended::FromUnsigned(DigitsValue(digits.substr(0, kChunk)));
  int exponent = x.exponent;
  if (digits.size() > kChunk) {
    std::string next(digits.substr(kChunk, kChunk));
    next.append(kChunk - next.size(), '0');
    value = value + Extended::FromUnsigned(DigitsValue(next)) / PowerOfTen(kChunk);
    exponent += static_cast<int>(digits.size() - kChunk);
  }
  value = ScaleByPowerOfTen(value, exponent);
  return x.negative ? -value : value;
}

// --- The families ------------------------------------------------------------

constexpr std::string_view kIec = "IEC 60751:2008 and GOST 6651-2009";
constexpr std::string_view kIecRussian = "МЭК 60751:2008 и ГОСТ 6651-2009";
constexpr std::string_view kGost = "GOST 6651-2009";
constexpr std::string_view kGostRussian = "ГОСТ 6651-2009";

constexpr std::array<Family, 5> kFamilies{{
    {"Pt", "", kIec, kIecRussian, Form::kPlatinum, {39083, -7}, {-5775, -10}, {-4183, -15}, -200, 850, 0,
     "10, 50, 100, 500, 1000"},
    {"\u041F", "", kGost, kGostRussian, Form::kPlatinum, {39690, -7}, {-5841, -10}, {-4330, -15}, -200, 850, 0,
     "10, 50, 100, 500, 1000"},
    {"M", "\u041C", kGost, kGostRussian, Form::kCopper, {428, -5}, {-62032, -11}, {85154, -14}, -180, 200, 0,
     "10, 50, 100"},
    {"\u041D", "", kGost, kGostRussian, Form::kNickel, {54963, -7}, {67556, -10}, {92004, -13}, -60, 180, 0,
     "100, 500, 1000"},
    {"53M", "53\u041C", "the older linear copper curve, no longer in GOST 6651-2009",
     "прежняя линейная медная характеристика, не входит в ГОСТ 6651-2009", Form::kLinear, {426, -5},
     {0, 0}, {0, 0}, -50, 180, 53, "53"},
}};

constexpr std::uint16_t kSign = 0x8000;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

bool Negative(Extended x) { return x < Extended(); }

// The next extended value above or below a normal, non-zero x (whose
// neighbours are normal too: any value of a temperature here).
Extended NextMagnitudeUp(Extended x) {
  const auto sign = static_cast<std::uint16_t>(x.SignAndExponent() & kSign);
  const auto field = static_cast<std::uint16_t>(x.SignAndExponent() & 0x7FFF);
  if (x.Significand() == ~0ULL) return Extended::FromBits(static_cast<std::uint16_t>(sign | (field + 1)), kTopBit);
  return Extended::FromBits(x.SignAndExponent(), x.Significand() + 1);
}
Extended NextMagnitudeDown(Extended x) {
  const auto sign = static_cast<std::uint16_t>(x.SignAndExponent() & kSign);
  const auto field = static_cast<std::uint16_t>(x.SignAndExponent() & 0x7FFF);
  if (x.Significand() == kTopBit) return Extended::FromBits(static_cast<std::uint16_t>(sign | (field - 1)), ~0ULL);
  return Extended::FromBits(x.SignAndExponent(), x.Significand() - 1);
}
Extended NextUp(Extended x) { return Negative(x) ? NextMagnitudeDown(x) : NextMagnitudeUp(x); }
Extended NextDown(Extended x) { return Negative(x) ? NextMagnitudeUp(x) : NextMagnitudeDown(x); }

// floor(|x| / 2^k), from x's bits; ~0 when that is 2^63 or more, and for
// infinities and NaNs.
std::uint64_t WholeMultiples(Extended x, std::int32_t k) {
  const std::int32_t field = x.SignAndExponent() & 0x7FFF;
  if (field == 0x7FFF) return ~0ULL;
  // |x| = significand * 2^(field - 16383 - 63), a subnormal's field counting as 1.
  const std::int32_t shift = 63 + 16383 + k - std::max(field, 1);
  if (shift >= 64) return 0;
  if (shift <= 0) return ~0ULL;
  return x.Significand() >> shift;
}

// c0 + c1 t + c2 t^2 + c3 t^3 up to `degree`, by Horner's scheme: P(t) of one
// side with its p, dR/dt with its s.
Extended Horner(const std::array<Extended, 4>& c, int degree, Extended t) {
  switch (degree) {
    case 0:
      return c[0];
    case 1:
      return c[0] + c[1] * t;
    case 2:
      return c[0] + t * (c[1] + c[2] * t);
    default:
      return c[0] + t * (c[1] + t * (c[2] + c[3] * t));
  }
}

Extended P(const CurvePiece& c, Extended t) { return Horner(c.p, c.degree, t); }
Extended SlopeOf(const CurvePiece& c, Extended t) { return Horner(c.s, c.degree, t); }

// The side of a curve with these exact coefficients of P (p[0] + p[1] t + ...).
CurvePiece PieceOf(const std::vector<Exact>& p) {
  CurvePiece c;
  c.degree = static_cast<int>(p.size()) - 1;
  for (std::size_t i = 0; i < p.size(); ++i) {
    c.p[i] = Rounded(p[i]);
    c.s[i] = Rounded(Times(static_cast<std::int64_t>(i + 1), p[i]));
  }
  return c;
}

// R0 W(t) for a whole t, exactly.
Exact ExactResistance(Form form, const Exact& r0, const Exact& a, const Exact& b, const Exact& c, int celsius) {
  const Exact t = ExactOf(celsius);
  const Exact t2 = Times(t, t);
  Exact w = Plus(ExactOf(1), Times(a, t));
  switch (form) {
    case Form::kPlatinum:
      w = Plus(w, Times(b, t2));
      if (celsius < 0) w = Plus(w, Times(c, Times(ExactOf(celsius - 100), Times(t2, t))));
      break;
    case Form::kCopper:
      if (celsius < 0) {
        w = Plus(w, Times(b, Times(t, Plus(t, ExactOf({67, -1})))));
        w = Plus(w, Times(c, Times(t2, t)));
      }
      break;
    case Form::kNickel:
      w = Plus(w, Times(b, t2));
      if (celsius >= 100) w = Plus(w, Times(c, Times(ExactOf(celsius - 100), t2)));
      break;
    case Form::kLinear:
      break;
  }
  return Times(r0, w);
}


// A result within 2^-43 (1.1e-13) below a half-way point is taken for the
// half: moved that far away from zero, it rounds away from zero. Exact decimal
// halves (50M at 184.225 degC is 89.42415 ohms) come out as the decimal rule
// says, although the binary input and the computation may leave them a hair
// below; any other result that moves lies within 1e-12 of a half-way point,
// where the contract lets either neighbour come out.
//
// The nudge lies at place 20 - e of x's significand (x = significand *
// 2^(e - 63)); for e from -43 to 20 that is a place inside it, and unless the
// sum carries out of the top bit the nudged value is the significand plus
// that bit, exactly, as the extended sum gives it. Results are mostly such
// values, and the addition is the last step on the way to each; any other x
// takes the extended sum.
FourDecimals RoundResult(Extended x) {
  const std::int32_t e = (x.SignAndExponent() & 0x7FFF) - 16383;
  if (e >= -43 && e <= 20) {
    const std::uint64_t nudged = x.Significand() + (std::uint64_t{1} << (20 - e));
    if (nudged > x.Significand()) return RoundToFourDecimals(Extended::FromBits(x.SignAndExponent(), nudged));
  }
  const Extended nudge = Extended::FromBits(static_cast<std::uint16_t>(16383 - 43), kTopBit);
  return RoundToFourDecimals(x.SignBit() ? x - nudge : x + nudge);
}

// The whole number `n` of ASCII digits without a leading zero, or -1.
int WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 5 || text[0] == '0') return -1;
  int n = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
  }
  return n;
}

}  // namespace

const std::array<Family, 5> Families = kFamilies;

std::string DecimalText(Decimal d) { return Text(ExactOf(d)); }

Extended ToExtended(Decimal d) {
  const Extended digits = Extended::FromInt(d.digits);
  return d.exponent >= 0 ? digits * PowerOfTen(d.exponent) : digits / PowerOfTen(-d.exponent);
}

std::optional<Sensor> SensorNamed(std::string_view name) {
  for (const Family& f : Families) {
    if (f.fixedR0 != 0 && (name == f.symbol || name == f.otherSymbol)) {
      return Sensor{&f, {f.fixedR0, 0}, f.a, f.b, f.c};
    }
  }
  for (const Family& f : Families) {
    if (f.fixedR0 != 0) continue;
    for (const std::string_view symbol : {f.symbol, f.otherSymbol}) {
      if (symbol.empty()) continue;
      std::string_view number;
      if (f.form == Form::kPlatinum && symbol == "Pt") {
        if (!name.starts_with(symbol)) continue;
        number = name.substr(symbol.size());
      } else {
        if (!name.ends_with(symbol)) continue;
        number = name.substr(0, name.size() - symbol.size());
      }
      const int r0 = WholeNumber(number);
      if (r0 >= kLowestNameR0 && r0 <= kHighestNameR0) return Sensor{&f, {r0, 0}, f.a, f.b, f.c};
    }
  }
  return std::nullopt;
}

Curve::Curve(const Sensor& sensor) : sensor_(sensor) {
  const Form form = sensor.family->form;
  const Exact r0 = ExactOf(sensor.r0);
  const Exact a = ExactOf(sensor.a);
  const Exact b = ExactOf(sensor.b);
  const Exact c = ExactOf(sensor.c);
  const Exact ra = Times(r0, a);
  const Exact rb = Times(r0, b);
  const Exact rc = Times(r0, c);
  r0_ = Rounded(r0);
  split_ = Extended();
  iteratedBelow_ = true;
  switch (form) {
    case Form::kPlatinum:
      closed_ = PieceOf({ra, rb});
      iterated_ = PieceOf({ra, rb, Times(-100, rc), rc});
      break;
    case Form::kCopper:
      closed_ = PieceOf({ra});
      iterated_ = PieceOf({Plus(ra, Times(ExactOf({67, -1}), rb)), rb, rc});
      break;
    case Form::kNickel:
      closed_ = PieceOf({ra, rb});
      iterated_ = PieceOf({ra, Plus(rb, Times(-100, rc)), rc});
      split_ = Extended::FromInt(100);
      iteratedBelow_ = false;
      break;
    case Form::kLinear:
      closed_ = PieceOf({ra});
      iterated_ = closed_;
      break;
  }
  // The series of the iterated side's inverse: with a = p1 / p0, b = p2 / p0
  // and c = p3 / p0, t = u - a u^2 + (2 a^2 - b) u^3 + (5 a b - 5 a^3 - c) u^4.
  {
    const CurvePiece& it = iterated_;
    const Extended ga = it.degree >= 1 ? it.p[1] / it.p[0] : Extended();
    const Extended gb = it.degree >= 2 ? it.p[2] / it.p[0] : Extended();
    const Extended gc = it.degree >= 3 ? it.p[3] / it.p[0] : Extended();
    const Extended five = Extended::FromInt(5);
    g_ = {-ga, Extended::FromInt(2) * ga * ga - gb, five * ga * gb - five * ga * ga * ga - gc};
  }
  p0Squared_ = Rounded(Times(ra, ra));
  fourP1_ = Rounded(Times(4, closed_.degree >= 1 ? rb : Exact{}));
  splitOhms_ = Resistance(split_);
  const Exact low = ExactResistance(form, r0, a, b, c, lowCelsius());
  const Exact high = ExactResistance(form, r0, a, b, c, highCelsius());
  lowOhmsText_ = Text(low);
  highOhmsText_ = Text(high);
  lowOhms_ = Rounded(low);
  highOhms_ = Rounded(high);
  low_ = low;
  high_ = high;
  const Extended nearEnd =
      (Abs(lowOhms_) + Abs(highOhms_)) * Extended::FromBits(static_cast<std::uint16_t>(16383 - 56), kTopBit);
  nearLowFrom_ = lowOhms_ - nearEnd;
  nearLowTo_ = lowOhms_ + nearEnd;
  nearHighFrom_ = highOhms_ - nearEnd;
  nearHighTo_ = highOhms_ + nearEnd;
  // The bracket reaches 60 degC beyond the range where the curve still rises
  // there (the families' own coefficients), so that points of the curve just
  // outside the range invert too; otherwise it ends with the range.
  const int beyond = iteratedBelow_ ? lowCelsius() - 60 : highCelsius() + 60;
  const int end = iteratedBelow_ ? lowCelsius() : highCelsius();
  const Extended wide = Extended::FromInt(beyond);
  const bool risesBeyond = iteratedBelow_ ? RisesOver(iterated_, wide, split_) : RisesOver(iterated_, split_, wide);
  bracketEnd_ = Extended::FromInt(risesBeyond ? beyond : end);
  if (form != Form::kLinear) BuildSlices();
}

// The slices are the intervals [j w, (j + 1) w) of |d|, w the largest power
// of two no more than 1/128 of the side's span in ohms: 128 to 256 slices,
// none wider than 128 equal ones would be. That makes the cubic's error below
// 5e-10 degC for every family (the platinum curves near -200 degC bend the
// most) and its derivative good for 1 / slope to 2.2e-9: the first step,
// t - F(t) dt/dd, then lands within 5e-10 * 2.2e-9 ~ 1e-18 degC of the root,
// under a unit in the last place. With w a power of two, a value's slice
// number j is read off its bits (SliceFor), with no arithmetic in the format.
// A slice's cubic is the Taylor polynomial at a point (t, d) of the curve
// near its middle; which point does not matter as long as d is the curve's
// own value at t. So only the first middle is inverted, the slow way (from the
// start used beyond the range, as slices_ is still empty then); each further
// t comes from the slice before, its cubic carried on to the next middle.
void Curve::BuildSlices() {
  const Extended from = Abs((iteratedBelow_ ? lowOhms_ : splitOhms_) - r0_);
  const Extended to = Abs((iteratedBelow_ ? splitOhms_ : highOhms_) - r0_);
  const Extended span = Abs(to - from);
  sliceExponent_ = (span.SignAndExponent() & 0x7FFF) - 16383 - 7;
  slicesNegative_ = iteratedBelow_;  // d = R - R0 on the iterated side: below R0, or above it for nickel
  firstSlice_ = WholeMultiples(std::min(from, to), sliceExponent_);
  const std::uint64_t lastSlice = WholeMultiples(std::max(from, to), sliceExponent_);
  const Extended width = Extended::FromBits(static_cast<std::uint16_t>(16383 + sliceExponent_), kTopBit);
  const Extended half = Extended::FromBits(0x3FFE, kTopBit);
  // The middle of slice j, (j + 1/2) w with d's sign: exact.
  auto middle = [&](std::uint64_t j) {
    const Extended m = (Extended::FromUnsigned(j) + half) * width;
    return slicesNegative_ ? -m : m;
  };
  const CurvePiece& c = iterated_;
  // Exactly as many as there are, so that no slot lies past the last one.
  std::vector<InverseSlice> slices;
  slices.reserve(static_cast<std::size_t>(lastSlice - firstSlice_ + 1));
  Extended t = Temperature(r0_ + middle(firstSlice_));
  for (std::uint64_t j = firstSlice_; j <= lastSlice; ++j) {
    if (j > firstSlice_) {
      const InverseSlice& last = slices.back();
      const Extended y = middle(j) - last.d;
      t = last.t + y * (last.b1 + y * (last.b2 + y * last.b3));
    }
    // R - R0 = t P(t) around t: a1 y + a2 y^2 + a3 y^3 + ..., reversed.
    const Extended a1 = SlopeOf(c, t);
    const Extended a2 = c.p[1] + t * (Extended::FromInt(3) * c.p[2] + t * Extended::FromInt(6) * c.p[3]);
    const Extended a3 = c.p[2] + Extended::FromInt(4) * c.p[3] * t;
    const Extended b1 = Extended::FromInt(1) / a1;
    const Extended b1Cubed = b1 * b1 * b1;
    const Extended b2 = -a2 * b1Cubed;
    const Extended b3 = (Extended::FromInt(2) * a2 * a2 - a1 * a3) * b1Cubed * b1 * b1;
    // The stand-in's relative error, slope * (b1 + 2 b2 y + 3 b3 y^2) - 1,
    // grows as y^3 away from the middle, so twice its size at the slice's
    // ends bounds it over the slice. A first step no larger than 2^-57 degC
    // divided by that bound is off by less than 2^-57 degC on its account
    // (see Temperature); steps are kept up to 2^-30 degC at most.
    const Extended threeB3 = Extended::FromInt(3) * b3;
    Extended worst;
    for (const Extended y : {width * half, -(width * half)}) {
      const Extended at = t + y * (b1 + y * (b2 + y * b3));
      worst = std::max(worst, Abs(SlopeOf(c, at) * (b1 + y * (b2 + b2 + y * threeB3)) - Extended::FromInt(1)));
    }
    const Extended cap = Extended::FromBits(static_cast<std::uint16_t>(16383 - 30), kTopBit);
    const Extended halfBudget = Extended::FromBits(static_cast<std::uint16_t>(16383 - 58), kTopBit);  // 2^-57 / 2
    const Extended oneStep = worst.IsZero() ? cap : std::min(cap, halfBudget / worst);
    slices.push_back({t * P(c, t), t, b1, b2, b3, b2 + b2, threeB3, oneStep});
  }
  slices_ = std::move(slices);
}

// The slice d falls in, or nullptr outside them all (and for d of the other
// sign, infinities and NaNs).
const Curve::InverseSlice* Curve::SliceFor(Extended d) const {
  if (slices_.empty() || d.SignBit() != slicesNegative_) return nullptr;
  const std::uint64_t index = WholeMultiples(d, sliceExponent_) - firstSlice_;  // wraps around below the first
  return index < slices_.size() ? &slices_[static_cast<std::size_t>(index)] : nullptr;
}

Extended Curve::Resistance(Extended celsius) const {
  const bool iterated = sensor_.family->form != Form::kLinear &&
                        (iteratedBelow_ ? celsius < split_ : !(celsius < split_));
  return r0_ + celsius * P(iterated ? iterated_ : closed_, celsius);
}

Extended Curve::Slope(Extended celsius) const {
  const bool iterated = sensor_.family->form != Form::kLinear &&
                        (iteratedBelow_ ? celsius < split_ : !(celsius < split_));
  return SlopeOf(iterated ? iterated_ : closed_, celsius);
}

bool Curve::OnIteratedSide(Extended ohms) const {
  return sensor_.family->form != Form::kLinear && (iteratedBelow_ ? ohms < splitOhms_ : !(ohms < splitOhms_));
}

// The root of R(t) = ohms on the iterated side. F(t) = t P(t) - d, d = ohms -
// R0, rises with t. The bracket [low, high] always has F(low) < 0 < F(high)
// (the far end assumed, not evaluated, until the iteration lands there);
// Newton steps that leave it are replaced by halving it, and a step too small
// to move t moves it one unit in the last place towards the root, so that the
// far end catches up once Newton has converged from one side.
std::optional<Curve::Bracket> Curve::RootBracket(Extended ohms) const {
  if (!OnIteratedSide(ohms)) return std::nullopt;
  const Extended d = ohms - r0_;  // exact for R0 / 2 <= ohms <= 2 R0
  const Extended notEvaluated = Extended::FromBits(0x7FFF, kTopBit);  // +infinity
  Bracket b{};
  if (iteratedBelow_) {
    b = {bracketEnd_, split_, -notEvaluated, -d, 0};
  } else {
    b = {split_, bracketEnd_, splitOhms_ - ohms, notEvaluated, 0};
    if (b.fLow.IsZero()) return Bracket{split_, split_, b.fLow, b.fLow, 0};
  }
  const Extended half = Extended::FromBits(0x3FFE, kTopBit);
  const CurvePiece& c = iterated_;

  // A first guess. Inside the range, the cubic of the inverse on d's slice,
  // whose derivative stands in for 1 / slope, so that no slope is evaluated
  // and one step reaches the last place; the bracket then closes after 2.4
  // evaluations on average, rarely more than three (rounding makes the
  // computed curve a staircase a few units wide at the last place, so a step
  // may land a unit or two short). Beyond the range's end, below 0 degC,
  // the series of the inverse, t = u + g2 u^2 + g3 u^3 + g4 u^4 with
  // u = d / p0, is within 0.01 degC (p1 u / p0 stays under 0.04), so that two
  // Newton steps reach the last place. Nickel above 100 degC bends too much
  // for the series (p1 u / p0 reaches 0.25); there the quadratic part's root,
  // t (p0 + p1 t) = d, is the guess.
  Extended t;
  Extended inverseSlope;
  Extended moved = Extended::FromInt(1);
  if (const InverseSlice* slice = SliceFor(d)) {
    const Extended y = d - slice->d;
    t = slice->t + y * (slice->b1 + y * (slice->b2 + y * slice->b3));
    inverseSlope = slice->b1 + y * (slice->twoB2 + y * slice->threeB3);
    moved = Extended();
  } else if (iteratedBelow_) {
    const Extended u = d / c.p[0];
    t = u + u * u * (g_[0] + u * (g_[1] + u * g_[2]));
  } else {
    t = (d + d) / (c.p[0] + Sqrt(c.p[0] * c.p[0] + (c.p[1] + c.p[1]) * (d + d)));
  }
  if (!(b.low < t && t < b.high)) {
    t = b.low + (b.high - b.low) * half;
    moved = Extended::FromInt(1);
  }
  // Once a step has moved t by less than 2^-20 degC, the slope there differs
  // from the slope at the root by a part in 10^9 or less, which still gains
  // nine digits a step: from then on the last 1 / slope is used again (from
  // a slice's start, the slice's). The limit only matters if the steps kept
  // failing, and is far above the halvings (under 200) that take the bracket
  // from 320 degC wide down to one unit in the last place.
  const Extended small = Extended::FromBits(static_cast<std::uint16_t>(16383 - 20), kTopBit);
  for (int step = 0; step < 400; ++step) {
    const Extended f = t * P(c, t) - d;
    ++b.steps;
    if (f.IsZero()) return Bracket{t, t, f, f, b.steps};
    if (Negative(f)) {
      b.low = t;
      b.fLow = f;
    } else {
      b.high = t;
      b.fHigh = f;
    }
    if (NextUp(b.low) == b.high) break;
    if (!(Abs(moved) < small)) inverseSlope = Extended::FromInt(1) / SlopeOf(c, t);
    Extended next = t - f * inverseSlope;
    moved = next - t;
    if (next == t) {
      next = Negative(f) ? NextUp(t) : NextDown(t);
    } else if (!(b.low < next && next < b.high)) {
      next = b.low + (b.high - b.low) * half;
    }
    t = next;
  }
  return b;
}

Extended Curve::Temperature(Extended ohms) const {
  // Inside the range on the iterated side, one Newton step from the slice's
  // cubic, with the cubic's derivative for 1 / slope, usually settles it. With
  // e the start's distance from the root t* and r the stand-in's relative
  // error, the step lands at t* - r e + (F'' / 2 F') e^2 - delta (1 + r) / F',
  // delta being the computed F's own error, plus half a unit in the last place
  // for the subtraction. The bracket's bound (core/equations.h) already
  // allows delta / F' and the unit; a step under the slice's oneStep keeps
  // r e under 2^-57 degC and e under 2^-30 degC, so that e^2 F'' / F' stays
  // below 1e-20 degC: together still under 1.5e-15 degC. A larger step, or a
  // result that leaves the iterated side, goes to the bracket.
  if (OnIteratedSide(ohms)) {
    const Extended d = ohms - r0_;
    if (const InverseSlice* slice = SliceFor(d)) {
      const Extended y = d - slice->d;
      const Extended start = slice->t + y * (slice->b1 + y * (slice->b2 + y * slice->b3));
      const Extended step = (start * P(iterated_, start) - d) * (slice->b1 + y * (slice->twoB2 + y * slice->threeB3));
      const Extended t = start - step;
      const bool inside = iteratedBelow_ ? bracketEnd_ < t && t < split_ : split_ < t && t < bracketEnd_;
      if (Abs(step) < slice->oneStep && inside) return t;
    }
    const std::optional<Bracket> b = RootBracket(ohms);
    return Abs(b->fLow) <= Abs(b->fHigh) ? b->low : b->high;
  }
  const Extended d = ohms - r0_;  // exact for R0 / 2 <= ohms <= 2 R0
  if (closed_.degree == 0) return d / closed_.p[0];
  // The root of p1 t^2 + p0 t - d = 0 that is 0 at d = 0, written so that
  // nothing cancels.
  return (d + d) / (closed_.p[0] + Sqrt(p0Squared_ + fourP1_ * d));
}

// The slope s0 + s1 t + s2 t^2 + s3 t^3 is positive at both ends and
// wherever it turns between them (the roots of s1 + 2 s2 t + 3 s3 t^2).
bool Curve::RisesOver(const CurvePiece& piece, Extended from, Extended to) const {
  std::vector<Extended> points = {from, to};
  const Extended zero;
  const Extended two = Extended::FromInt(2);
  const Extended three = Extended::FromInt(3);
  const auto& s = piece.s;
  if (piece.degree >= 3 && !(s[3] == zero)) {
    const Extended qa = three * s[3];
    const Extended qb = two * s[2];
    const Extended discriminant = qb * qb - Extended::FromInt(4) * qa * s[1];
    if (!Negative(discriminant)) {
      const Extended root = Sqrt(discriminant);
      points.push_back((-qb + root) / (two * qa));
      points.push_back((-qb - root) / (two * qa));
    }
  } else if (piece.degree >= 2 && !(s[2] == zero)) {
    points.push_back(-s[1] / (two * s[2]));
  }
  for (const Extended t : points) {
    if (t.IsNaN() || t < from || to < t) continue;
    if (!(zero < SlopeOf(piece, t))) return false;
  }
  return true;
}

bool Curve::Rises() const {
  const Extended low = Extended::FromInt(lowCelsius());
  const Extended high = Extended::FromInt(highCelsius());
  if (sensor_.family->form == Form::kLinear) return RisesOver(closed_, low, high);
  if (iteratedBelow_) return RisesOver(iterated_, low, split_) && RisesOver(closed_, split_, high);
  return RisesOver(closed_, low, split_) && RisesOver(iterated_, split_, high);
}

bool Curve::OhmsNearRangeEnd(Extended ohms) const {
  return (nearLowFrom_ <= ohms && ohms <= nearLowTo_) || (nearHighFrom_ <= ohms && ohms <= nearHighTo_);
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

int Compare(const ExactNumber& x, const ExactNumber& y) {
  if (x.digits.empty() || y.digits.empty() || x.negative != y.negative) {
    const int sx = x.digits.empty() ? 0 : (x.negative ? -1 : 1);
    const int sy = y.digits.empty() ? 0 : (y.negative ? -1 : 1);
    return sx < sy ? -1 : (sx > sy ? 1 : 0);
  }
  // The same sign: compare the magnitudes, first by their number of digits
  // before the point, then digit by digit.
  int magnitude = 0;
  const std::int64_t wholeX = static_cast<std::int64_t>(x.digits.size()) + x.exponent;
  const std::int64_t wholeY = static_cast<std::int64_t>(y.digits.size()) + y.exponent;
  if (wholeX != wholeY) {
    magnitude = wholeX < wholeY ? -1 : 1;
  } else {
    const std::size_t n = std::max(x.digits.size(), y.digits.size());
    for (std::size_t i = 0; i < n && magnitude == 0; ++i) {
      const char a = i < x.digits.size() ? x.digits[i] : '0';
      const char b = i < y.digits.size() ? y.digits[i] : '0';
      if (a != b) magnitude = a < b ? -1 : 1;
    }
  }
  return x.negative ? -magnitude : magnitude;
}

std::optional<FourDecimals> EquationToTemperature(const Curve& curve, Extended ohms, const ExactNumber* typed) {
  const bool byDecimal = typed != nullptr && curve.OhmsNearRangeEnd(ohms);
  const bool inside = byDecimal ? Compare(curve.lowExact(), *typed) <= 0 && Compare(*typed, curve.highExact()) <= 0
                                : curve.lowOhms() <= ohms && ohms <= curve.highOhms();
  if (!inside) return std::nullopt;
  return RoundResult(curve.Temperature(ohms));
}

std::optional<FourDecimals> EquationToResistance(const Curve& curve, Extended celsius) {
  if (!(Extended::FromInt(curve.lowCelsius()) <= celsius && celsius <= Extended::FromInt(curve.highCelsius()))) {
    return std::nullopt;
  }
  return RoundResult(curve.Resistance(celsius));
}

}  // namespace ohmvist
