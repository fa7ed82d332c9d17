#include "predicates.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace terrain {

namespace {

// ---- expansion arithmetic ---------------------------------------------------
// A real held exactly as a sum of non-overlapping doubles in increasing
// magnitude (Priest, Shewchuk). Correct under round-to-nearest without
// extended precision and without contraction of a*b+c, which the build
// guarantees (-ffp-contract=off, SSE2).

void two_sum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bvirt = x - a;
  const double avirt = x - bvirt;
  const double bround = b - bvirt;
  const double around = a - avirt;
  y = around + bround;
}

void fast_two_sum(double a, double b, double& x, double& y) {  // |a| >= |b|
  x = a + b;
  const double bvirt = x - a;
  y = b - bvirt;
}

void two_diff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bvirt = a - x;
  const double avirt = x + bvirt;
  const double bround = bvirt - b;
  const double around = a - avirt;
  y = around + bround;
}

void two_product(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);  // the exact rounding error of the product
}

class expansion {
 public:
  static expansion of(double a) {
    expansion e;
    if (a != 0) e.c_.push_back(a);
    return e;
  }
  static expansion diff(double a, double b) {
    double x, y;
    two_diff(a, b, x, y);
    expansion e;
    if (y != 0) e.c_.push_back(y);
    if (x != 0) e.c_.push_back(x);
    return e;
  }

  friend expansion operator+(const expansion& e, const expansion& f) {
    expansion h = e;
    for (double b : f.c_) h.grow(b);
    return h;
  }
  friend expansion operator-(const expansion& e, const expansion& f) {
    expansion h = e;
    for (double b : f.c_) h.grow(-b);
    return h;
  }
  friend expansion operator*(const expansion& e, const expansion& f) {
    expansion h;
    for (double b : f.c_) h = h + e.scale(b);
    return h;
  }

  // Exact sign: the largest component decides.
  int sign() const {
    if (c_.empty()) return 0;
    return c_.back() > 0 ? 1 : -1;
  }

 private:
  void grow(double b) {
    std::vector<double> h;
    h.reserve(c_.size() + 1);
    double q = b;
    for (double ei : c_) {
      double qnew, hh;
      two_sum(q, ei, qnew, hh);
      if (hh != 0) h.push_back(hh);
      q = qnew;
    }
    if (q != 0) h.push_back(q);
    c_.swap(h);
  }

  expansion scale(double b) const {
    expansion h;
    if (c_.empty() || b == 0) return h;
    double q, hh;
    two_product(c_[0], b, q, hh);
    if (hh != 0) h.c_.push_back(hh);
    for (std::size_t i = 1; i < c_.size(); ++i) {
      double p1, p0, sum;
      two_product(c_[i], b, p1, p0);
      two_sum(q, p0, sum, hh);
      if (hh != 0) h.c_.push_back(hh);
      fast_two_sum(p1, sum, q, hh);
      if (hh != 0) h.c_.push_back(hh);
    }
    if (q != 0) h.c_.push_back(q);
    return h;
  }

  std::vector<double> c_;
};

// ---- floating evaluation with an error bound ---------------------------------
// v is the computed value, e a bound on its distance from the exact value of
// the same formula on the same doubles.

constexpr double kUnit = 1.1102230246251565e-16;  // 2^-53

struct approximation {
  double v = 0;
  double e = 0;

  static approximation of(double a) { return {a, 0}; }
  static approximation diff(double a, double b) {
    const double v = a - b;
    return {v, std::fabs(v) * kUnit};
  }
  friend approximation operator+(approximation a, approximation b) {
    const double v = a.v + b.v;
    return {v, a.e + b.e + std::fabs(v) * kUnit};
  }
  friend approximation operator-(approximation a, approximation b) {
    const double v = a.v - b.v;
    return {v, a.e + b.e + std::fabs(v) * kUnit};
  }
  friend approximation operator*(approximation a, approximation b) {
    const double v = a.v * b.v;
    return {v, std::fabs(a.v) * b.e + std::fabs(b.v) * a.e + a.e * b.e + std::fabs(v) * kUnit};
  }
  // 2 when the sign is not certain. The bound is widened for the rounding of
  // its own computation and for underflow.
  int sign() const {
    const double bound = e * (1 + 1e-12) + 1e-300;
    if (v > bound) return 1;
    if (v < -bound) return -1;
    return 2;
  }
};

