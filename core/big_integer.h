// Signed integers of any size, for exact rational arithmetic where the
// extended format cannot be exact (fitting a curve to calibration points).
//
// Plain schoolbook algorithms: the numbers met here have a few thousand bits
// at most, and a division's quotient has a few dozen (RoundToSignificant).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ohmvist {

class BigInteger {
 public:
  BigInteger() = default;  // zero
  BigInteger(std::int64_t value);  // NOLINT: an integer is a BigInteger

  // The integer the decimal digits '0'...'9' of `digits` write (zero when empty).
  static BigInteger FromDigits(std::string_view digits);
  static BigInteger PowerOfTen(int n);  // n >= 0

  bool IsZero() const { return magnitude_.empty(); }
  int Sign() const { return IsZero() ? 0 : negative_ ? -1 : 1; }
  BigInteger Abs() const;
  // The number of bits of the magnitude: 0 for zero.
  std::size_t BitLength() const;

  // The decimal digits, a '-' in front of a negative number.
  std::string ToString() const;

  BigInteger operator-() const;
  friend BigInteger operator+(const BigInteger& x, const BigInteger& y);
  friend BigInteger operator-(const BigInteger& x, const BigInteger& y);
  friend BigInteger operator*(const BigInteger& x, const BigInteger& y);
  BigInteger& operator+=(const BigInteger& y) { return *this = *this + y; }
  BigInteger& operator-=(const BigInteger& y) { return *this = *this - y; }
  BigInteger& operator*=(const BigInteger& y) { return *this = *this * y; }

  friend bool operator==(const BigInteger& x, const BigInteger& y) = default;
  friend std::strong_ordering operator<=>(const BigInteger& x, const BigInteger& y);

  struct Division;
  // The quotient truncated towards zero and the remainder, which has the
  // dividend's sign. Throws std::domain_error for a zero divisor.
  static Division Divide(const BigInteger& dividend, const BigInteger& divisor);

 private:
  using Words = std::vector<std::uint32_t>;  // least significant first, no zero word on top
  static BigInteger Make(bool negative, Words magnitude);

  bool negative_ = false;  // never set for zero
  Words magnitude_;
};

struct BigInteger::Division {
  BigInteger quotient;
  BigInteger remainder;
};

// A decimal number sign * digits * 10^exponent.
struct RoundedDecimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;
};

// numerator / denominator rounded to `significant`
// significant digits (1 to 18), halves away from zero, from the exact
// quotient: digits lies in [10^(significant-1), 10^significant), or is 0 for
// a zero quotient. Throws std::domain_error for a zero denominator.
RoundedDecimal RoundToSignificant(const BigInteger& numerator, const BigInteger& denominator, int significant);

// numerator / denominator rounded to an integer number of 10^-decimals,
// halves away from zero: the result times 10^-decimals is the rounded value.
// Throws std::domain_error for a zero denominator.
BigInteger RoundToDecimals(const BigInteger& numerator, const BigInteger& denominator, int decimals);

}  // namespace ohmvist
