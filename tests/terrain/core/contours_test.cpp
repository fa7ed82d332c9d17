// Slicing, ordering, chaining and the draw decision.
#include "contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fakehost.h"
#include "tinchecks.h"
#include "casenames.h"
#include "contourfixtures.h"
#include "smoothing.h"
#include "triangle_file.h"
#include "triangulate.h"

namespace terrain::test {
namespace {

using testcases::PrintTo;

// The vertices of a drawn chain, moved back by (dx, dy).
std::vector<point3> vertices_of(const std::vector<edge>& chain, double dx, double dy) {
  std::vector<point3> v{{chain.front().a.x - dx, chain.front().a.y - dy, chain.front().a.z}};
  for (const edge& r : chain) v.push_back({r.b.x - dx, r.b.y - dy, r.b.z});
  return v;
}

// ---- slicing ------------------------------------------------------------------

struct SliceCase {
  const char* name;
  const char* triangle;  // x1 y1 z1 x2 y2 z2 x3 y3 z3, clockwise
  double d;
  bool yields;
  point3 start, end;  // the segment when it yields one
};

class Slicing : public ::testing::TestWithParam<SliceCase> {};

TEST_P(Slicing, GivesTheSegmentOfTheRules) {
  const SliceCase& c = GetParam();
  std::vector<contourseg> segs;
  slicetriangles(triangles_of(c.triangle), c.d, segs);
  if (!c.yields) {
    EXPECT_TRUE(segs.empty());
    return;
  }
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_TRUE(same_point(segs[0].start, c.start));
  EXPECT_TRUE(same_point(segs[0].end, c.end));
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, Slicing,
    ::testing::Values(
        // Edge 1-2 is vertical (x from p1), edge 2-3 level in y (x anchored
        // on p3), edge 3-1 out of reach.
        SliceCase{"crossing", "0 0 0  0 10 10  10 10 0", 5, true, {0, 5, 5}, {5, 10, 5}},
        SliceCase{"vertex_between_the_others", "0 0 0  0 10 10  10 0 5", 5, true, {0, 5, 5},
                  {10, 0, 5}},
        // A vertex at the level counts as above it: an edge at the level
        // belongs to the triangle falling away from it.
        SliceCase{"edge_at_the_level_rising_away", "0 0 5  0 10 5  10 0 9", 5, false, {}, {}},
        SliceCase{"edge_at_the_level_falling_away", "0 0 5  0 10 5  10 0 1", 5, true, {0, 10, 5},
                  {0, 0, 5}},
        SliceCase{"vertex_at_the_level_above_the_others", "0 0 5  0 10 3  10 0 1", 5, false, {}, {}},
        SliceCase{"flat_at_the_level", "0 0 5  0 10 5  10 0 5", 5, false, {}, {}},
        SliceCase{"lowest_vertex_alone_at_the_level", "0 0 1  0 10 3  10 0 4", 1, false, {}, {}},
        SliceCase{"highest_vertex_alone_at_the_level", "0 0 1  0 10 3  10 0 4", 4, false, {}, {}},
        SliceCase{"below", "0 0 1  0 10 3  10 0 4", 0.5, false, {}, {}},
        SliceCase{"above", "0 0 1  0 10 3  10 0 4", 4.5, false, {}, {}}),
    testcases::ByName());

// Every segment point lies on its triangle's plane at the elevation, on the
// triangle's rim.
TEST(Slicing, PointsLieOnTheirTrianglePlaneAtTheElevation) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> c(0, 100), z(0, 10);
  for (int n = 0; n < 2000; ++n) {
    triangle t{{{c(rng), c(rng), z(rng)}, {c(rng), c(rng), z(rng)}, {c(rng), c(rng), z(rng)}}};
    if (n % 5 == 0) t.v[1].z = 5;  // a vertex exactly at the level
    std::vector<contourseg> segs;
    slicetriangles({t}, 5, segs);
    for (const contourseg& s : segs) {
      for (const point3& p : {s.start, s.end}) {
        EXPECT_EQ(p.z, 5);
        // The point is on one of the edges: its distance to the edge line is 0
        // within rounding, and it lies within the edge's extent.
        bool onrim = false;
        for (int k = 0; k < 3; ++k) {
          const point3& a = t.v[k];
          const point3& b = t.v[(k + 1) % 3];
          const double len = std::hypot(b.x - a.x, b.y - a.y);
          const double cross = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
          const double along = ((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / len;
          if (std::fabs(cross) < 1e-7 && along > -1e-7 && along < len + 1e-7) {
            // Elevation of the edge at that point.
            EXPECT_NEAR(a.z + (b.z - a.z) * along / len, 5, 1e-7);
            onrim = true;
          }
        }
        EXPECT_TRUE(onrim);
      }
    }
  }
}

// ---- ordering ------------------------------------------------------------------

TEST(Ordering, StableSortGivesTheBubbleSortsListWithoutDuplicates) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> c(0, 6);
  std::vector<contourseg> segs;
  for (int i = 0; i < 400; ++i) {
    segs.push_back({{double(c(rng)), double(c(rng)), 1}, {double(c(rng)), double(c(rng)), 1}, 0});
  }
  std::vector<contourseg> fast = segs, plain = segs;
  sortsegments(fast);
  sort_segments_bubble(plain);
  ASSERT_EQ(fast.size(), plain.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    EXPECT_TRUE(same_point(fast[i].start, plain[i].start));
    EXPECT_TRUE(same_point(fast[i].end, plain[i].end));
    EXPECT_LE(compare3d(fast[i].start, fast[i].end), 0);
    if (i > 0) {
      EXPECT_FALSE(same_point(fast[i].start, fast[i - 1].start) &&
                   same_point(fast[i].end, fast[i - 1].end));
    }
  }
}

// An edge at the level shared by two falling triangles (a ridge) is cut by
// both: the plain order keeps it once, the order through vertices takes the
// pair out as one ridge. Shared by two rising triangles, it is cut by none.
TEST(Ordering, RidgeAtTheLevelIsCutByBothTriangles) {
  auto tris = triangles_of("0 0 5  0 10 5  10 10 1   0 0 5  -10 10 1  0 10 5");
  std::vector<contourseg> segs;
  ASSERT_TRUE(slicetriangles(tris, 5, segs));
  ASSERT_EQ(segs.size(), 2u);
  std::vector<contourseg> once = segs, ridges;
  sortsegments(once);
  ASSERT_EQ(once.size(), 1u);
  EXPECT_TRUE(same_point(once[0].start, {0, 0, 5}));
  EXPECT_TRUE(same_point(once[0].end, {0, 10, 5}));
  sort_segments_ridges(segs, ridges);
  EXPECT_TRUE(segs.empty());
  ASSERT_EQ(ridges.size(), 1u);
  EXPECT_TRUE(same_point(ridges[0].start, {0, 0, 5}));
  EXPECT_TRUE(same_point(ridges[0].end, {0, 10, 5}));
  auto valley = triangles_of("0 0 5  0 10 5  10 10 9   0 0 5  -10 10 9  0 10 5");
  EXPECT_TRUE(slicetriangles(valley, 5, segs));
  EXPECT_TRUE(segs.empty());
}

// ---- the lone segment ------------------------------------------------------------

struct LoneCase {
  const char* name;
  const char* triangles;
  double d;
  std::size_t chains;
};

class LoneSegment : public ::testing::TestWithParam<LoneCase> {};

TEST_P(LoneSegment, InnerEdgeIsDroppedOthersStay) {
  const LoneCase& c = GetParam();
  const contour_tin tin = contour_tin_of(triangles_of(c.triangles));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    EXPECT_EQ(contour_chains(tin, c.d, v).size(), c.chains);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tins, LoneSegment,
    ::testing::Values(
        LoneCase{"inner_edge", "0 0 5  0 10 5  10 10 9   0 0 5  -10 10 9  0 10 5", 5, 0},
        LoneCase{"hull_edge_rising_away", "0 0 5  0 10 5  10 10 9", 5, 0},
        LoneCase{"hull_edge_falling_away", "0 0 5  0 10 5  10 10 1", 5, 1},
        LoneCase{"crossing", "0 0 0  0 10 10  10 10 0", 5, 1}),
    testcases::ByName());

// ---- chaining and the draw decision -------------------------------------------------

// A cone on a 6 x 6 grid: every level between the rim and the peak is one
// closed ring.
TEST(Chaining, RingIsOneClosedChainDrawnOnce) {
  const contour_tin tin = contour_tin_of(grid_tin(6, 6, 10, [](int i, int j) {
    return 10.0 - std::max(std::abs(i - 3), std::abs(j - 3)) * 3.0;
  }));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    for (double d : {2.5, 4.5, 6.0, 8.5}) {
      const auto chains = contour_chains(tin, d, v);
      ASSERT_EQ(chains.size(), 1u) << d;
      const auto& c = chains[0];
      EXPECT_EQ(compare2dtol(c.front().a, c.back().b), 0);
      for (std::size_t i = 0; i + 1 < c.size(); ++i) EXPECT_EQ(compare2dtol(c[i].b, c[i + 1].a), 0);
    }
  }
}

// A ramp rising in x: every contour runs from the lower hull edge to the upper.
TEST(Chaining, HullToHullIsDrawn) {
  const contour_tin tin =
      contour_tin_of(grid_tin(5, 4, 10, [](int i, int j) { return i * 2.0 + j * 0.5; }));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    const auto chains = contour_chains(tin, 4.25, v);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(on_hull(chains[0].front().a, tin.hull));
    EXPECT_TRUE(on_hull(chains[0].back().b, tin.hull));
  }
}

