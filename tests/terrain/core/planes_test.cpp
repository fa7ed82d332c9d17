// Plane records, the two plan tests and the triangle index against the plain
// scans.
#include "planes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "mesh.h"
#include "meshsupport.h"

namespace terrain::test {
namespace {

// Grid points on the tilted square z = 100 + 0.5 x + 0.25 y: inside, on the
// shared diagonal, on vertices, on each kind of hull edge and outside.
struct PointCase {
  const char* what;
  double x, y;
  std::optional<double> z;  // none: no triangle qualifies
  std::ptrdiff_t first, last;
};

const PointCase kTiltedCases[] = {
    {"inside the upper-left triangle", 2, 7, 102.75, 0, 0},
    {"inside the lower-right triangle", 7, 2, 104, 1, 1},
    {"on the shared diagonal", 5, 5, 103.75, 0, 1},
    {"on the shared corner at the origin", 0, 0, 100, 0, 1},
    {"on the shared far corner", 10, 10, 107.5, 0, 1},
    {"on a corner of one triangle", 0, 10, 102.5, 0, 0},
    {"on the vertical hull edge at the left", 0, 5, 101.25, 0, 0},
    {"on the vertical hull edge at the right", 10, 5, 106.25, 1, 1},
    {"on the horizontal hull edge at the bottom", 5, 0, 102.5, 1, 1},
    {"on the horizontal hull edge at the top", 5, 10, 105, 0, 0},
    {"right of the hull", 11, 5, std::nullopt, no_hit, no_hit},
    {"just left of the hull", -0.000001, 5, std::nullopt, no_hit, no_hit},
    {"below the hull", 5, -0.5, std::nullopt, no_hit, no_hit},
};

TEST(GridPoint, TiltedSquareTakesThePlaneOfTheFirstQualifyingTriangle) {
  const std::vector<triangle> tin = fixture_tin("tilted.tin");
  for (bool plain_scan : {true, false}) {
    const triangle_search search(tin, plain_scan);
    for (const PointCase& c : kTiltedCases) {
      SCOPED_TRACE(std::string(c.what) + (plain_scan ? " (scan)" : " (index)"));
      EXPECT_EQ(search.first(c.x, c.y), c.first);
      EXPECT_EQ(search.last(c.x, c.y), c.last);
      double z = 0;
      const bool hit = grid_elevation(search, tin, 1, c.x, c.y, z);
      ASSERT_EQ(hit, c.z.has_value());
      if (hit) {
        EXPECT_DOUBLE_EQ(z, *c.z);
      }
    }
  }
}

TEST(GridPoint, VerticalFactorScalesTheElevation) {
  const std::vector<triangle> tin = fixture_tin("flat.tin");
  const triangle_search search(tin, false);
  double z = 0;
  ASSERT_TRUE(grid_elevation(search, tin, 2, 3, 4, z));
  EXPECT_EQ(z, 10);
}

TEST(GridPoint, LevelTriangleGivesItsLowestElevation) {
  const std::vector<triangle> tin = fixture_tin("step.tin");
  EXPECT_EQ(plane_elevation(tin[0], 2, 7), 1);
  EXPECT_EQ(plane_elevation(tin[1], 7, 2), 2);
  // A triangle without extent in plan: no plane to divide by.
  const triangle flat{{{0, 0, 1}, {5, 0, 3}, {10, 0, 2}}};
  EXPECT_EQ(relative_plane_of(flat).c, 0);
  EXPECT_TRUE(qualifies(flat, 5, 0));
  EXPECT_EQ(plane_elevation(flat, 5, 0), 1);
}

TEST(PlaneTriangle, GivesExtentsAndEdgeLines) {
  const triangle t{{{0, 0, 3}, {0, 10, 1}, {4, 2, 2}}};
  const plan_box box = plan_box_of(t);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 4);
  EXPECT_EQ(box.y0, 0);
  EXPECT_EQ(box.y1, 10);
  // Level at the lowest z once the plane is dropped: a triangle without
  // extent in plan between the same elevations.
  EXPECT_EQ(plane_elevation({{{0, 0, 3}, {0, 10, 1}, {0, 2, 2}}}, 0, 5), 1);
  const edge_line l12 = edge_line_of(t.v[0], t.v[1]);
  const edge_line l23 = edge_line_of(t.v[1], t.v[2]);
  const edge_line l31 = edge_line_of(t.v[2], t.v[0]);
  EXPECT_EQ(l12.slope, no_slope);  // vertical edge
  EXPECT_EQ(l12.icpt, no_slope);
  EXPECT_EQ(l23.slope, -2);        // (10 - 2) / (0 - 4)
  EXPECT_EQ(l23.icpt, 10);
  EXPECT_EQ(l31.slope, 0.5);       // (2 - 0) / (4 - 0)
  EXPECT_EQ(l31.icpt, 0);
}

TEST(PlaneTriangle, SurveyCoordinatesKeepTheirDecimals) {
  // The plane constants of absolute coordinates put this triangle's own
  // first vertex at 100.0477.
  const triangle p{
      {{500000, 4500000, 100}, {500000, 4500000.5, 100.15}, {500000.5, 4500000, 100.05}}};
  EXPECT_NEAR(plane_elevation(p, 500000, 4500000), 100, 1e-9);
  EXPECT_NEAR(plane_elevation(p, 500000, 4500000.5), 100.15, 1e-9);
  EXPECT_NEAR(plane_elevation(p, 500000.5, 4500000), 100.05, 1e-9);
  EXPECT_NEAR(plane_elevation(p, 500000.25, 4500000.25), 100.1, 1e-9);
}

TEST(PlanTests, InTriangleCountsRightEdgesAndOnEdgeTakesTheRest) {
  // Clockwise (0,0) (0,10) (10,0): the hypotenuse is its right-hand edge.
  const triangle p{{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}};
  struct Case {
    double x, y;
    int in, on;
  } cases[] = {
      {2, 2, 1, 0},  // inside
      {5, 5, 1, 1},  // on the hypotenuse (slope -1, intercept 10)
      {0, 5, 0, 1},  // on the vertical edge
      {5, 0, 0, 1},  // on the horizontal edge
      {0, 0, 0, 1},  // the corner of both
      {0, 10, 0, 1},   // the top corner: both edges through it count
      {-5, 15, 0, 1},  // the hypotenuse's line beyond its end: no range test
      {6, 6, 0, 0},    // outside, within the extents
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shortest(c.x) + "," + shortest(c.y));
    EXPECT_EQ(intriangle(p, c.x, c.y), c.in);
    EXPECT_EQ(ontriangleedge(p, c.x, c.y), c.on);
  }
  // The extents test keeps the far point of the hypotenuse's line out.
  EXPECT_FALSE(qualifies(p, 6, 6));
  EXPECT_FALSE(qualifies(p, -5, 15));
}

