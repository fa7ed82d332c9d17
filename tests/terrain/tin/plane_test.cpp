// The plane of a triangle relative to its first vertex against the surface
// elevation's determinant form it replaced (the mesh's plane record is the
// oracle of the core's compact planes test).
#include "plane.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "triangle_kinds.h"

namespace terrain::test {
namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The surface elevation's former form: the plane through three points in
// determinant form, the first vertex at the origin, solved for z.
double determinant_z(const triangle& t, double px, double py) {
  const point3 &p1 = t.v[0], &p2 = t.v[1], &p3 = t.v[2];
  const double x1 = 0, y1 = 0, z1 = 0;
  const double x2 = p2.x - p1.x, y2 = p2.y - p1.y, z2 = p2.z - p1.z;
  const double x3 = p3.x - p1.x, y3 = p3.y - p1.y, z3 = p3.z - p1.z;
  const double x = px - p1.x, y = py - p1.y;
  double nx = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
  double ny = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
  double nz = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
  double d = x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1);
  return p1.z + (d - nx * x - ny * y) / nz;
}

// The determinant form subtracts a·x' and b·y' from d, the plane record adds
// them to −d and subtracts the sum from 0. Relative to the first vertex d is
// a signed zero and the two agree to the bit, but for a result of zero at a
// triangle whose first vertex lies at elevation −0: there the determinant
// form could give −0 where the plane gives +0, or the other way ("-0.000000"
// against "0.000000" in a report). The plane's form is the one kept.
TEST(PlaneZ, AgreesWithTheDeterminantFormButForTheSignOfAZero) {
  std::mt19937 rng(1216);
  long zeros = 0;
  for (const TriangleKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (int n = 0; n < 4000; ++n) {
      const triangle t = kind.make(rng);
      for (const point3& q : probes(t, rng)) {
        const double z = plane_z(t, q.x, q.y), old = determinant_z(t, q.x, q.y);
        if (bits(z) == bits(old)) continue;
        SCOPED_TRACE(::testing::Message() << "triangle " << n << " at " << q.x << "," << q.y);
        if (std::isnan(z) && std::isnan(old)) continue;  // no plan extent: 0 / 0
        ASSERT_EQ(z, 0);
        ASSERT_EQ(old, 0);
        ASSERT_EQ(bits(t.v[0].z), bits(-0.0));
        ++zeros;
      }
    }
  }
  // The signed zeros among the kinds reach the one difference.
  EXPECT_GT(zeros, 0);
}

}  // namespace
}  // namespace terrain::test