// A ridge at the level runs from the left hull edge to a vertex inside,
// ground falling away on both sides: the contour a hair lower runs out along
// it and back, drawn by both builds after the contour round the raised
// corner, which runs hull to hull.
TEST(Chaining, RidgeAtTheLevelIsDrawnOutAndBack) {
  const contour_tin tin = contour_tin_of(grid_tin(4, 4, 10, [](int i, int j) {
    if (i == 4 && j == 0) return 10.0;
    return (j == 2 && i <= 2) ? 5.0 : 0.0;
  }));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    const auto chains = contour_chains(tin, 5, v);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_GT(chains[0].front().a.x, 30);
    const std::vector<point3> ridge = vertices_of(chains[1], 0, 0);
    const std::vector<point3> want = {{0, 20, 5}, {10, 20, 5}, {20, 20, 5}, {10, 20, 5}, {0, 20, 5}};
    ASSERT_EQ(ridge.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(same_point(ridge[i], want[i])) << i;
  }
}

// A valley floor at the level from the left hull edge to Q inside, ground
// rising on both sides, and beyond Q a hollow below the level: the contour is
// the hollow's alone, through Q from the right hull edge to the right hull
// edge, the same in both builds; the floor is no contour.
TEST(Chaining, ValleyFloorAtTheLevelIsNoContour) {
  const contour_tin tin = contour_tin_of(grid_tin(2, 2, 10, [](int i, int j) {
    if (j != 1) return 10.0;
    return i == 2 ? 3.0 : 5.0;
  }, 0, -10));
  const auto srf = contour_chains(tin, 5, srf_contours);
  const auto arx = contour_chains(tin, 5, srf2000_contours);
  ASSERT_EQ(srf.size(), 1u);
  ASSERT_EQ(arx.size(), 1u);
  const std::vector<point3> v = vertices_of(srf[0], 0, 0);
  const std::vector<point3> w = vertices_of(arx[0], 0, 0);
  ASSERT_EQ(v.size(), w.size());
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(same_point(v[i], w[i])) << i;
  EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const point3& p) { return same_point(p, {10, 0, 5}); }), 1);
  EXPECT_TRUE(std::none_of(v.begin(), v.end(), [](const point3& p) { return p.x < 10; }));
  EXPECT_TRUE(on_hull(v.front(), tin.hull));
  EXPECT_TRUE(on_hull(v.back(), tin.hull));
}