TEST(triangle_index, AgreesWithTheScansOnARandomTin) {
  const std::vector<triangle> tin = random_tin(
      7, 400, 60, [](double x, double y, std::mt19937&) { return 10 + 0.1 * x - 0.05 * y; });
  ASSERT_GT(tin.size(), 600u);
  const triangle_index index(tin);
  // Half units: many points on vertices and on vertical, horizontal and
  // diagonal edges; the walk reaches past the TIN on every side.
  for (double x = -1; x <= 61; x += 0.5)
    for (double y = -1; y <= 61; y += 0.5) {
      ASSERT_EQ(index.first(x, y), first_qualifying(tin, x, y)) << x << "," << y;
      ASSERT_EQ(index.last(x, y), last_qualifying(tin, x, y)) << x << "," << y;
    }
}

TEST(triangle_index, KeepsFileOrderAmongOverlappingAndHugeTriangles) {
  // A soup, not a TIN: triangles overlap, some cover the whole site (the
  // index keeps those in its list of wide triangles).
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> at(0, 100), size(0.5, 4);
  std::vector<triangle> soup;
  for (int i = 0; i < 1500; ++i) {
    const double x = at(rng), y = at(rng), s = i % 100 == 0 ? 150 : size(rng);
    soup.push_back({{{x, y, double(i)}, {x + s * 0.2, y + s, double(i)}, {x + s, y - s * 0.3, 0}}});
  }
  const std::vector<triangle>& tin = soup;
  const triangle_index index(tin);
  std::uniform_real_distribution<double> q(-10, 160);
  for (int k = 0; k < 20000; ++k) {
    double x = q(rng), y = q(rng);
    if (k % 4 == 0) {  // a vertex of some triangle
      const point3& v = soup[std::size_t(k / 4) % soup.size()].v[std::size_t(k % 3)];
      x = v.x;
      y = v.y;
    }
    ASSERT_EQ(index.first(x, y), first_qualifying(tin, x, y)) << x << "," << y;
    ASSERT_EQ(index.last(x, y), last_qualifying(tin, x, y)) << x << "," << y;
  }
}

TEST(triangle_index, AnEmptyTinHasNoHit) {
  const std::vector<triangle> none;
  const triangle_index index(none);
  EXPECT_EQ(index.first(0, 0), no_hit);
  EXPECT_EQ(index.last(0, 0), no_hit);
}

}  // namespace
}  // namespace terrain::test
