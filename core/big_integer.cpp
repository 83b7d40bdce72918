#include "core/big_integer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ohmvist {
namespace {

using Words = std::vector<std::uint32_t>;

void Trim(Words& w) {
  while (!w.empty() && w.back() == 0) w.pop_back();
}

std::strong_ordering CompareMagnitudes(const Words& x, const Words& y) {
  if (x.size() != y.size()) return x.size() <=> y.size();
  for (std::size_t i = x.size(); i-- > 0;) {
    if (x[i] != y[i]) return x[i] <=> y[i];
  }
  return std::strong_ordering::equal;
}

Words AddMagnitudes(const Words& x, const Words& y) {
  const Words& longer = x.size() >= y.size() ? x : y;
  const Words& shorter = x.size() >= y.size() ? y : x;
  Words sum(longer.size() + 1);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    carry += std::uint64_t{longer[i]} + (i < shorter.size() ? shorter[i] : 0);
    sum[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  sum.back() = static_cast<std::uint32_t>(carry);
  Trim(sum);
  return sum;
}

// x - y for x >= y.
Words SubtractMagnitudes(const Words& x, const Words& y) {
  Words difference(x.size());
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    std::int64_t t = std::int64_t{x[i]} - (i < y.size() ? y[i] : 0) - borrow;
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += std::int64_t{1} << 32;
    difference[i] = static_cast<std::uint32_t>(t);
  }
  Trim(difference);
  return difference;
}

Words MultiplyMagnitudes(const Words& x, const Words& y) {
  if (x.empty() || y.empty()) return {};
  Words product(x.size() + y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < y.size(); ++j) {
      carry += std::uint64_t{x[i]} * y[j] + product[i + j];
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    product[i + y.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(product);
  return product;
}

std::size_t BitLengthOf(const Words& w) {
  if (w.empty()) return 0;
  return 32 * (w.size() - 1) + static_cast<std::size_t>(std::bit_width(w.back()));
}

bool Bit(const Words& w, std::size_t i) { return ((w[i / 32] >> (i % 32)) & 1) != 0; }

// w * 2 + bit, in place.
void ShiftInBit(Words& w, bool bit) {
  std::uint32_t carry = bit ? 1 : 0;
  for (std::uint32_t& word : w) {
    const std::uint32_t next = word >> 31;
    word = word << 1 | carry;
    carry = next;
  }
  if (carry != 0) w.push_back(carry);
}

// Binary long division of magnitudes, one quotient bit per step: the top
// bits of the dividend that are shorter than the divisor go into the
// remainder at once, so the steps are as many as the quotient has bits.
std::pair<Words, Words> DivideMagnitudes(const Words& dividend, const Words& divisor) {
  const std::size_t dividendBits = BitLengthOf(dividend);
  const std::size_t divisorBits = BitLengthOf(divisor);
  if (dividendBits < divisorBits) return {Words{}, dividend};
  const std::size_t quotientBits = dividendBits - divisorBits + 1;
  // The dividend's bits above the quotient's, shifted down.
  Words remainder;
  const std::size_t wordShift = quotientBits / 32;
  const unsigned bitShift = quotientBits % 32;
  for (std::size_t i = wordShift; i < dividend.size(); ++i) {
    std::uint32_t word = dividend[i] >> bitShift;
    if (bitShift != 0 && i + 1 < dividend.size()) word |= dividend[i + 1] << (32 - bitShift);
    remainder.push_back(word);
  }
  Trim(remainder);
  Words quotient((quotientBits + 31) / 32);
  for (std::size_t i = quotientBits; i-- > 0;) {
    ShiftInBit(remainder, Bit(dividend, i));
    Trim(remainder);
    if (CompareMagnitudes(remainder, divisor) >= 0) {
      remainder = SubtractMagnitudes(remainder, divisor);
      quotient[i / 32] |= std::uint32_t{1} << (i % 32);
    }
  }
  Trim(quotient);
  return {std::move(quotient), std::move(remainder)};
}

}  // namespace

BigInteger::BigInteger(std::int64_t value) : negative_(value < 0) {
  std::uint64_t m = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  while (m != 0) {
    magnitude_.push_back(static_cast<std::uint32_t>(m));
    m >>= 32;
  }
}

BigInteger BigInteger::Make(bool negative, Words magnitude) {
  BigInteger x;
  x.magnitude_ = std::move(magnitude);
  x.negative_ = negative && !x.magnitude_.empty();
  return x;
}

BigInteger BigInteger::FromDigits(std::string_view digits) {
  // Nine digits at a time.
  BigInteger x;
  const BigInteger billion(1'000'000'000);
  std::size_t i = 0;
  while (i < digits.size()) {
    const std::size_t take = std::min<std::size_t>(9, digits.size() - i);
    std::int64_t chunk = 0;
    std::int64_t scale = 1;
    for (std::size_t j = 0; j < take; ++j) {
      chunk = chunk * 10 + (digits[i + j] - '0');
      scale *= 10;
    }
    x = x * BigInteger(scale) + BigInteger(chunk);
    i += take;
  }
  return x;
}

BigInteger BigInteger::PowerOfTen(int n) {
  BigInteger power(1);
  BigInteger square(10);
  for (; n > 0; n >>= 1) {
    if ((n & 1) != 0) power *= square;
    if (n > 1) square *= square;
  }
  return power;
}

BigInteger BigInteger::Abs() const { return Make(false, magnitude_); }

std::size_t BigInteger::BitLength() const { return BitLengthOf(magnitude_); }

std::string BigInteger::ToString() const {
  if (IsZero()) return "0";
  std::string digits;  // backwards
  Words rest = magnitude_;
  while (!rest.empty()) {
    // Short division by 10^9: nine digits at a time.
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const std::uint64_t t = remainder << 32 | rest[i];
      rest[i] = static_cast<std::uint32_t>(t / 1'000'000'000);
      remainder = t % 1'000'000'000;
    }
    Trim(rest);
    for (int j = 0; j < 9 && (remainder != 0 || !rest.empty()); ++j) {
      digits += static_cast<char>('0' + remainder % 10);
      remainder /= 10;
    }
  }
  if (negative_) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

BigInteger BigInteger::operator-() const { return Make(!negative_, magnitude_); }

BigInteger operator+(const BigInteger& x, const BigInteger& y) {
  if (x.negative_ == y.negative_) return BigInteger::Make(x.negative_, AddMagnitudes(x.magnitude_, y.magnitude_));
  if (CompareMagnitudes(x.magnitude_, y.magnitude_) >= 0) {
    return BigInteger::Make(x.negative_, SubtractMagnitudes(x.magnitude_, y.magnitude_));
  }
  return BigInteger::Make(y.negative_, SubtractMagnitudes(y.magnitude_, x.magnitude_));
}

BigInteger operator-(const BigInteger& x, const BigInteger& y) { return x + -y; }

BigInteger operator*(const BigInteger& x, const BigInteger& y) {
  return BigInteger::Make(x.negative_ != y.negative_, MultiplyMagnitudes(x.magnitude_, y.magnitude_));
}

std::strong_ordering operator<=>(const BigInteger& x, const BigInteger& y) {
  if (x.negative_ != y.negative_) return x.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const std::strong_ordering magnitudes = CompareMagnitudes(x.magnitude_, y.magnitude_);
  return x.negative_ ? 0 <=> magnitudes : magnitudes;
}

BigInteger::Division BigInteger::Divide(const BigInteger& dividend, const BigInteger& divisor) {
  if (divisor.IsZero()) throw std::domain_error("division by zero");
  auto [quotient, remainder] = DivideMagnitudes(dividend.magnitude_, divisor.magnitude_);
  return {Make(dividend.negative_ != divisor.negative_, std::move(quotient)),
          Make(dividend.negative_, std::move(remainder))};
}

namespace {

// |n| * 10^shift / |d|, truncated, and what is left over, over the divisor
// it is left over from.
struct ScaledQuotient {
  BigInteger quotient;
  BigInteger remainder;
  BigInteger divisor;
};

ScaledQuotient Scaled(const BigInteger& n, const BigInteger& d, int shift) {
  const BigInteger scaledN = shift > 0 ? n.Abs() * BigInteger::PowerOfTen(shift) : n.Abs();
  BigInteger scaledD = shift < 0 ? d.Abs() * BigInteger::PowerOfTen(-shift) : d.Abs();
  BigInteger::Division q = BigInteger::Divide(scaledN, scaledD);
  return {std::move(q.quotient), std::move(q.remainder), std::move(scaledD)};
}

// Half away from zero: up when the remainder is at least half the divisor.
BigInteger RoundedUp(const ScaledQuotient& q) {
  return q.remainder + q.remainder >= q.divisor ? q.quotient + BigInteger(1) : q.quotient;
}

}  // namespace

RoundedDecimal RoundToSignificant(const BigInteger& numerator, const BigInteger& denominator, int significant) {
  RoundedDecimal r;
  if (denominator.IsZero()) throw std::domain_error("division by zero");
  if (numerator.IsZero()) return r;
  r.negative = (numerator.Sign() < 0) != (denominator.Sign() < 0);
  const BigInteger low = BigInteger::PowerOfTen(significant - 1);
  const BigInteger high = BigInteger::PowerOfTen(significant);
  // The quotient lies in [2^(bits - 1), 2^(bits + 1)): a first guess at the
  // decimal exponent of its leading digit, then corrected a step at a time.
  const auto bits =
      static_cast<double>(numerator.BitLength()) - static_cast<double>(denominator.BitLength());
  int exponent = static_cast<int>(std::floor(bits * 0.30102999566398120));
  for (;;) {
    const ScaledQuotient q = Scaled(numerator, denominator, significant - 1 - exponent);
    if (q.quotient < low) {
      --exponent;
    } else if (q.quotient >= high) {
      ++exponent;
    } else {
      BigInteger digits = RoundedUp(q);
      r.exponent = exponent - significant + 1;
      if (digits == high) {  // 99...95 and up becomes the next power of ten
        digits = low;
        ++r.exponent;
      }
      r.digits = std::stoull(digits.ToString());
      return r;
    }
  }
}

BigInteger RoundToDecimals(const BigInteger& numerator, const BigInteger& denominator, int decimals) {
  const BigInteger magnitude = RoundedUp(Scaled(numerator, denominator, decimals));
  return (numerator.Sign() < 0) != (denominator.Sign() < 0) ? -magnitude : magnitude;
}

}  // namespace ohmvist