// A contour ending at the corner between two vertical hull edges is on the
// hull: the contour at 5 of this rectangular site runs from (0, 10) to
// (20, 11.43) and is drawn.
TEST(Chaining, ContourEndingAtCornerOfVerticalHullEdgesIsDrawn) {
  const contour_tin all = contour_tin_of(triangles_of(
      "0 0 0 10 10 4 10 0 2   0 0 0 0 10 5 10 10 4   0 10 5 10 20 9 10 10 4 "
      "0 10 5 0 20 10 10 20 9   10 0 2 20 10 4.5 20 0 3   10 0 2 10 10 4 20 10 4.5 "
      "10 10 4 20 20 8 20 10 4.5   10 10 4 10 20 9 20 20 8"));
  ASSERT_EQ(all.triangles.size(), 8u);
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    const auto chains = contour_chains(all, 5, v);
    ASSERT_EQ(chains.size(), 1u);
    const point3 a = chains[0].front().a, b = chains[0].back().b;
    const point3 lo = compare2d(a, b) < 0 ? a : b;
    const point3 hi = compare2d(a, b) < 0 ? b : a;
    EXPECT_TRUE(same_point(lo, {0, 10, 5}));
    EXPECT_EQ(hi.x, 20);
    EXPECT_NEAR(hi.y, 11.43, 0.005);
  }
}

// ---- the hull test --------------------------------------------------------------------

struct HullCase {
  const char* name;
  edge hull_edge;
  point3 p;
  bool on;
};

class HullTest : public ::testing::TestWithParam<HullCase> {};

TEST_P(HullTest, PointOnHull) {
  const HullCase& c = GetParam();
  EXPECT_EQ(on_hull(c.p, {c.hull_edge}), c.on);
}

constexpr double E = 500000, N = 4500000;

