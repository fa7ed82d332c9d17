// The compact triangles (nine reals, plane and lines worked out per query)
// against the precomputed record they replace: every answer bit for bit the
// same, over random, survey-coordinate, level, degenerate and axis-parallel
// triangles and points on their vertices, edges and extents.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "planes.h"
#include "precomputed_planes.h"
#include "triangle_kinds.h"

namespace terrain::test {
namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(CompactPlanes, AnswerBitForBitAsThePrecomputedRecord) {
  std::mt19937 rng(20261216);
  for (const TriangleKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (int n = 0; n < 4000; ++n) {
      const triangle t = kind.make(rng);
      const precomputed::planetriangle old = precomputed::make_plane_triangle(t);

      const plan_box box = plan_box_of(t);
      ASSERT_EQ(bits(box.x0), bits(old.xmin));
      ASSERT_EQ(bits(box.x1), bits(old.xmax));
      ASSERT_EQ(bits(box.y0), bits(old.ymin));
      ASSERT_EQ(bits(box.y1), bits(old.ymax));
      const relative_plane plane = relative_plane_of(t);
      ASSERT_EQ(bits(plane.a), bits(old.a));
      ASSERT_EQ(bits(plane.b), bits(old.b));
      ASSERT_EQ(bits(plane.c), bits(old.c));
      ASSERT_EQ(bits(plane.d), bits(old.d));

      for (const point3& q : probes(t, rng)) {
        SCOPED_TRACE(::testing::Message() << "triangle " << n << " at " << q.x << "," << q.y);
        ASSERT_EQ(ontriangleedge(t, q.x, q.y), precomputed::ontriangleedge(old, q.x, q.y));
        ASSERT_EQ(qualifies(t, q.x, q.y), precomputed::qualifies(old, q.x, q.y, intriangle));
        ASSERT_EQ(bits(plane_elevation(t, q.x, q.y)), bits(precomputed::planeelevation(old, q.x, q.y)));
      }
    }
  }
}

}  // namespace
}  // namespace terrain::test