constexpr int kUnsure = 2;

template <class T>
T orient_expr(const point3& a, const point3& b, const point3& c) {
  const T acx = T::diff(a.x, c.x), bcx = T::diff(b.x, c.x);
  const T acy = T::diff(a.y, c.y), bcy = T::diff(b.y, c.y);
  return acx * bcy - acy * bcx;
}

template <class T>
T in_circle_expr(const point3& a, const point3& b, const point3& c, const point3& d) {
  const T adx = T::diff(a.x, d.x), ady = T::diff(a.y, d.y);
  const T bdx = T::diff(b.x, d.x), bdy = T::diff(b.y, d.y);
  const T cdx = T::diff(c.x, d.x), cdy = T::diff(c.y, d.y);
  const T alift = adx * adx + ady * ady;
  const T blift = bdx * bdx + bdy * bdy;
  const T clift = cdx * cdx + cdy * cdy;
  return alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) +
         clift * (adx * bdy - bdx * ady);
}

// Circle of the triangle relative to its first vertex a, with b and c the
// other vertices relative to a and q = x - a.x: centre (Nx, Ny) / 2D, so the
// circle lies left of x exactly when W = 2Dq - Nx has the sign of D and
// W^2 > Nx^2 + Ny^2.
template <class T>
int circle_left_expr(const triangle& t, double x) {
  const point3& a = t.v[0];
  const T q = T::diff(x, a.x);
  const T bx = T::diff(t.v[1].x, a.x), by = T::diff(t.v[1].y, a.y);
  const T cx = T::diff(t.v[2].x, a.x), cy = T::diff(t.v[2].y, a.y);
  const T d = bx * cy - by * cx;
  const int sd = d.sign();
  if (sd == 0) return 0;
  if (sd == kUnsure) return kUnsure;
  const T bb = bx * bx + by * by;
  const T cc = cx * cx + cy * cy;
  const T nx = bb * cy - cc * by;
  const T ny = cc * bx - bb * cx;
  const T w = T::of(2) * d * q - nx;
  const int sw = w.sign();
  if (sw == kUnsure) return kUnsure;
  if (sw != sd) return -1;
  const int s = (w * w - nx * nx - ny * ny).sign();
  if (s == kUnsure) return kUnsure;
  return s > 0 ? 1 : -1;
}

// 4 (P - L) for the interior point P = (a + 2b + c) / 4, exactly in T.
template <class T>
int count_sides(const triangle& t, const point3& lo, const point3& hi) {
  const T two = T::of(2);
  const T py = T::diff(t.v[0].y, lo.y) + two * T::diff(t.v[1].y, lo.y) + T::diff(t.v[2].y, lo.y);
  const T pyhi = T::diff(t.v[0].y, hi.y) + two * T::diff(t.v[1].y, hi.y) + T::diff(t.v[2].y, hi.y);
  // lo.y < P.y <= hi.y
  const int above = py.sign();
  if (above == kUnsure) return kUnsure;
  if (above <= 0) return 0;
  const int below_hi = pyhi.sign();
  if (below_hi == kUnsure) return kUnsure;
  if (below_hi > 0) return 0;
  const T px = T::diff(t.v[0].x, lo.x) + two * T::diff(t.v[1].x, lo.x) + T::diff(t.v[2].x, lo.x);
  const int side = (T::diff(hi.x, lo.x) * py - T::diff(hi.y, lo.y) * px).sign();
  if (side == kUnsure) return kUnsure;
  return side >= 0 ? 1 : 0;  // P on or left of the upward segment
}

int in_circle_ccw(const point3& a, const point3& b, const point3& c, const point3& d);

}  // namespace