INSTANTIATE_TEST_SUITE_P(
    Points, HullTest,
    ::testing::Values(
        HullCase{"on_a_sloped_edge", {{0, 0, 0}, {10, 5, 0}}, {4, 2, 0}, true},
        HullCase{"within_0_001_along_y", {{0, 0, 0}, {10, 5, 0}}, {4, 2.0009, 0}, true},
        // 0.0011 along y is 0.00098 across the edge; 0.0012 is 0.00107.
        HullCase{"within_0_001_across", {{0, 0, 0}, {10, 5, 0}}, {4, 2.0011, 0}, true},
        HullCase{"beyond_0_001_across", {{0, 0, 0}, {10, 5, 0}}, {4, 2.0012, 0}, false},
        HullCase{"on_the_line_beyond_the_end", {{0, 0, 0}, {10, 5, 0}}, {30, 15.0005, 0}, true},
        HullCase{"vertical_strictly_inside", {{3, 0, 0}, {3, 10, 0}}, {3, 4, 0}, true},
        HullCase{"vertical_at_an_end", {{3, 0, 0}, {3, 10, 0}}, {3, 10, 0}, true},
        HullCase{"vertical_at_the_other_end", {{3, 10, 0}, {3, 0, 0}}, {3, 10, 0}, true},
        HullCase{"vertical_beyond_an_end", {{3, 0, 0}, {3, 10, 0}}, {3, 10.0001, 0}, false},
        HullCase{"vertical_off_its_x", {{3, 0, 0}, {3, 10, 0}}, {3.0000001, 4, 0}, false},
        // Slope 1e7: m x + b - y from absolute coordinates cancels terms of
        // 5e12, whose last digit is 0.001.
        HullCase{"steep_edge_at_survey_coordinates",
                 {{E, N, 0}, {E + 0.00001, N + 100, 0}},
                 {E + 0.000005, N + 50, 0},
                 true},
        // 0.01 along y beside a steep edge is 1e-9 across it: on it.
        HullCase{"along_a_steep_edge_at_survey_coordinates",
                 {{E, N, 0}, {E + 0.00001, N + 100, 0}},
                 {E + 0.000005, N + 50.01, 0},
                 true},
        HullCase{"beside_a_steep_edge_at_survey_coordinates",
                 {{E, N, 0}, {E + 0.00001, N + 100, 0}},
                 {E + 0.0011, N + 50, 0},
                 false},
        HullCase{"near_vertical_edge_of_a_millionth",
                 {{E, N, 0}, {E + 0.000001, N + 100, 0}},
                 {E + 0.0000005, N + 50.0001, 0},
                 true}),
    testcases::ByName());

// ---- the repair pass -------------------------------------------------------------------

// A chain with both ends inside and nothing left in the pool loses one record
// at each end on every pass; a chain of one record stays.
TEST(Repair, DeadEndsLoseOneRecordAtEachEndPerPass) {
  std::vector<contourseg> segs;  // the pool is empty
  segment_pool pool(segs, scan_method::indexed);
  const std::vector<edge> hull{{{-100, -100, 0}, {-100, 100, 0}}};  // far away, vertical
  contour_chain chain(scan_method::indexed);
  for (int i = 0; i < 6; ++i) chain.push_back({{double(i), 0, 1}, {double(i + 1), 0, 1}});
  EXPECT_FALSE(extendchain(chain, hull, pool));
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain.front().a.x, 1);
  EXPECT_EQ(chain.back().b.x, 5);
  EXPECT_FALSE(extendchain(chain, hull, pool));
  EXPECT_FALSE(extendchain(chain, hull, pool));
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_FALSE(extendchain(chain, hull, pool));
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain.front().a.x, 2);
}

// Three segments meet at B: from A on the hull, to a dead end C inside, and to
// D on the hull. Growth from A takes the dead end (the lower index). srf draws
// A-B-C, since B touches the segment still free, and then B-D; SRFsrf2000
// drops C on its first repair pass, grows from B to D and draws A-B-D.
TEST(Repair, DeadEndIsReplacedByTheWayToTheHull) {
  const point3 A{0, 0, 1}, B{1, 0, 1}, C{1, -3, 1}, D{1, 5, 1};
  const std::vector<edge> hull{{{0, -10, 0}, {0, 10, 0}}, {{-10, 5, 0}, {10, 5, 0}}};
  for (scan_method m : {scan_method::plain, scan_method::indexed}) {
    for (const contour_variant& v : {srf_contours, srf2000_contours}) {
      std::vector<contourseg> segs{{A, B, 0}, {C, B, 0}, {B, D, 0}};
      std::vector<std::vector<point3>> drawn;
      chain_segments(segs, hull, v, m, [&](const std::vector<edge>& chain) {
        drawn.push_back(vertices_of(chain, 0, 0));
        return true;
      });
      const bool srf = v.touching_test;
      ASSERT_EQ(drawn.size(), srf ? 2u : 1u);
      const std::vector<point3> first = srf ? std::vector<point3>{A, B, C} : std::vector<point3>{A, B, D};
      ASSERT_EQ(drawn[0].size(), first.size());
      for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(same_point(drawn[0][i], first[i]));
      if (srf) {
        ASSERT_EQ(drawn[1].size(), 2u);
        EXPECT_TRUE(same_point(drawn[1][0], B));
        EXPECT_TRUE(same_point(drawn[1][1], D));
      }
    }
  }
}

