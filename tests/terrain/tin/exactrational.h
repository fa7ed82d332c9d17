// Exact rational arithmetic for test oracles: every finite double is a
// rational m * 2^e, and sums, differences, products and quotients of
// rationals are exact, so a sign computed here is the true sign of the
// formula on the doubles given. Slow and simple on purpose: it shares
// nothing with the expansion arithmetic of the code under test.
#pragma once

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace exact {

// Integer of any size: sign and magnitude, the magnitude in 32-bit limbs,
// lowest first, without leading zero limbs (zero has none).
class BigInt {
 public:
  BigInt() = default;
  BigInt(std::int64_t v) {  // NOLINT: integers convert implicitly
    negative_ = v < 0;
    std::uint64_t m = negative_ ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    while (m != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(m));
      m >>= 32;
    }
  }

  int sign() const { return limbs_.empty() ? 0 : negative_ ? -1 : 1; }

  BigInt shifted(unsigned bits) const {  // * 2^bits
    if (limbs_.empty()) return *this;
    BigInt r;
    r.negative_ = negative_;
    r.limbs_.assign(bits / 32, 0);
    const unsigned s = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t l : limbs_) {
      r.limbs_.push_back(s == 0 ? l : (l << s) | carry);
      carry = s == 0 ? 0 : l >> (32 - s);
    }
    if (carry != 0) r.limbs_.push_back(carry);
    return r;
  }

  friend BigInt operator-(BigInt a) {
    if (!a.limbs_.empty()) a.negative_ = !a.negative_;
    return a;
  }
  friend BigInt operator+(const BigInt& a, const BigInt& b) {
    if (a.negative_ == b.negative_) return with_sign(add_mag(a.limbs_, b.limbs_), a.negative_);
    if (less_mag(a.limbs_, b.limbs_)) return with_sign(sub_mag(b.limbs_, a.limbs_), b.negative_);
    return with_sign(sub_mag(a.limbs_, b.limbs_), a.negative_);
  }
  friend BigInt operator-(const BigInt& a, const BigInt& b) { return a + (-b); }
  friend BigInt operator*(const BigInt& a, const BigInt& b) {
    if (a.limbs_.empty() || b.limbs_.empty()) return BigInt();
    std::vector<std::uint32_t> r(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        const std::uint64_t t =
            static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + r[i + j] + carry;
        r[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      r[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    return with_sign(std::move(r), a.negative_ != b.negative_);
  }

 private:
  using Limbs = std::vector<std::uint32_t>;

  static BigInt with_sign(Limbs m, bool negative) {
    while (!m.empty() && m.back() == 0) m.pop_back();
    BigInt r;
    r.limbs_ = std::move(m);
    r.negative_ = negative && !r.limbs_.empty();
    return r;
  }
  static bool less_mag(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;)
      if (a[i] != b[i]) return a[i] < b[i];
    return false;
  }
  static Limbs add_mag(const Limbs& a, const Limbs& b) {
    Limbs r;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
      const std::uint64_t t = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
      r.push_back(static_cast<std::uint32_t>(t));
      carry = t >> 32;
    }
    if (carry != 0) r.push_back(static_cast<std::uint32_t>(carry));
    return r;
  }
  static Limbs sub_mag(const Limbs& a, const Limbs& b) {  // |a| >= |b|
    Limbs r;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      r.push_back(static_cast<std::uint32_t>(t));
    }
    return r;
  }

  bool negative_ = false;
  Limbs limbs_;
};

// num / den with den > 0, not reduced (only signs and comparisons are asked).
class Rational {
 public:
  Rational() : num_(0), den_(1) {}
  Rational(std::int64_t v) : num_(v), den_(1) {}  // NOLINT: integers convert implicitly
  // The double's exact value.
  static Rational of(double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("not a finite double");
    int e = 0;
    const double f = std::frexp(v, &e);  // v = f * 2^e, 0.5 <= |f| < 1
    const auto m = static_cast<std::int64_t>(std::ldexp(f, 53));  // exact: 53 bits
    e -= 53;
    Rational r;
    if (e >= 0) {
      r.num_ = BigInt(m).shifted(static_cast<unsigned>(e));
    } else {
      r.num_ = BigInt(m);
      r.den_ = BigInt(1).shifted(static_cast<unsigned>(-e));
    }
    return r;
  }

  int sign() const { return num_.sign(); }

  friend Rational operator+(const Rational& a, const Rational& b) {
    return Rational(a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_);
  }
  friend Rational operator-(const Rational& a, const Rational& b) {
    return Rational(a.num_ * b.den_ - b.num_ * a.den_, a.den_ * b.den_);
  }
  friend Rational operator*(const Rational& a, const Rational& b) {
    return Rational(a.num_ * b.num_, a.den_ * b.den_);
  }
  friend Rational operator/(const Rational& a, const Rational& b) {
    if (b.sign() == 0) throw std::domain_error("division by zero");
    const Rational r(a.num_ * b.den_, a.den_ * b.num_);
    return b.sign() < 0 ? Rational(-r.num_, -r.den_) : r;
  }
  friend std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
    return (a - b).sign() <=> 0;
  }
  friend bool operator==(const Rational& a, const Rational& b) { return (a - b).sign() == 0; }

 private:
  Rational(BigInt n, BigInt d) : num_(std::move(n)), den_(std::move(d)) {}
  BigInt num_;
  BigInt den_;
};

}  // namespace exact
