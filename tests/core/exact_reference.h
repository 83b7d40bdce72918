// Exact arithmetic for checking the standards' equations: signed integers of
// up to 768 bits and the equations evaluated on them as fractions, written
// from the standards' coefficients without any of the product's code. Slow
// next to the product, but it never rounds.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

namespace ohmvist::exact {

class Big {
 public:
  Big() = default;
  Big(std::int64_t v) : negative_(v < 0) {  // NOLINT: implicit on purpose, for formulas
    SetMagnitude(v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
  }
  static Big Unsigned(std::uint64_t v) {
    Big b;
    b.SetMagnitude(v);
    return b;
  }

  bool negative() const { return negative_ && size_ > 0; }

  Big operator-() const {
    Big b = *this;
    b.negative_ = !negative_;
    return b;
  }

  // *this * 2^bits, bits >= 0.
  Big Shifted(int bits) const {
    Big b;
    b.negative_ = negative_;
    const int words = bits / 32;
    const int rest = bits % 32;
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t t = (std::uint64_t{limbs_[Index(i)]} << rest) | carry;
      b.Put(i + words, static_cast<std::uint32_t>(t));
      carry = t >> 32;
    }
    if (carry != 0) b.Put(size_ + words, static_cast<std::uint32_t>(carry));
    b.Trim();
    return b;
  }

  friend Big operator+(const Big& a, const Big& b) {
    if (a.negative_ == b.negative_) {
      Big r = AddMagnitudes(a, b);
      r.negative_ = a.negative_;
      return r;
    }
    if (CompareMagnitudes(a, b) >= 0) {
      Big r = SubtractMagnitudes(a, b);
      r.negative_ = a.negative_;
      return r;
    }
    Big r = SubtractMagnitudes(b, a);
    r.negative_ = b.negative_;
    return r;
  }
  friend Big operator-(const Big& a, const Big& b) { return a + (-b); }

  friend Big operator*(const Big& a, const Big& b) {
    Big r;
    if (a.size_ == 0 || b.size_ == 0) return r;
    if (a.size_ + b.size_ > kLimbs) throw std::overflow_error("exact::Big overflow");
    for (int i = 0; i < a.size_; ++i) {
      std::uint64_t carry = 0;
      for (int j = 0; j < b.size_; ++j) {
        const std::uint64_t t = std::uint64_t{a.limbs_[Index(i)]} * b.limbs_[Index(j)] + r.limbs_[Index(i + j)] + carry;
        r.limbs_[Index(i + j)] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      r.limbs_[Index(i + b.size_)] = static_cast<std::uint32_t>(carry);
    }
    r.size_ = a.size_ + b.size_;
    r.negative_ = a.negative_ != b.negative_;
    r.Trim();
    return r;
  }

  // The sign of a - b: -1, 0 or 1.
  friend int Compare(const Big& a, const Big& b) {
    const bool na = a.negative();
    const bool nb = b.negative();
    if (na != nb) return na ? -1 : 1;
    const int m = CompareMagnitudes(a, b);
    return na ? -m : m;
  }

 private:
  static constexpr int kLimbs = 24;
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  void SetMagnitude(std::uint64_t v) {
    limbs_[0] = static_cast<std::uint32_t>(v);
    limbs_[1] = static_cast<std::uint32_t>(v >> 32);
    size_ = 2;
    Trim();
  }
  void Put(int i, std::uint32_t v) {
    if (i >= kLimbs) throw std::overflow_error("exact::Big overflow");
    limbs_[Index(i)] = v;
    if (i + 1 > size_) size_ = i + 1;
  }
  void Trim() {
    while (size_ > 0 && limbs_[Index(size_ - 1)] == 0) --size_;
  }
  static int CompareMagnitudes(const Big& a, const Big& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[Index(i)] != b.limbs_[Index(i)]) return a.limbs_[Index(i)] < b.limbs_[Index(i)] ? -1 : 1;
    }
    return 0;
  }
  static Big AddMagnitudes(const Big& a, const Big& b) {
    Big r;
    const int n = a.size_ > b.size_ ? a.size_ : b.size_;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t{a.limbs_[Index(i)]} + b.limbs_[Index(i)] + carry;
      r.limbs_[Index(i)] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    r.size_ = n;
    if (carry != 0) r.Put(n, 1);
    return r;
  }
  // |a| - |b| for |a| >= |b|.
  static Big SubtractMagnitudes(const Big& a, const Big& b) {
    Big r;
    std::int64_t borrow = 0;
    for (int i = 0; i < a.size_; ++i) {
      std::int64_t t = std::int64_t{a.limbs_[Index(i)]} - b.limbs_[Index(i)] - borrow;
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      r.limbs_[Index(i)] = static_cast<std::uint32_t>(t);
    }
    r.size_ = a.size_;
    r.Trim();
    return r;
  }