// A closed chain, or one on the hull at both ends, needs no repair.
TEST(Repair, ClosedOrHullBoundChainIsLeftAlone) {
  std::vector<contourseg> segs;
  segment_pool pool(segs, scan_method::plain);
  const std::vector<edge> hull{{{0, -10, 0}, {0, 10, 0}}, {{5, -10, 0}, {5, 10, 0}}};
  contour_chain open(scan_method::plain);
  open.push_back({{0, 0, 1}, {2, 1, 1}});
  open.push_back({{2, 1, 1}, {5, 0, 1}});
  EXPECT_TRUE(extendchain(open, hull, pool));
  EXPECT_EQ(open.size(), 2u);
  contour_chain ring(scan_method::plain);
  ring.push_back({{1, 1, 1}, {2, 1, 1}});
  ring.push_back({{2, 1, 1}, {2, 2, 1}});
  ring.push_back({{2, 2, 1}, {1, 1.000001, 1}});
  EXPECT_TRUE(extendchain(ring, hull, pool));
  EXPECT_EQ(ring.size(), 3u);
}

// Growth at the end: a segment matching only within the tolerance is found,
// oriented, and a near copy of a record already in the chain is taken but not
// added.
TEST(Growth, TakesNearCopiesWithoutAddingThem) {
  std::vector<contourseg> segs{
      {{0, 0, 1}, {1, 0, 1}, 0},
      {{1.000001, 0, 1}, {2, 0, 1}, 0},
      {{1.000002, 0, 1}, {2.000004, 0, 1}, 0},  // the same segment within 0.00001
      {{3, 0, 1}, {2.000002, 0, 1}, 0},         // found by its end: reversed
  };
  for (scan_method m : {scan_method::plain, scan_method::indexed}) {
    std::vector<contourseg> s = segs;
    segment_pool pool(s, m);
    contour_chain chain(m);
    growchain(chain, pool);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain.records()[1].a.x, 1.000001);
    EXPECT_EQ(chain.records()[2].a.x, 2.000002);
    EXPECT_EQ(chain.records()[2].b.x, 3);
    EXPECT_EQ(pool.free_count(), 0);
  }
}

// ---- the plan index against the scans --------------------------------------------------

// Random TINs with elevations on a 0.5 grid, so that vertices lie exactly at
// contour levels, flat triangles occur and chains branch: the indexed searches
// give the scans' chains, record for record, in both builds.
TEST(Oracle, IndexedSearchesGiveTheScansChains) {
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> c(0, 100);
    std::uniform_int_distribution<int> z(0, 8);
    std::vector<point3> pts;
    for (int i = 0; i < 300; ++i) pts.push_back({std::round(c(rng) * 100) / 100,
                                                  std::round(c(rng) * 100) / 100, z(rng) * 0.5});
    const contour_tin tin = contour_tin_of(tinof(pts));
    EXPECT_EQ(tin.hull.size(), toggled_hull(tin.triangles).size());
    for (const contour_variant& v : {srf_contours, srf2000_contours}) {
      for (double d = 0; d <= 4; d += 0.25) {
        const auto plain = contour_chains(tin, d, v, scan_method::plain);
        const auto fast = contour_chains(tin, d, v, scan_method::indexed);
        ASSERT_EQ(plain.size(), fast.size()) << seed << " " << d;
        for (std::size_t i = 0; i < plain.size(); ++i) {
          ASSERT_EQ(plain[i].size(), fast[i].size());
          for (std::size_t j = 0; j < plain[i].size(); ++j) {
            EXPECT_TRUE(same_point(plain[i][j].a, fast[i][j].a));
            EXPECT_TRUE(same_point(plain[i][j].b, fast[i][j].b));
          }
        }
      }
    }
  }
}

// ---- invariants on a surveyed surface ------------------------------------------------------

std::vector<triangle> hill_site(double dx, double dy) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> c(0, 200);
  std::vector<point3> pts;
  for (int i = 0; i < 400; ++i) {
    const double x = std::round(c(rng) * 1000) / 1000, y = std::round(c(rng) * 1000) / 1000;
    double z = std::round((30 - 0.002 * ((x - 90) * (x - 90) + (y - 110) * (y - 110)) +
                           3 * std::sin(x / 17)) * 1000) / 1000;
    if (z == std::round(z)) z += 0.0005;  // no vertex at a whole elevation
    pts.push_back({x, y, z});
  }
  return moved(tinof(pts), dx, dy);
}

