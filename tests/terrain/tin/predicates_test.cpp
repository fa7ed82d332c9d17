// The plan predicates against exact rational arithmetic: each answer must be
// the one the geometry has on the doubles given, found here by a different
// route (circumcentres and intersection parameters as exact rationals, not
// determinant signs). Cases sit where rounding decides: collinear and
// cocircular points, perturbations of one unit in the last place, survey and
// very large coordinates.
#include "predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "casenames.h"
#include "exactrational.h"

namespace terrain {
namespace {

using testcases::PrintTo;
using exact::Rational;

// ---- the oracle ------------------------------------------------------------------

struct XY {
  Rational x, y;
};

XY at(const point3& p) { return {Rational::of(p.x), Rational::of(p.y)}; }

int sgn(const Rational& r) { return r.sign(); }

// Sign of the turn a -> b -> c: the cross product of b - a and c - a.
int turn(const point3& a, const point3& b, const point3& c) {
  const XY p = at(a), q = at(b), r = at(c);
  return sgn((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
}

// Circumcentre from the two perpendicular bisectors (Cramer's rule); none for
// collinear vertices.
std::optional<XY> centre(const triangle& t) {
  const XY a = at(t.v[0]), b = at(t.v[1]), c = at(t.v[2]);
  const Rational a11 = Rational(2) * (b.x - a.x), a12 = Rational(2) * (b.y - a.y);
  const Rational a21 = Rational(2) * (c.x - a.x), a22 = Rational(2) * (c.y - a.y);
  const Rational r1 = b.x * b.x + b.y * b.y - a.x * a.x - a.y * a.y;
  const Rational r2 = c.x * c.x + c.y * c.y - a.x * a.x - a.y * a.y;
  const Rational det = a11 * a22 - a12 * a21;
  if (det.sign() == 0) return std::nullopt;
  return XY{(r1 * a22 - a12 * r2) / det, (a11 * r2 - r1 * a21) / det};
}

Rational distance2(const XY& p, const XY& q) {
  return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

// 1 when p lies strictly inside the circumcircle, 0 on it (or no circle),
// -1 outside.
int inside_circle(const triangle& t, const point3& p) {
  const auto u = centre(t);
  if (!u) return 0;
  return sgn(distance2(at(t.v[0]), *u) - distance2(at(p), *u));
}

// The whole circle lies left of the vertical line through x: x - cx > r.
bool circle_left(const triangle& t, double x) {
  const auto u = centre(t);
  if (!u) return false;
  const Rational gap = Rational::of(x) - u->x;
  return gap.sign() > 0 && gap * gap > distance2(at(t.v[0]), *u);
}

// Where closed segments pq and rs meet, by the parameters of the crossing
// point along each (0 and 1 at the ends).
struct Meeting {
  bool meet = false;
  bool cross = false;  // at one point inside both
};

Meeting meeting(const point3& p0, const point3& q0, const point3& r0, const point3& s0) {
  const XY p = at(p0), q = at(q0), r = at(r0), s = at(s0);
  const Rational dx = q.x - p.x, dy = q.y - p.y, ex = s.x - r.x, ey = s.y - r.y;
  const Rational fx = r.x - p.x, fy = r.y - p.y;
  const Rational denom = dx * ey - dy * ex;
  const Rational zero(0), one(1);
  if (denom.sign() != 0) {
    const Rational t = (fx * ey - fy * ex) / denom;  // along pq
    const Rational u = (fx * dy - fy * dx) / denom;  // along rs
    return {t >= zero && t <= one && u >= zero && u <= one,
            t > zero && t < one && u > zero && u < one};
  }
  if ((fx * dy - fy * dx).sign() != 0) return {};  // parallel, apart
  // On one line: the extents overlap in x and in y.
  auto overlap = [](const Rational& a0, const Rational& a1, const Rational& b0, const Rational& b1) {
    return std::max(std::min(a0, a1), std::min(b0, b1)) <= std::min(std::max(a0, a1), std::max(b0, b1));
  };
  return {overlap(p.x, q.x, r.x, s.x) && overlap(p.y, q.y, r.y, s.y), false};
}

// Parity of the interior point P = (a + 2b + c) / 4 against segments: a
// segment counts when low y < P.y <= high y and P lies on it or left of it
// at P's height.
bool inside_parity(const triangle& t, const std::vector<edge>& segments) {
  const XY a = at(t.v[0]), b = at(t.v[1]), c = at(t.v[2]);
  const Rational quarter = Rational(1) / Rational(4);
  const XY P{(a.x + Rational(2) * b.x + c.x) * quarter, (a.y + Rational(2) * b.y + c.y) * quarter};
  int count = 0;
  for (const edge& s : segments) {
    XY lo = at(s.a), hi = at(s.b);
    if (lo.y == hi.y) continue;
    if (hi.y < lo.y) std::swap(lo, hi);
    if (!(lo.y < P.y && P.y <= hi.y)) continue;
    const Rational xs = lo.x + (P.y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
    if (P.x <= xs) ++count;
  }
  return count % 2 == 1;
}

int sign(int v) { return (v > 0) - (v < 0); }

// Every predicate on four points against the oracle.
void agrees(const point3& a, const point3& b, const point3& c, const point3& d) {
  SCOPED_TRACE(::testing::Message() << std::hexfloat << "a (" << a.x << ", " << a.y << ") b ("
                                    << b.x << ", " << b.y << ") c (" << c.x << ", " << c.y
                                    << ") d (" << d.x << ", " << d.y << ")");
  ASSERT_EQ(sign(orient2d(a, b, c)), turn(a, b, c)) << "orient2d";
  ASSERT_EQ(sign(orient2d(a, b, d)), turn(a, b, d)) << "orient2d";
  const triangle t{{a, b, c}};
  const int in = inside_circle(t, d);
  ASSERT_EQ(sign(in_circle(a, b, c, d)), in) << "incircle";
  ASSERT_EQ(removed_by(t, d, false), in > 0) << "removedby, strictly inside";
  ASSERT_EQ(removed_by(t, d, true), in > 0 || (in == 0 && turn(a, b, c) != 0))
      << "removedby, on the circle too";
  if (turn(a, b, c) < 0) {
    ASSERT_EQ(removed_by_clockwise(t, d, false), in > 0) << "removedbyclockwise";
    ASSERT_EQ(removed_by_clockwise(t, d, true), in >= 0) << "removedbyclockwise, on the circle too";
  }
  for (double x : {d.x, std::nextafter(d.x, -INFINITY), std::nextafter(d.x, INFINITY)})
    ASSERT_EQ(circle_left_of(t, x), circle_left(t, x)) << "circleleftof " << x;
  const Meeting m = meeting(a, b, c, d);
  ASSERT_EQ(segments_meet(a, b, c, d), m.meet) << "segmentsmeet";
  ASSERT_EQ(segments_cross(a, b, c, d), m.cross) << "segmentscross";
  const std::vector<edge> ring{{a, b}, {b, d}, {d, a}, {c, d}};
  for (const triangle& probe : {t, triangle{{a, d, b}}, triangle{{d, c, a}}})
    ASSERT_EQ(inside_segments(probe, ring.data(), ring.size()), inside_parity(probe, ring))
        << "insidesegments";
}

// ---- named cases where rounding decides -----------------------------------------

double up(double v, int ulps = 1) {
  for (int i = 0; i < ulps; ++i) v = std::nextafter(v, INFINITY);
  return v;
}
double down(double v, int ulps = 1) {
  for (int i = 0; i < ulps; ++i) v = std::nextafter(v, -INFINITY);
  return v;
}

constexpr double E0 = 500000, N0 = 4500000;  // survey coordinates
constexpr double BIG = 1e15;                  // one unit in the last place is 0.125

struct four_points {
  const char* name;
  point3 a, b, c, d;
  int turn;    // of a, b, c: 1 counter-clockwise, -1 clockwise, 0 collinear
  int circle;  // d against the circle of a, b, c: 1 inside, 0 on (or none), -1 outside
};

const four_points near_cases[] = {
    {"CollinearAtTheOrigin", {0, 0}, {1, 1}, {2, 2}, {3, 1}, 0, 0},
    {"CollinearAtSurveyCoordinates", {E0 + 0.125, N0 + 0.25}, {E0 + 1.125, N0 + 1.25},
     {E0 + 3.125, N0 + 3.25}, {E0, N0}, 0, 0},
    {"OneUlpLeftOfTheLine", {0, 0}, {1, 1}, {2, up(2)}, {1, 0}, 1, -1},
    {"OneUlpRightOfTheLine", {0, 0}, {1, 1}, {2, down(2)}, {1, 0}, -1, 1},
    {"OneUlpOffTheLineAtSurveyCoordinates", {E0, N0}, {E0 + 1, N0 + 1}, {E0 + 2, up(N0 + 2)},
     {E0 + 1, N0}, 1, -1},
    {"UnitSquareCocircular", {0, 0}, {0, 1}, {1, 1}, {1, 0}, -1, 0},
    {"UnitSquareCocircularAtSurveyCoordinates", {E0, N0}, {E0, N0 + 1}, {E0 + 1, N0 + 1},
     {E0 + 1, N0}, -1, 0},
    {"SquareOneUlpInside", {E0, N0}, {E0, N0 + 1}, {E0 + 1, N0 + 1}, {down(E0 + 1), N0}, -1, 1},
    {"SquareOneUlpOutside", {E0, N0}, {E0, N0 + 1}, {E0 + 1, N0 + 1}, {up(E0 + 1), N0}, -1, -1},
    // A circle of radius 5 through lattice points (3-4-5 triangles).
    {"PythagoreanCircle", {E0 + 5, N0}, {E0, N0 + 5}, {E0 - 3, N0 - 4}, {E0 + 3, N0 + 4}, 1, 0},
    {"PythagoreanCircleOneUlpInside", {E0 + 5, N0}, {E0, N0 + 5}, {E0 - 3, N0 - 4},
     {down(E0 + 3), N0 + 4}, 1, 1},
    {"PythagoreanCircleOneUlpOutside", {E0 + 5, N0}, {E0, N0 + 5}, {E0 - 3, N0 - 4},
     {E0 + 3, up(N0 + 4)}, 1, -1},
    {"LargeCoordinatesCocircular", {BIG, BIG}, {BIG, BIG + 2}, {BIG + 2, BIG + 2}, {BIG + 2, BIG},
     -1, 0},
    {"LargeCoordinatesOneUlpInside", {BIG, BIG}, {BIG, BIG + 2}, {BIG + 2, BIG + 2},
     {down(BIG + 2), BIG}, -1, 1},
    {"LargeCoordinatesOneUlpOffTheLine", {BIG, BIG}, {BIG + 1, BIG + 1}, {BIG + 4, up(BIG + 4)},
     {BIG, BIG + 4}, 1, 1},
    // Vertices a few units in the last place apart at survey coordinates.
    {"UlpSizedSquare", {E0, N0}, {E0, up(N0)}, {up(E0), up(N0)}, {up(E0), N0}, -1, 0},
    {"UlpSizedSquareFarCorner", {E0, N0}, {E0, up(N0)}, {up(E0), up(N0)}, {up(E0, 2), up(N0, 2)},
     -1, -1},
    // A long thin triangle: a sliver's circle is huge, and d just off its
    // long side.
    {"SliverAcrossTheSite", {E0, N0}, {E0 + 1000, up(N0)}, {E0 + 2000, N0}, {E0 + 1000, N0}, -1,
     1},
};

class NearDegenerate : public testing::TestWithParam<four_points> {};

TEST_P(NearDegenerate, AnswersAsExactArithmetic) {
  const four_points& c = GetParam();
  // The oracle agrees with the answer worked out by hand.
  ASSERT_EQ(turn(c.a, c.b, c.c), c.turn);
  ASSERT_EQ(inside_circle({{c.a, c.b, c.c}}, c.d), c.circle);
  agrees(c.a, c.b, c.c, c.d);
  // The answers do not depend on the order of the vertices.
  agrees(c.b, c.c, c.a, c.d);
  agrees(c.c, c.b, c.a, c.d);
  agrees(c.d, c.a, c.b, c.c);
}

INSTANTIATE_TEST_SUITE_P(Points, NearDegenerate, testing::ValuesIn(near_cases), testcases::ByName());

// ---- sweeps ----------------------------------------------------------------------

// Points on a grid of units in the last place around (0.5, 0.5), against a
// line through it: where a plain floating evaluation gives a speckled
// picture, the predicate must give the exact half-planes.
TEST(Orientation, UlpGridAroundALine) {
  const point3 b{12, 12}, c{24, 24};
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const point3 a{0.5 + i * std::ldexp(1.0, -53), 0.5 + j * std::ldexp(1.0, -53)};
      ASSERT_EQ(sign(orient2d(a, b, c)), turn(a, b, c)) << i << " " << j;
    }
  }
}

// Random points placed on lines and circles and then rounded to doubles:
// nearly every case is within a few units in the last place of degenerate.
// Every other case lies on a unit square at the origin, where the
// coordinates use all their digits and the products round; the others on a
// site at survey coordinates.
class Rounded : public testing::Test {
 protected:
  std::mt19937_64 rng{20261216};
  bool local = false;
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  point3 survey_point() {
    if (local) return {uniform(0, 1), uniform(0, 1)};
    return {E0 + uniform(0, 2000), N0 + uniform(0, 2000)};
  }
  double nudge(double v) {  // by a unit in the last place either way, or not
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: return down(v);
      case 1: return up(v);
      default: return v;
    }
  }
};

TEST_F(Rounded, PointsOnALine) {
  for (int k = 0; k < 4000; ++k) {
    local = k % 2 == 0;
    const point3 a = survey_point(), b = survey_point();
    const double s = uniform(-1, 2), u = uniform(-1, 2);
    const point3 c{nudge(a.x + s * (b.x - a.x)), nudge(a.y + s * (b.y - a.y))};
    const point3 d{a.x + u * (b.x - a.x), nudge(a.y + u * (b.y - a.y))};
    agrees(a, b, c, d);
  }
}

TEST_F(Rounded, PointsOnACircle) {
  for (int k = 0; k < 4000; ++k) {
    local = k % 2 == 0;
    const point3 o = survey_point();
    const double r = local ? uniform(0.1, 1) : std::exp(uniform(std::log(0.01), std::log(500)));
    point3 p[4];
    for (point3& q : p) {
      const double w = uniform(0, 2 * std::numbers::pi);
      q = {nudge(o.x + r * std::cos(w)), nudge(o.y + r * std::sin(w))};
    }
    agrees(p[0], p[1], p[2], p[3]);
  }
}

// Four corners of a lattice rectangle moved to survey coordinates are exactly
// cocircular; each corner moved by one unit in the last place is not.
TEST_F(Rounded, LatticeRectangles) {
  for (int k = 0; k < 500; ++k) {
    const double x0 = std::floor(uniform(E0, E0 + 2000)), y0 = std::floor(uniform(N0, N0 + 2000));
    const double w = std::uniform_int_distribution<int>(1, 50)(rng) * 0.25;
    const double h = std::uniform_int_distribution<int>(1, 50)(rng) * 0.25;
    const point3 a{x0, y0}, b{x0, y0 + h}, c{x0 + w, y0 + h};
    ASSERT_EQ(in_circle(a, b, c, {x0 + w, y0}), 0);
    agrees(a, b, c, {x0 + w, y0});
    agrees(a, b, c, {nudge(x0 + w), nudge(y0)});
  }
}

}  // namespace
}  // namespace terrain