  bool negative_ = false;
  int size_ = 0;  // limbs in use, without leading zero limbs
  std::array<std::uint32_t, kLimbs> limbs_{};
};

inline Big TenTo(int n) {
  Big p = 1;
  for (int i = 0; i < n; ++i) p = p * 10;
  return p;
}

// numerator / denominator, denominator > 0.
struct Fraction {
  Big numerator;
  Big denominator;
};

// The sign of a - b.
inline int Compare(const Fraction& a, const Fraction& b) {
  return Compare(a.numerator * b.denominator, b.numerator * a.denominator);
}

// A decimal digits * 10^exponent, exponent <= 0.
struct Dec {
  std::int64_t digits;
  int exponent;
};

// A curve R(t) = R0 W(t) with decimal R0 and coefficients:
//   platinum: W = 1 + a t + b t^2 + [t < 0] c (t - 100) t^3
//   copper:   W = 1 + a t + [t < 0] (b t (t + 6.7) + c t^3)
//   nickel:   W = 1 + a t + b t^2 + [t >= 100] c (t - 100) t^2
//   linear:   W = 1 + a t
struct Curve {
  enum class Form { kPlatinum, kCopper, kNickel, kLinear } form;
  Dec r0;
  Dec a;
  Dec b;
  Dec c;
};

// x * 10^(scale + x.exponent) as an integer, for scale >= -x.exponent.
inline Big Scaled(Dec x, int scale) { return Big(x.digits) * TenTo(scale + x.exponent); }

// R(t) = R0 W(t) exactly, for t = p / q: W's terms over one denominator
// 10^e q^n, e the largest number of decimals among a, b and c.
inline Fraction Resistance(const Curve& k, const Fraction& t) {
  const Big& p = t.numerator;
  const Big& q = t.denominator;
  int e = 0;
  for (const Dec& x : {k.a, k.b, k.c}) e = -x.exponent > e ? -x.exponent : e;
  const Big scale = TenTo(e);
  const Big a = Scaled(k.a, e);
  const Big b = Scaled(k.b, e);
  const Big c = Scaled(k.c, e);
  const Big r0 = Big(k.r0.digits);
  const Big r0Scale = TenTo(-k.r0.exponent);
  const Big q2 = q * q;
  const Big p2 = p * p;
  switch (k.form) {
    case Curve::Form::kPlatinum: {
      Big n = scale * q2 * q2 + a * p * q2 * q + b * p2 * q2;
      if (p.negative()) n = n + c * (p - Big(100) * q) * p2 * p;
      return {r0 * n, r0Scale * scale * q2 * q2};
    }
    case Curve::Form::kCopper: {
      // Over 10^(e + 1) q^3, for the 6.7.
      Big n = Big(10) * scale * q2 * q + Big(10) * a * p * q2;
      if (p.negative()) n = n + b * p * (Big(10) * p + Big(67) * q) * q + Big(10) * c * p2 * p;
      return {r0 * n, r0Scale * Big(10) * scale * q2 * q};
    }
    case Curve::Form::kNickel: {
      Big n = scale * q2 * q + a * p * q2 + b * p2 * q;
      if (Compare(p, Big(100) * q) >= 0) n = n + c * (p - Big(100) * q) * p2;
      return {r0 * n, r0Scale * scale * q2 * q};
    }
    case Curve::Form::kLinear:
      return {r0 * (scale * q + a * p), r0Scale * scale * q};
  }
  throw std::logic_error("unknown form");
}

}  // namespace ohmvist::exact