// Elevation of the TIN at a plan point: from the first triangle holding it.
bool tinelevation(const std::vector<triangle>& tris, const point3& p, double& z) {
  for (const triangle& t : tris) {
    const point3& a = t.v[0];
    const point3& b = t.v[1];
    const point3& c = t.v[2];
    const double den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    const double l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / den;
    const double l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / den;
    const double l3 = 1 - l1 - l2;
    if (l1 > -1e-9 && l2 > -1e-9 && l3 > -1e-9) {
      z = l1 * a.z + l2 * b.z + l3 * c.z;
      return true;
    }
  }
  return false;
}

TEST(Invariants, EveryContourVertexLiesOnTheTinAtItsElevation) {
  const contour_tin tin = contour_tin_of(hill_site(0, 0));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    int chains = 0;
    for (double d = 10; d <= 32; d += 2) {
      for (const auto& chain : contour_chains(tin, d, v)) {
        ++chains;
        for (std::size_t i = 0; i < chain.size(); ++i) {
          for (const point3& p : {chain[i].a, chain[i].b}) {
            EXPECT_EQ(p.z, d);
            double z = 0;
            ASSERT_TRUE(tinelevation(tin.triangles, p, z));
            EXPECT_NEAR(z, d, 1e-7);
          }
          if (i > 0) {
            EXPECT_EQ(compare2dtol(chain[i - 1].b, chain[i].a), 0);
          }
        }
        // Closed, or on the hull at both ends (neither build draws anything
        // else here: no vertex lies at an even level).
        const bool closed = compare2dtol(chain.front().a, chain.back().b) == 0;
        EXPECT_TRUE(closed || (on_hull(chain.front().a, tin.hull) && on_hull(chain.back().b, tin.hull)));
      }
    }
    EXPECT_GT(chains, 10);
  }
}

bool same_polyline(const std::vector<point3>& a, std::vector<point3> b) {
  auto near = [](const std::vector<point3>& u, const std::vector<point3>& w) {
    for (std::size_t i = 0; i < u.size(); ++i) {
      if (std::fabs(u[i].x - w[i].x) > 1e-6 || std::fabs(u[i].y - w[i].y) > 1e-6 || u[i].z != w[i].z) {
        return false;
      }
    }
    return true;
  };
  if (a.size() != b.size()) return false;
  if (near(a, b)) return true;
  std::reverse(b.begin(), b.end());
  return near(a, b);
}

const standard_plan_services plan;

// Moved to survey coordinates the same site gives the same polylines, moved.
// Where two segments start at one crossing point, computed from two triangles,
// the last digits that order them change with the coordinates, and a chain
// may come out in the other direction: the same polyline.
TEST(Invariants, SurveyCoordinatesGiveTheSameContoursMoved) {
  const contour_tin here = contour_tin_of(hill_site(0, 0));
  const contour_tin there = contour_tin_of(hill_site(E, N));
  int smoothed = 0;
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    for (double d = 10; d <= 32; d += 1.5) {
      const auto a = contour_chains(here, d, v);
      const auto b = contour_chains(there, d, v);
      ASSERT_EQ(a.size(), b.size()) << d;
      for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(same_polyline(vertices_of(a[i], 0, 0), vertices_of(b[i], E, N))) << d;
        // Smoothed in the same direction, the curves agree as well.
        if (std::fabs(a[i][0].b.x + E - b[i][0].b.x) > 1e-6 ||
            std::fabs(a[i][0].b.y + N - b[i][0].b.y) > 1e-6) {
          continue;
        }
        ++smoothed;
        std::vector<edge> sa, sb;
        smoothcontour(plan, a[i], sa);
        smoothcontour(plan, b[i], sb);
        ASSERT_EQ(sa.size(), sb.size());
        for (std::size_t j = 0; j < sa.size(); ++j) {
          EXPECT_NEAR(sa[j].b.x + E, sb[j].b.x, 1e-6);
          EXPECT_NEAR(sa[j].b.y + N, sb[j].b.y, 1e-6);
        }
      }
    }
  }
  EXPECT_GT(smoothed, 10);
}

// ---- levels through vertices --------------------------------------------------------------

