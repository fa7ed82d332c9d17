// The overlay of two TINs: clipping by the directed edges of a clockwise
// triangle, the fan of prisms, Heron's sums, and the volumes of whole
// surfaces against an independent computation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "casenames.h"
#include "overlay.h"
#include "randomtin.h"

namespace {

using testcases::PrintTo;

using overlay::clippoly;
using overlay::plan_point;
using overlay::prism;
using terrain::triangle;

// A flat triangle at elevation z with the plan corners given.
triangle flat(double x1, double y1, double x2, double y2, double x3, double y3, double z) {
  return {{{x1, y1, z}, {x2, y2, z}, {x3, y3, z}}};
}

triangle moved(triangle t, double dx, double dy) {
  for (terrain::point3& p : t.v) p.x += dx, p.y += dy;
  return t;
}

double plan_area(const triangle& t) {
  const terrain::point3 &a = t.v[0], &b = t.v[1], &c = t.v[2];
  return 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

overlay::totals volumes(const std::vector<triangle>& proposed,
                        const std::vector<triangle>& existing) {
  std::vector<prism> store;
  overlay::overlay_tins(proposed, existing, store);
  return overlay::sumprisms(store);
}

// ---- clipping --------------------------------------------------------------

TEST(ClipByEdge, KeepsTheSideStrictlyRightOfTheEdge) {
  clippoly work;
  // The edge runs up the y axis: its right side is x > 0.
  plan_point a{0, 0}, b{0, 10};
  clippoly square{{{-1, 1}, {-1, 3}, {1, 3}, {1, 1}}};
  overlay::clipbyedge(square, a, b, work);
  ASSERT_EQ(square.v.size(), 4u);
  // Walked from each vertex to the next: the crossing comes before the
  // first inside vertex, and after the last.
  EXPECT_EQ(square.v[0].x, 0);
  EXPECT_EQ(square.v[0].y, 3);
  EXPECT_EQ(square.v[1].x, 1);
  EXPECT_EQ(square.v[1].y, 3);
  EXPECT_EQ(square.v[2].x, 1);
  EXPECT_EQ(square.v[2].y, 1);
  EXPECT_EQ(square.v[3].x, 0);
  EXPECT_EQ(square.v[3].y, 1);

  clippoly online{{{0, 1}, {0, 5}, {-2, 3}}};  // two vertices on the line, one left
  overlay::clipbyedge(online, a, b, work);
  EXPECT_TRUE(online.v.empty());
}

TEST(IntersectXY, CrossesAlongTheSegmentAndKeepsEndsOnTheLine) {
  plan_point p{-1, 1}, n{3, 5};
  // The line x = 0 meets p-n a quarter of the way along.
  plan_point i = overlay::intersect_xy(p, n, 1, -3);
  EXPECT_EQ(i.x, 0);
  EXPECT_EQ(i.y, 2);
  plan_point atn = overlay::intersect_xy({89.5, 71.0}, {18.9, 13.5}, -4155.21, 0);
  EXPECT_EQ(atn.x, 18.9);
  EXPECT_EQ(atn.y, 13.5);
}

struct clip_case {
  const char* name;
  triangle existing, proposed;
  size_t corners;  // of the piece left; 0 when fewer than 3 remain
  double area;     // of the piece
};

class ClipByTriangle : public testing::TestWithParam<clip_case> {};

TEST_P(ClipByTriangle, LeavesTheOverlap) {
  const clip_case& c = GetParam();
  ASSERT_TRUE(test_tin::clockwise(c.proposed));
  for (double dx : {0.0, 500000.0}) {
    double dy = dx * 9;
    overlay::clip_work w;
    std::vector<prism> store;
    overlay::clipbytriangle(moved(c.existing, dx, dy), moved(c.proposed, dx, dy), store, w);
    size_t corners = w.poly.v.size() > 2 ? w.poly.v.size() : 0;
    EXPECT_EQ(corners, c.corners) << "moved by " << dx;
    ASSERT_EQ(store.size(), c.corners ? c.corners - 2 : 0);
    double area = 0;
    for (const prism& p : store)
      area += plan_area({{{p.x1, p.y1, 0}, {p.x2, p.y2, 0}, {p.x3, p.y3, 0}}});
    EXPECT_NEAR(area, c.area, 1e-6) << "moved by " << dx;
  }
}

const triangle legs10 = flat(0, 0, 0, 10, 10, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipByTriangle,
    testing::Values(
        clip_case{"SameTriangle", legs10, legs10, 3, 50},
        clip_case{"SameTriangleOtherStartVertex", flat(0, 10, 10, 0, 0, 0, 0), legs10, 3, 50},
        clip_case{"ExistingHoldsProposed", flat(-10, -10, -10, 40, 40, -10, 0), legs10, 3, 50},
        clip_case{"ProposedHoldsExisting", flat(1, 1, 1, 2, 2, 1, 0), legs10, 3, 0.5},
        clip_case{"SharedEdgeOnly", flat(0, 10, 10, 10, 10, 0, 0), legs10, 0, 0},
        clip_case{"SharedVertexOnly", flat(10, 0, 10, 5, 15, 0, 0), legs10, 0, 0},
        clip_case{"Apart", flat(20, 20, 20, 30, 30, 20, 0), legs10, 0, 0},
        // Two opposite triangles of a six-pointed star: a hexagon.
        clip_case{"StarGivesHexagon", flat(0, 0, 3, 6, 6, 0, 0), flat(0, 4, 6, 4, 3, -2, 0), 6, 12},
        clip_case{"TopCutOff", legs10, flat(-5, 5, 15, 5, -5, -25, 0), 4, 37.5}),
    testcases::ByName());

// ---- fan of prisms ------------------------------------------------------------

TEST(FanPrisms, FansFromTheFirstCornerEachCornerWithItsOwnDz) {
  // dz = proposed (z = x) minus existing (z = y).
  triangle proposed{{{0, 0, 0}, {0, 10, 0}, {10, 0, 10}}};
  triangle existing{{{0, 0, 0}, {0, 10, 10}, {10, 0, 0}}};
  clippoly hexagon{{{1, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 2}, {2, 1}}};
  std::vector<prism> store;
  overlay::fanprisms(hexagon, proposed, existing, store);
  ASSERT_EQ(store.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const prism& p = store[k];
    const plan_point &a = hexagon.v[0], &b = hexagon.v[k + 1], &c = hexagon.v[k + 2];
    EXPECT_EQ(p.x1, a.x);
    EXPECT_EQ(p.y1, a.y);
    EXPECT_EQ(p.x2, b.x);
    EXPECT_EQ(p.y2, b.y);
    EXPECT_EQ(p.x3, c.x);
    EXPECT_EQ(p.y3, c.y);
    EXPECT_DOUBLE_EQ(p.dz1, a.x - a.y);
    EXPECT_DOUBLE_EQ(p.dz2, b.x - b.y);
    EXPECT_DOUBLE_EQ(p.dz3, c.x - c.y);
  }
}

TEST(FanPrisms, PiecesOfMoreThanSixCornersAreKept) {
  triangle proposed = flat(0, 0, 0, 10, 10, 0, 2);
  triangle existing = flat(0, 0, 0, 10, 10, 0, 1);
  clippoly heptagon{{{0, 0}, {0, 2}, {1, 3}, {2, 3}, {3, 2}, {3, 1}, {2, 0}}};
  std::vector<prism> store;
  overlay::fanprisms(heptagon, proposed, existing, store);
  EXPECT_EQ(store.size(), 5u);
  clippoly two{{{0, 0}, {1, 1}}};
  overlay::fanprisms(two, proposed, existing, store);
  EXPECT_EQ(store.size(), 5u);
}

// ---- Heron's sums -------------------------------------------------------------

TEST(SumPrisms, HeronAreaTimesMeanDzIntoCutOrFill) {
  std::vector<prism> store = {
      {0, 0, 1, 0, 4, 2, 3, 0, 3},     // area 6, mean 2: fill 12
      {0, 0, -1, 0, 4, -1, 3, 0, -4},  // area 6, mean -2: cut 12
      {0, 0, 3, 0, 2, -3, 2, 0, 0},    // mean 0, area 2, crossed: fill 1, cut 1
      {0, 0, 5, 1, 1, 5, 2, 2, 5},     // no area
  };
  overlay::totals t = overlay::sumprisms(store);
  EXPECT_DOUBLE_EQ(t.fill, 13);
  EXPECT_DOUBLE_EQ(t.cut, -13);
}

TEST(SumPrisms, ASliverWhoseHeronProductRoundsBelowZeroAddsNothing) {
  // Corners on one line, spaced so that the rounding of the sides leaves
  // the product (s - a) s (s - b) (s - c) below 0.
  std::vector<prism> store;
  for (int i = 1; i < 2000 && store.empty(); ++i) {
    double x2 = 0.1 * i, x3 = 0.37 * i + 0.013;
    double a = x2, b = x3 - x2, c = x3;
    double s = (a + b + c) * 0.5;
    if ((s - a) * s * (s - b) * (s - c) < 0) store.push_back({0, 0, 1, x2, 0, 1, x3, 0, 1});
  }
  ASSERT_FALSE(store.empty()) << "no sliver with a negative product found";
  overlay::totals t = overlay::sumprisms(store);
  EXPECT_EQ(t.fill, 0);
  EXPECT_EQ(t.cut, 0);
}

// ---- whole surfaces -------------------------------------------------------------

struct worked {
  const char* name;
  triangle existing, proposed;
  double cut, fill;
};

class WorkedExamples : public testing::TestWithParam<worked> {};

TEST_P(WorkedExamples, GiveTheirVolumesAtTheOriginAndAtSurveyCoordinates) {
  const worked& c = GetParam();
  for (double dx : {0.0, 500000.0}) {
    overlay::totals t = volumes({moved(c.proposed, dx, 9 * dx)}, {moved(c.existing, dx, 9 * dx)});
    // Moved, the vertices themselves round to about 1e-9 (4,500,000 holds
    // fewer bits of fraction), which moves the areas by about 1e-8.
    double tolerance = dx == 0 ? 1e-9 : 1e-6;
    EXPECT_NEAR(t.cut, c.cut, tolerance) << "moved by " << dx;
    EXPECT_NEAR(t.fill, c.fill, tolerance) << "moved by " << dx;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedExamples,
    testing::Values(worked{"Identical", legs10, legs10, 0, 0},
                    worked{"OneAboveZero", flat(0, 0, 0, 10, 10, 0, 0), legs10, 0, 50},
                    worked{"TwoAboveOne", flat(0, 0, 0, 10, 10, 0, 2), legs10, -50, 0},
                    // The pieces beyond the largest proposed elevation count as well.
                    worked{"ThreeAboveOne", flat(0, 0, 0, 10, 10, 0, 3), legs10, -100, 0},
                    worked{"BasementDugFromTenDownToTwo", flat(0, 0, 0, 10, 10, 0, 10),
                           flat(0, 0, 0, 10, 10, 0, 2), -400, 0},
                    worked{"ProposedBelowSeaLevel", flat(0, 0, 0, 10, 10, 0, -1),
                           flat(0, 0, 0, 10, 10, 0, -3), -100, 0},
                    // The same triangle, its vertices listed from another start: the
                    // crossings of the shared edges no longer fly off.
                    worked{"SharedEdgesOtherVertexOrder",
                           {{{89.2, 11.9, 100}, {18.9, 13.5, 100}, {89.5, 71.0, 100}}},
                           {{{18.9, 13.5, 101}, {89.5, 71.0, 101}, {89.2, 11.9, 101}}},
                           0,
                           2077.605}),
    testcases::ByName());

// The volume under a TIN down to 0: each triangle's plan area times its
// mean elevation, exact for planes.
double volume_under(const std::vector<triangle>& tin) {
  double v = 0;
  for (const triangle& t : tin) v += plan_area(t) * (t.v[0].z + t.v[1].z + t.v[2].z) / 3;
  return v;
}

TEST(Overlay, CutAndFillOfTwoPlanesSplitAlongAVertexColumnOfBothTins) {
  // dz = x - 50 on a square of 100, both TINs with their middle vertex
  // column pinned at x = 50: no piece holds both signs, so the cut and the
  // fill are each exact, 125,000.
  std::mt19937 rng(7);
  for (double x0 : {0.0, 500000.0}) {
    double y0 = 9 * x0;
    auto ground = [](double, double y) { return 20 + 0.1 * y; };
    auto design = [](double x, double y) { return 20 + 0.1 * y + (x - 50); };
    auto existing = test_tin::random_tin(rng, rng, 6, 100, x0, y0, ground, true);
    auto proposed = test_tin::random_tin(rng, rng, 4, 100, x0, y0, design, true);
    overlay::totals t = volumes(proposed, existing);
    EXPECT_NEAR(t.cut, -125000, 1e-6) << "at " << x0;
    EXPECT_NEAR(t.fill, 125000, 1e-6) << "at " << x0;
  }
}

TEST(Overlay, RandomSurfacesAgreeWithTheVolumesUnderEach) {
  std::mt19937 rng(20261216);
  for (double x0 : {0.0, 500000.0}) {
    double y0 = 9 * x0;
    for (int round = 0; round < 6; ++round) {
      std::uniform_real_distribution<double> coef(-0.5, 0.5);
      double a = coef(rng), b = coef(rng), c = coef(rng), d = coef(rng);
      // Two surfaces with their own triangulations over one square; the
      // proposed one above the existing one everywhere, then below it.
      auto ground = [&](double x, double y) { return 100 + a * x + b * std::sin(y / 7); };
      auto above = [&](double x, double y) {
        return ground(x, y) + 2 + c * std::cos(x / 5) + d * std::sin(y / 3);
      };
      auto existing = test_tin::random_tin(rng, rng, 12 + round, 60, x0, y0, ground);
      auto proposed = test_tin::random_tin(rng, rng, 9 + 2 * round, 60, x0, y0, above);
      double between = volume_under(proposed) - volume_under(existing);
      ASSERT_GT(between, 0);
      overlay::totals up = volumes(proposed, existing);
      EXPECT_EQ(up.cut, 0);
      EXPECT_NEAR(up.fill, between, 1e-9 * between) << "at " << x0;
      overlay::totals down = volumes(existing, proposed);
      EXPECT_EQ(down.fill, 0);
      EXPECT_NEAR(down.cut, -between, 1e-9 * between) << "at " << x0;
    }
  }
}

TEST(Overlay, RandomSurfacesCrossingEachOtherKeepTheNetVolume) {
  std::mt19937 rng(42);
  for (double x0 : {0.0, 500000.0}) {
    double y0 = 9 * x0;
    auto wavy = [](double x, double y) { return 50 + 3 * std::sin(x / 6) * std::cos(y / 4); };
    auto tilted = [](double x, double y) { return 49 + 0.05 * x - 0.02 * y; };
    auto existing = test_tin::random_tin(rng, rng, 15, 80, x0, y0, wavy);
    auto proposed = test_tin::random_tin(rng, rng, 11, 80, x0, y0, tilted);
    double net = volume_under(proposed) - volume_under(existing);
    overlay::totals t = volumes(proposed, existing);
    EXPECT_LT(t.cut, 0);
    EXPECT_GT(t.fill, 0);
    EXPECT_NEAR(t.cut + t.fill, net, 1e-8 * (t.fill - t.cut)) << "at " << x0;
  }
}

// ---- surfaces crossing inside a piece ------------------------------------------

struct crossed_prism {
  const char* name;
  prism p;
  double cut, fill;
};

class CrossedPrisms : public testing::TestWithParam<crossed_prism> {};

TEST_P(CrossedPrisms, SplitAlongTheLineWhereDzIsZero) {
  const crossed_prism& c = GetParam();
  overlay::totals t = overlay::sumprisms({c.p});
  EXPECT_NEAR(t.cut, c.cut, 1e-12);
  EXPECT_NEAR(t.fill, c.fill, 1e-12);
}

// Legs of 2 (area 2) or 3 (area 4.5); the corner of the lone sign is cut off
// at dz = 0 on its two edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossedPrisms,
    testing::Values(
        // Corner 2 alone: the other side holds the rest of the mean's volume.
        crossed_prism{"LonePositive", {0, 0, -3, 2, 0, 3, 0, 2, -3}, -2.5, 0.5},
        crossed_prism{"LoneNegative", {0, 0, 3, 2, 0, -3, 0, 2, 3}, -0.5, 2.5},
        // A zero corner: the line runs from it to the middle of the far edge.
        crossed_prism{"ThroughACorner", {0, 0, 0, 2, 0, 3, 0, 2, -3}, -1, 1},
        // Mean 0 and still both cut and fill.
        crossed_prism{"MeanZero", {0, 0, 2, 3, 0, -1, 0, 3, -1}, -4.5 * 2 / 3.0 * 2 / 3.0 * 2 / 3.0,
                     4.5 * 2 / 3.0 * 2 / 3.0 * 2 / 3.0}),
    testcases::ByName());

// The positive and the negative part of a plane dz = a + b x + c y over the
// square [x0, x0 + size] x [y0, y0 + size], exactly: the square clipped at
// dz = 0 is a polygon, and a plane's integral over a polygon is its area
// times the plane at the centroid.
overlay::totals plane_parts(double a, double b, double c, double x0, double y0, double size) {
  std::vector<plan_point> sq = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  auto dz = [&](plan_point p) { return a + b * (p.x - x0) + c * (p.y - y0); };
  auto integral = [&](double sign) {
    std::vector<plan_point> poly;
    for (size_t i = 0; i < sq.size(); ++i) {
      plan_point p = sq[i], q = sq[(i + 1) % sq.size()];
      double dp = sign * dz(p), dq = sign * dz(q);
      if (dp >= 0) poly.push_back(p);
      if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
        double t = dp / (dp - dq);
        poly.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    double area2 = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      plan_point p = poly[i], q = poly[(i + 1) % poly.size()];
      double w = (p.x - x0) * (q.y - y0) - (q.x - x0) * (p.y - y0);
      area2 += w;
      cx += (p.x - x0 + q.x - x0) * w;
      cy += (p.y - y0 + q.y - y0) * w;
    }
    if (area2 == 0) return 0.0;
    plan_point centroid{x0 + cx / (3 * area2), y0 + cy / (3 * area2)};
    return std::fabs(area2) / 2 * dz(centroid);
  };
  return {integral(-1), integral(1)};
}

TEST(Overlay, TwoTiltedPlanesCrossingInsideTheirPiecesSplitIntoTrueCutAndFill) {
  // Existing z = 100 + 0.1 x + 0.05 y over [0, 60] x [0, 100], proposed
  // z = 104 + 0.02 x + 0.05 y over [25, 100] x [25, 75]: dz = 4 - 0.08 x
  // changes sign at x = 50, fill 1250 left of it and cut 200 right of it.
  auto ex = [](double x, double y) { return 100 + 0.1 * x + 0.05 * y; };
  auto pr = [](double x, double y) { return 104 + 0.02 * x + 0.05 * y; };
  auto square = [](double x0, double y0, double x1, double y1, auto z) {
    return std::vector<triangle>{{{{x0, y0, z(x0, y0)}, {x0, y1, z(x0, y1)}, {x1, y1, z(x1, y1)}}},
                                 {{{x0, y0, z(x0, y0)}, {x1, y1, z(x1, y1)}, {x1, y0, z(x1, y0)}}}};
  };
  overlay::totals t = volumes(square(25, 25, 100, 75, pr), square(0, 0, 60, 100, ex));
  EXPECT_NEAR(t.cut, -200, 1e-9 * 200);
  EXPECT_NEAR(t.fill, 1250, 1e-9 * 1250);
}

TEST(Overlay, CrossingPlanesOfTheirOwnTriangulationsGiveTheExactParts) {
  std::mt19937 rng(1812);
  std::uniform_real_distribution<double> coef(-1, 1);
  for (double x0 : {0.0, 500000.0}) {
    double y0 = 9 * x0;
    for (int round = 0; round < 5; ++round) {
      // dz = a + b x + c y changes sign inside the square of 60.
      double b = 0.2 * coef(rng), c = 0.2 * coef(rng);
      double a = -(b + c) * 30 + 2 * coef(rng);
      double g = 0.1 * coef(rng), h = 0.1 * coef(rng);
      auto ground = [&](double x, double y) { return 100 + g * x + h * y; };
      auto design = [&](double x, double y) { return ground(x, y) + a + b * x + c * y; };
      auto existing = test_tin::random_tin(rng, rng, 7 + round, 60, x0, y0, ground);
      auto proposed = test_tin::random_tin(rng, rng, 5 + round, 60, x0, y0, design);
      overlay::totals want = plane_parts(a, b, c, x0, y0, 60);
      ASSERT_LT(want.cut, 0);
      ASSERT_GT(want.fill, 0);
      overlay::totals got = volumes(proposed, existing);
      double scale = want.fill - want.cut;
      double tolerance = (x0 == 0 ? 1e-9 : 1e-7) * scale;
      EXPECT_NEAR(got.cut, want.cut, tolerance) << "round " << round << " at " << x0;
      EXPECT_NEAR(got.fill, want.fill, tolerance) << "round " << round << " at " << x0;
    }
  }
}

// The grid's answer is the plain scan's, prism for prism, bit for bit, and
// so are the totals summed without keeping the prisms: on
// random surfaces, on surfaces that share every vertex (other diagonals),
// and at survey coordinates.
TEST(Overlay, GridPrefilterGivesThePlainScansPrismsInOrder) {
  std::mt19937 rng(3);
  for (double x0 : {0.0, 500000.0, -1234.5}) {
    double y0 = x0 == 0 ? 0 : 4500000;
    auto z1 = [](double x, double y) { return 10 + 0.01 * x * y / 50; };
    auto z2 = [](double x, double y) { return 9 + 0.03 * x - 0.01 * y; };
    // Same jitter seeds, other flip seeds: the same vertices, other diagonals.
    std::mt19937 same(11), same2(11), flips_a(1), flips_b(2);
    std::vector<std::pair<std::vector<triangle>, std::vector<triangle>>> pairs = {
        {test_tin::random_tin(rng, rng, 14, 70, x0, y0, z1), test_tin::random_tin(rng, rng, 10, 70, x0, y0, z2)},
        {test_tin::random_tin(same, flips_a, 12, 50, x0, y0, z1), test_tin::random_tin(same2, flips_b, 12, 50, x0, y0, z2)},
    };
    for (auto& [proposed, existing] : pairs) {
      std::vector<prism> plain, fast;
      overlay::overlay_plain(proposed, existing, plain);
      overlay::overlay_tins(proposed, existing, fast);
      ASSERT_EQ(plain.size(), fast.size()) << "at " << x0;
      for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(std::memcmp(&plain[i], &fast[i], sizeof(prism)), 0) << "prism " << i;
      // Summed as they are made, the totals are those of the kept store.
      overlay::totals kept = overlay::sumprisms(plain);
      overlay::totals streamed = overlay::overlay_volumes(proposed, existing);
      EXPECT_EQ(std::memcmp(&kept.cut, &streamed.cut, sizeof(double)), 0) << "at " << x0;
      EXPECT_EQ(std::memcmp(&kept.fill, &streamed.fill, sizeof(double)), 0) << "at " << x0;
    }
  }
}

// The work of an overlay is counted before it starts, and the prisms can be
// summed triangle by triangle, with a way to stop between two of them.
TEST(Overlay, PairsAreCountedAndPrismsSummedAsTheyCome) {
  std::mt19937 rng(5);
  auto z1 = [](double x, double y) { return 10 + 0.01 * x * y / 50; };
  auto z2 = [](double x, double y) { return 9 + 0.03 * x - 0.01 * y; };
  const std::vector<triangle> proposed = test_tin::random_tin(rng, rng, 12, 60, 0, 0, z1);
  const std::vector<triangle> existing = test_tin::random_tin(rng, rng, 9, 60, 0, 0, z2);

  // Summed as they come: the same totals to the last bit as from the store.
  std::vector<prism> store, part;
  overlay::overlay_tins(proposed, existing, store);
  const overlay::totals whole = overlay::sumprisms(store);
  overlay::prism_sum sum;
  size_t calls = 0;
  overlay::overlay_tins(proposed, existing, part, [&] {
    for (const prism& p : part) sum.add(p);
    part.clear();
    ++calls;
    return true;
  });
  EXPECT_EQ(calls, proposed.size());
  EXPECT_EQ(sum.sums.cut, whole.cut);
  EXPECT_EQ(sum.sums.fill, whole.fill);

  // Stopped after the third proposed triangle.
  calls = 0;
  part.clear();
  overlay::overlay_tins(proposed, existing, part, [&] { return ++calls < 3; });
  EXPECT_EQ(calls, 3u);

  // Copies of one triangle overlap every copy: n squared pairs, counted up to
  // just past the limit.
  const std::vector<triangle> copies(60, flat(0, 0, 0, 10, 10, 0, 1));
  EXPECT_EQ(overlay::overlay_pairs(copies, copies, 1e8), 3600);
  EXPECT_EQ(overlay::overlay_pairs(copies, copies, 1000), 1001);
  EXPECT_LE(overlay::overlay_pairs(proposed, existing, 1e8), double(proposed.size() * existing.size()));

  // The counting polls the break after each proposed triangle: stopped
  // after the second copy, it has counted that copy's pairs and the first's.
  calls = 0;
  EXPECT_EQ(overlay::overlay_pairs(copies, copies, 1e8, [&] { return ++calls < 2; }), 120);
  EXPECT_EQ(calls, 2u);
  calls = 0;
  EXPECT_EQ(overlay::overlay_pairs(copies, copies, 1e8, [&] { return ++calls > 0; }), 3600);
  EXPECT_EQ(calls, copies.size());
}

}  // namespace
