// Checks shared by the fault, boundary and pipeline tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "predicates.h"
#include "records.h"
#include "triangulate.h"

namespace terrain::test {

// The stable sort keeps points that compare equal in their given order.
inline std::vector<point3> sorted_points_of(std::vector<point3> pts) {
  std::stable_sort(pts.begin(), pts.end(),
                   [](const point3& a, const point3& b) { return compare3d(a, b) < 0; });
  return pts;
}

// The srf triangulation of a point list (sorted here).
inline std::vector<triangle> tinof(std::vector<point3> pts) {
  // The point list must not be empty, because pts[0] starts the box.
  pts = sorted_points_of(pts);
  point3 lo = pts[0], hi = pts[0];
  for (const point3& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // The builder is given the box and the point count, along with a super triangle around the box.
  // The points are inserted in sorted order.
  triangle_builder b(super_triangle(lo, hi, 8000), circle_rule::strictinside, true, lo, hi,
                    pts.size());
  for (const point3& p : pts) b.insert(p);
  return b.triangles();
}

inline double area(const triangle& t) {
  // The sign is flipped so that a clockwise triangle has a positive area. For example, (0,0),
  // (0,1), (1,0) gives -0.5 * (0 - 1) = 0.5.
  return -0.5 * ((t.v[1].x - t.v[0].x) * (t.v[2].y - t.v[0].y) -
                 (t.v[2].x - t.v[0].x) * (t.v[1].y - t.v[0].y));
}

inline bool has_edge(const std::vector<triangle>& list, point3 a, point3 b) {
  for (const triangle& t : list) {
    for (int k = 0; k < 3; ++k) {
      const point3& u = t.v[k];
      const point3& w = t.v[(k + 1) % 3];
      // Only x and y are compared, and the edge may run either way.
      if ((same_plan(u, a) && same_plan(w, b)) || (same_plan(u, b) && same_plan(w, a))) return true;
    }
  }
  return false;
}

inline std::vector<point3> vertices_of(const std::vector<triangle>& list) {
  std::vector<point3> v;
  for (const triangle& t : list) v.insert(v.end(), t.v, t.v + 3);
  // Sorting first puts equal points side by side, because std::unique only drops repeats that are
  // neighbours.
  std::sort(v.begin(), v.end(), [](const point3& a, const point3& b) { return compare3d(a, b) < 0; });
  v.erase(std::unique(v.begin(), v.end(), [](const point3& a, const point3& b) { return same_point(a, b); }),
          v.end());
  return v;
}

// The list still tiles the region of the original: every triangle clockwise,
// no directed edge twice (no overlap), the same area and the same vertices.
inline void expect_same_region(const std::vector<triangle>& original, const std::vector<triangle>& now) {
  double before = 0, after = 0;
  for (const triangle& t : original) before += area(t);
  for (const triangle& t : now) {
    EXPECT_LT(orient2d(t.v[0], t.v[1], t.v[2]), 0) << "not clockwise";
    after += area(t);
  }
  // The tolerance scales with the area once it is above 1. A total area of 2000 allows 2e-6.
  EXPECT_NEAR(before, after, 1e-9 * std::max(1.0, before));
  struct directed_edge {
    point3 a, b;
  };
  std::vector<directed_edge> edges;
  for (const triangle& t : now) {
    // Two clockwise triangles that share an edge run it in opposite directions, so the same
    // directed edge twice means they overlap.
    for (int k = 0; k < 3; ++k) edges.push_back({t.v[k], t.v[(k + 1) % 3]});
  }
  // Sorting by start and then end puts any repeated directed edge next to its twin.
  std::sort(edges.begin(), edges.end(), [](const directed_edge& l, const directed_edge& r) {
    const int c = compare3d(l.a, r.a);
    return c != 0 ? c < 0 : compare3d(l.b, r.b) < 0;
  });
  for (std::size_t i = 1; i < edges.size(); ++i) {
    EXPECT_FALSE(same_point(edges[i].a, edges[i - 1].a) && same_point(edges[i].b, edges[i - 1].b))
        << "two triangles overlap along an edge";
  }
  const auto a = vertices_of(original), b = vertices_of(now);
  // Both lists are sorted and free of duplicates, so equal sizes followed by an element-by-element
  // match mean the two vertex sets are the same.
  ASSERT_EQ(a.size(), b.size()) << "a vertex was lost";
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same_point(a[i], b[i]));
}

}  // namespace terrain::test