// The length of the contour at d by marching triangles, worked here on its
// own: a vertex at or above d is above, each triangle with vertices on both
// sides gives the segment between the crossings of its two mixed edges.
double marching_length(const std::vector<triangle>& tris, double d) {
  double total = 0;
  for (const triangle& t : tris) {
    double px[2], py[2];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const point3& a = t.v[k];
      const point3& b = t.v[(k + 1) % 3];
      if ((a.z >= d) == (b.z >= d)) continue;
      const double f = (d - a.z) / (b.z - a.z);
      px[n] = a.x + f * (b.x - a.x);
      py[n] = a.y + f * (b.y - a.y);
      ++n;
    }
    if (n == 2) total += std::hypot(px[1] - px[0], py[1] - py[0]);
  }
  return total;
}

double chain_length(const std::vector<edge>& chain) {
  double total = 0;
  for (const edge& r : chain) total += std::hypot(r.b.x - r.a.x, r.b.y - r.a.y);
  return total;
}

// A site of the given size from scattered shots, elevations rounded to the
// contour interval as a surveyor's are, with a building pad: a flat plateau
// at one level.
std::vector<triangle> rounded_site(unsigned seed, int shots, double interval, double dx, double dy) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> c(0, 100);
  std::vector<point3> pts;
  for (int i = 0; i < shots; ++i) {
    const double x = std::round(c(rng) * 100) / 100, y = std::round(c(rng) * 100) / 100;
    double z = 10 + 0.08 * x + 3 * std::sin(x / 9) * std::cos(y / 13);
    if (x > 40 && x < 60 && y > 30 && y < 50) z = 14;  // the pad
    pts.push_back({x, y, std::round(z / interval) * interval});
  }
  return moved(tinof(pts), dx, dy);
}

// Every level of sites with elevations at whole intervals, through vertices
// or between them, in both builds: the contours drawn have the marching
// triangles' full length, and each one closes or runs hull to hull.
TEST(ThroughVertices, EveryLevelHasItsFullLength) {
  for (unsigned seed : {3u, 29u, 511u, 2026u}) {
    for (double interval : {1.0, 0.5}) {
      const contour_tin tin = contour_tin_of(rounded_site(seed, 220, interval, seed == 29u ? E : 0, 0));
      for (const contour_variant& v : {srf_contours, srf2000_contours}) {
        for (double d = std::ceil(tin.zmin); d <= tin.zmax; d += interval / 2) {
          const double want = marching_length(tin.triangles, d);
          double got = 0;
          for (const auto& chain : contour_chains(tin, d, v)) {
            got += chain_length(chain);
            const bool closed = compare2dtol(chain.front().a, chain.back().b) == 0;
            EXPECT_TRUE(closed || (on_hull(chain.front().a, tin.hull) && on_hull(chain.back().b, tin.hull)))
                << seed << " " << d;
          }
          EXPECT_NEAR(got, want, 1e-7 * (1 + want)) << "seed " << seed << " level " << d;
        }
      }
    }
  }
}

// Shots to 0.1 as a point file holds them, contoured at 0.1: the elevations
// the command works out meet the shots at their decimals, every level has
// its full length and no contour is a sliver.
TEST(ThroughVertices, DecimalLevelsMeetShotsAtTheirDecimals) {
  std::mt19937 rng(1500);
  std::uniform_real_distribution<double> c(0, 100);
  std::vector<point3> pts;
  for (int i = 0; i < 400; ++i) {
    const double x = std::round(c(rng) * 100) / 100, y = std::round(c(rng) * 100) / 100;
    const double z = 1 + 0.012 * x + 0.3 * std::sin(y / 15);
    pts.push_back({x, y, std::round(z * 10) / 10});
  }
  const contour_tin tin = contour_tin_of(tinof(pts));
  const contour_levels levels = make_contour_levels(tin.zmin, tin.zmax, 0.1, 1);
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    int through_vertices = 0;
    for_levels(levels, [&](double d) {
      std::vector<contourseg> segs;
      through_vertices += slicetriangles(tin.triangles, d, segs);
      double got = 0;
      for (const auto& chain : contour_chains(tin, d, v)) {
        EXPECT_GT(chain_length(chain), 1e-6) << d;
        got += chain_length(chain);
      }
      const double want = marching_length(tin.triangles, d);
      EXPECT_NEAR(got, want, 1e-7 * (1 + want)) << d;
      return true;
    });
    EXPECT_EQ(through_vertices, levels.count);
  }
}

// A hill with a bench of three shots at 5 on its flank: the contour at 5 is
// one closed loop round the hill, along the bench's two downhill edges, in
// both builds.
TEST(ThroughVertices, BenchOnAHillIsClosedRound) {
  const contour_tin tin = contour_tin_of(tinof({{0, 0, 10}, {-10, -10, 0}, {10, -10, 0}, {10, 10, 0},
                                             {-10, 10, 0}, {0, 7, 5}, {-2, 6, 5}, {-1, 3, 5}}));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    const auto chains = contour_chains(tin, 5, v);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(same_point(chains[0].front().a, chains[0].back().b));
    EXPECT_NEAR(chain_length(chains[0]), marching_length(tin.triangles, 5), 1e-9);
    // (-5, -5) (5, -5) (5, 5) (0, 7) (-2, 6) (-1, 3) and back.
    EXPECT_NEAR(chain_length(chains[0]), 20 + std::sqrt(29.0) + std::sqrt(5.0) + std::sqrt(10.0) +
                                            std::sqrt(80.0), 1e-9);
  }
}

