// Surface elevation at a plan point: the inside test, the plane, the last
// matching triangle, and the grid that answers the same.
#include <gtest/gtest.h>

#include <cmath>

#include "casenames.h"
#include "profile.h"

namespace {

using testcases::PrintTo;

using terrain::triangle;

// The three vertices lie on the plane z = 2x + 3y + 1: (0,10) gives 30 + 1 = 31 and (10,0) gives
// 20 + 1 = 21.
TEST(PlaneZ, PlaneThroughThreeVertices) {
  // z = 2x + 3y + 1
  triangle t{{{0, 0, 1}, {0, 10, 31}, {10, 0, 21}}};
  EXPECT_DOUBLE_EQ(profile::planez(t, 0, 0), 1);
  // At (2,3) the plane gives 4 + 9 + 1 = 14.
  EXPECT_DOUBLE_EQ(profile::planez(t, 2, 3), 14);
  EXPECT_DOUBLE_EQ(profile::planez(t, 10, 0), 21);
}

// The vertices sit near 500000 and 4500000 while the plane changes by only hundredths per unit, so
// the 1e-9 tolerance requires planez to keep the small decimals at large coordinates.
TEST(PlaneZ, KeepsItsDecimalsAtSurveyCoordinates) {
  // z = 100 + 0.01 (x - x0) - 0.02 (y - y0), vertices at (500000, 4500000).
  double x0 = 500000, y0 = 4500000;
  auto z = [&](double x, double y) { return 100 + 0.01 * (x - x0) - 0.02 * (y - y0); };
  triangle t{{{x0, y0, z(x0, y0)}, {x0, y0 + 10, z(x0, y0 + 10)}, {x0 + 10, y0, z(x0 + 10, y0)}}};
  EXPECT_NEAR(profile::planez(t, x0 + 2.5, y0 + 3.25), z(x0 + 2.5, y0 + 3.25), 1e-9);
  EXPECT_NEAR(profile::planez(t, x0 + 0.123456, y0 + 7.654321), z(x0 + 0.123456, y0 + 7.654321),
              1e-9);
}

struct inside_case {
  const char* name;
  triangle t;
  // px and py are the probe point, and ray_end is passed as the third argument of rayinside; the
  // last two cases set it to 0 so that the triangle lies wholly to its left.
  double px, py, ray_end;
  bool inside;
};

class RayInside : public testing::TestWithParam<inside_case> {};

TEST_P(RayInside, CountsOneCrossing) {
  const inside_case& c = GetParam();
  EXPECT_EQ(profile::rayinside(c.px, c.py, c.ray_end, c.t), c.inside);
}

// From (10,0) the ray leaves the triangle once, through the vertex at (20,0), so the point is
// inside. From (0,0) it enters at x = 4 and leaves at that vertex, giving two crossings, so the
// point is outside.
const triangle tip{{{4, -5, 1}, {4, 5, 1}, {20, 0, 1}}};  // its vertex (20, 0) on the ray's line

INSTANTIATE_TEST_SUITE_P(
    Cases, RayInside,
    testing::Values(
        inside_case{"Inside", {{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}}, 2, 3, 20, true},
        inside_case{"OutsideRight", {{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}}, 8, 8, 20, false},
        inside_case{"OutsideLeft", {{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}}, -2, 3, 20, false},
        inside_case{"RayThroughVertexInside", tip, 10, 0, 40, true},
        inside_case{"RayThroughVertexLeftOfTriangle", tip, 0, 0, 40, false},
        inside_case{
            "RayThroughTwoVerticesInside", {{{0, 0, 0}, {0, 10, 0}, {10, 5, 0}}}, 1, 5, 20, true},
        inside_case{
            "RayAlongBottomEdgeBelow", {{{0, 0, 0}, {5, 10, 0}, {10, 0, 0}}}, 5, -1, 20, false},
        inside_case{
            "AllNegativeRayEndsAtZero", {{{-10, 0, 0}, {-10, 10, 0}, {-1, 0, 0}}}, -8, 2, 0, true},
        inside_case{"RightOfRayEnd", {{{-10, 0, 0}, {-10, 10, 0}, {-1, 0, 0}}}, 1, 2, 0, false}),
    testcases::ByName());

// Both of the first two triangles cover (2,2). The answer 2 shows that the later one in the list
// decides, and (15,1), between the two groups, gives no value.
TEST(TinElevation, LastMatchingTriangleWins) {
  profile::tin_store tin;
  tin.triangles = {{{{0, 0, 1}, {0, 10, 1}, {10, 0, 1}}},
                   {{{0, 0, 2}, {0, 10, 2}, {10, 0, 2}}},
                   {{{20, 0, 9}, {20, 10, 9}, {30, 0, 9}}}};
  tin.largest_x = 30;
  EXPECT_EQ(profile::tinelevation(tin, 2, 2), 2.0);
  EXPECT_EQ(profile::tinelevation(tin, 21, 1), 9.0);
  EXPECT_FALSE(profile::tinelevation(tin, 15, 1));  // outside every triangle
}

// The test is strictly greater than 0.1, so exactly 0.1, negative values and a missing value all
// give false.
TEST(EndLines, OnlyAboveOneTenth) {
  EXPECT_TRUE(profile::end_line_wanted(0.1000001));
  EXPECT_FALSE(profile::end_line_wanted(0.1));
  EXPECT_FALSE(profile::end_line_wanted(-3.0));
  EXPECT_FALSE(profile::end_line_wanted(std::nullopt));
}

// A jittered lattice TIN with overlapping extra triangles and slivers,
// probed at random points, at lattice vertices and on edges.
profile::tin_store random_tin(double shift) {
  profile::tin_store tin;
  unsigned seed = 3;
  auto rnd = [&](double lo, double hi) {
    // A fixed-seed linear congruential step keeps the TIN the same on every run. The top 24 of its
    // 32 bits, divided by 2^24, give a value in [0,1) that is scaled to [lo,hi).
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * double(seed >> 8) / double(1u << 24);
  };
  const int n = 40;
  // x is moved by 0.5 unless (i+j)%3 == 0, which jitters the lattice of spacing 2.
  auto px = [&](int i, int j) { return shift + i * 2.0 + ((i + j) % 3 == 0 ? 0 : 0.5); };
  auto py = [&](int, int j) { return shift + j * 2.0; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double z = rnd(0, 5);
      // The two triangles of each cell share the diagonal from (i+1,j) to (i,j+1), and their
      // vertex heights differ, so the planes slope.
      tin.triangles.push_back({{{px(i, j), py(i, j), z},
                                {px(i, j + 1), py(i, j + 1), z + 1},
                                {px(i + 1, j), py(i + 1, j), z}}});
      tin.triangles.push_back({{{px(i + 1, j), py(i + 1, j), z},
                                {px(i, j + 1), py(i, j + 1), z},
                                {px(i + 1, j + 1), py(i + 1, j + 1), z + 2}}});
    }
  for (int k = 0; k < 50; ++k) {
    double x = shift + rnd(0, 80), y = shift + rnd(0, 80);
    // The second vertex can lie up to 70 away in x but within 1 in y, which makes long slivers
    // that overlap the lattice.
    tin.triangles.push_back(
        {{{x, y, 1}, {x + rnd(-70, 70), y + rnd(-1, 1), 2}, {x + 1, y + 1, 3}}});
  }
  for (const triangle& t : tin.triangles)
    tin.largest_x = std::max({tin.largest_x, t.v[0].x, t.v[1].x, t.v[2].x});
  return tin;
}

TEST(TriangleLocator, SameAnswersAsThePlainScan) {
  // The shifts cover coordinates at the origin, negative coordinates, and survey-sized
  // coordinates.
  for (double shift : {0.0, -50.0, 4500000.0}) {
    profile::tin_store tin = random_tin(shift);
    profile::triangle_locator grid(tin);
    unsigned seed = 5;
    auto rnd = [&](double lo, double hi) {
      seed = seed * 22695477u + 1u;
      return lo + (hi - lo) * double(seed >> 8) / double(1u << 24);
    };
    std::vector<std::pair<double, double>> probes;
    // Probes extend 5 beyond the lattice on each side, so some of them fall outside every
    // triangle.
    for (int k = 0; k < 1000; ++k) probes.push_back({shift + rnd(-5, 90), shift + rnd(-5, 90)});
    for (size_t k = 0; k < 400; ++k) {
      // Stepping k*7 modulo the count spreads the picks over the list. Vertices and edge midpoints
      // are the boundary cases of the inside test.
      const triangle& t = tin.triangles[k * 7 % tin.triangles.size()];
      probes.push_back({t.v[0].x, t.v[0].y});                                    // a vertex
      probes.push_back({(t.v[0].x + t.v[1].x) / 2, (t.v[0].y + t.v[1].y) / 2});  // an edge
    }
    std::vector<uint32_t> got;
    for (auto [x, y] : probes) {
      std::vector<uint32_t> want;
      // The scan collects indices in ascending order, so holding must return the same triangles in
      // the same order.
      for (size_t i = 0; i < tin.triangles.size(); ++i)
        if (profile::rayinside(x, y, 2 * tin.largest_x, tin.triangles[i]))
          want.push_back(uint32_t(i));
      grid.holding(x, y, got);
      ASSERT_EQ(got, want) << shift << " " << x << " " << y;
      // The elevation must match, including no value where no triangle holds the point.
      EXPECT_EQ(grid.elevation(x, y), profile::tinelevation(tin, x, y));
    }
  }
}

}  // namespace