int orient2d(const point3& a, const point3& b, const point3& c) {
  // Shewchuk's first-stage filter; the exact expansion otherwise.
  constexpr double err_bound_a = (3.0 + 16.0 * kUnit) * kUnit;
  const double det_left = (a.x - c.x) * (b.y - c.y);
  const double det_right = (a.y - c.y) * (b.x - c.x);
  const double det = det_left - det_right;
  double det_sum;
  if (det_left > 0) {
    if (det_right <= 0) return det > 0 ? 1 : det < 0 ? -1 : 0;
    det_sum = det_left + det_right;
  } else if (det_left < 0) {
    if (det_right >= 0) return det > 0 ? 1 : det < 0 ? -1 : 0;
    det_sum = -det_left - det_right;
  } else {
    return det > 0 ? 1 : det < 0 ? -1 : 0;
  }
  const double err_bound = err_bound_a * det_sum;
  if (det >= err_bound || -det >= err_bound) return det > 0 ? 1 : -1;
  return orient_expr<expansion>(a, b, c).sign();
}

int in_circle(const point3& a, const point3& b, const point3& c, const point3& d) {
  const int turn = orient2d(a, b, c);
  if (turn == 0) return 0;
  return turn > 0 ? in_circle_ccw(a, b, c, d) : -in_circle_ccw(a, b, c, d);
}

bool removed_by(const triangle& t, const point3& p, bool on_circle) {
  const int turn = orient2d(t.v[0], t.v[1], t.v[2]);
  if (turn == 0) return false;  // no circle
  const int s = in_circle_ccw(t.v[0], t.v[1], t.v[2], p) * turn;
  return s > 0 || (on_circle && s == 0);
}

bool removed_by_clockwise(const triangle& t, const point3& p, bool on_circle) {
  return removed_by_clockwise(t.v[0], t.v[1], t.v[2], p, on_circle);
}

bool removed_by_clockwise(const point3& a, const point3& b, const point3& c, const point3& p,
                        bool on_circle) {
  const int s = -in_circle_ccw(a, b, c, p);
  return s > 0 || (on_circle && s == 0);
}

namespace {

// Sign of the in-circle determinant: positive when d lies inside the circle of
// a counter-clockwise a, b, c (negative inside for a clockwise one).
int in_circle_ccw(const point3& a, const point3& b, const point3& c, const point3& d) {
  int s;
  constexpr double err_bound_a = (10.0 + 96.0 * kUnit) * kUnit;
  const double adx = a.x - d.x, bdx = b.x - d.x, cdx = c.x - d.x;
  const double ady = a.y - d.y, bdy = b.y - d.y, cdy = c.y - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double alift = adx * adx + ady * ady;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double blift = bdx * bdx + bdy * bdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double err_bound = err_bound_a * permanent;
  if (det > err_bound || -det > err_bound) {
    s = det > 0 ? 1 : -1;
  } else {
    s = in_circle_expr<expansion>(a, b, c, d).sign();
  }
  return s;
}

}  // namespace

bool circle_left_of(const triangle& t, double x) {
  int s = circle_left_expr<approximation>(t, x);
  if (s == kUnsure) s = circle_left_expr<expansion>(t, x);
  return s > 0;
}

bool segments_meet(const point3& p, const point3& q, const point3& r, const point3& s) {
  const int o1 = orient2d(p, q, r), o2 = orient2d(p, q, s);
  const int o3 = orient2d(r, s, p), o4 = orient2d(r, s, q);
  if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0) {
    // On one line: the extents overlap.
    auto overlap = [](double a0, double a1, double b0, double b1) {
      return std::fmax(std::fmin(a0, a1), std::fmin(b0, b1)) <=
             std::fmin(std::fmax(a0, a1), std::fmax(b0, b1));
    };
    return overlap(p.x, q.x, r.x, s.x) && overlap(p.y, q.y, r.y, s.y);
  }
  return o1 * o2 <= 0 && o3 * o4 <= 0;
}

bool segments_cross(const point3& p, const point3& q, const point3& r, const point3& s) {
  return orient2d(p, q, r) * orient2d(p, q, s) < 0 && orient2d(r, s, p) * orient2d(r, s, q) < 0;
}

bool inside_segments(const triangle& t, const edge* segments, std::size_t count) {
  int crossings = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const edge& s = segments[i];
    if (s.a.y == s.b.y) continue;  // horizontal segments never count
    const point3& lo = s.a.y < s.b.y ? s.a : s.b;
    const point3& hi = s.a.y < s.b.y ? s.b : s.a;
    int c = count_sides<approximation>(t, lo, hi);
    if (c == kUnsure) c = count_sides<expansion>(t, lo, hi);
    crossings += c;
  }
  return crossings % 2 == 1;
}

}  // namespace terrain