// A building pad: a flat square at 14 on ground at 10, its outline drawn as
// one closed contour at 14 along its edges.
TEST(ThroughVertices, PadOutlineAtItsOwnElevation) {
  const contour_tin tin = contour_tin_of(grid_tin(4, 4, 10, [](int i, int j) {
    return (i >= 1 && i <= 3 && j >= 1 && j <= 3) ? 14.0 : 10.0;
  }));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    const auto chains = contour_chains(tin, 14, v);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(same_point(chains[0].front().a, chains[0].back().b));
    EXPECT_DOUBLE_EQ(chain_length(chains[0]), 80);
  }
}

// A hull edge a millionth off the vertical at survey coordinates: every
// contour from 0.1 to 9.9 reaches it and is drawn, in both builds.
TEST(ThroughVertices, ContoursEndingOnANearlyVerticalHullEdgeAreDrawn) {
  const contour_tin tin = contour_tin_of(triangles_of(
      "500000.000000 4500000.000000 0 500000.000001 4500100.000000 10 500050.000000 4500100.000000 10 "
      "500000.000000 4500000.000000 0 500050.000000 4500100.000000 10 500050.000000 4500000.000000 0"));
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    for (int i = 1; i <= 99; ++i) {
      const double d = i / 10.0;
      EXPECT_EQ(contour_chains(tin, d, v).size(), 1u) << d;
    }
  }
}

// ---- loading -------------------------------------------------------------------------------

// The hull's table against toggling the edges of a list: random TINs with
// holes, triangles given twice or three times (an edge held by three
// triangles is on the hull), -0 and 0 as one coordinate, and enough edges to
// grow the table many times.
TEST(Loading, HullEdgesAreThoseTogglingLeaves) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> c(0, 100);
  std::uniform_int_distribution<int> pick(0, 9);
  for (int round = 0; round < 6; ++round) {
    std::vector<point3> pts;
    for (int i = 0; i < 400 + 400 * round; ++i) pts.push_back({std::round(c(rng)), std::round(c(rng) * 10) / 10, 1});
    pts.push_back({-0.0, -0.0, 0});
    pts.push_back({0.0, 100, 0});
    std::vector<triangle> tris;
    for (const triangle& t : tinof(pts)) {
      const int k = pick(rng);
      if (k == 0) continue;  // a hole
      tris.push_back(t);
      if (k == 1) tris.push_back(t);
      if (k == 2) tris.insert(tris.end(), 2, t);
    }
    EXPECT_EQ(edge_set(hull_edges(tris)), edge_set(toggled_hull(tris))) << round;
  }
  EXPECT_TRUE(hull_edges({}).empty());
}

TEST(Loading, ReadsTrianglesHullAndRange) {
  TempFolder dir("contour_loading");
  const auto tris = grid_tin(3, 2, 10, [](int i, int j) { return i * 1.5 - j; });
  ASSERT_TRUE(write_triangle_file(dir.file("site.tin"), tris));
  RecordingHost host;
  contour_tin tin;
  ASSERT_EQ(load_contour_tin(host, dir.file("site.tin"), tin), tin_load::loaded);
  EXPECT_EQ(tin.triangles.size(), tris.size());
  EXPECT_EQ(host.polls, static_cast<int>(tris.size()));
  EXPECT_EQ(tin.zmin, -2);
  EXPECT_EQ(tin.zmax, 4.5);
  EXPECT_EQ(edge_set(tin.hull), edge_set(toggled_hull(tin.triangles)));
  EXPECT_EQ(tin.hull.size(), 10u);

  host.polls = 0;
  host.break_after = 3;
  EXPECT_EQ(load_contour_tin(host, dir.file("site.tin"), tin), tin_load::userbreak);
  EXPECT_EQ(load_contour_tin(host, dir.file("missing.tin"), tin), tin_load::cannot_open);

  write_file(dir.file("empty.tin"), "");
  ASSERT_EQ(load_contour_tin(host, dir.file("empty.tin"), tin), tin_load::loaded);
  EXPECT_TRUE(tin.triangles.empty());
  EXPECT_EQ(tin.zmin, 0);
  EXPECT_EQ(tin.zmax, 0);
}

}  // namespace
}  // namespace terrain::test
