// Smoothing of contour chains.
#include "smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "casenames.h"
#include "contourfixtures.h"

namespace terrain::test {
namespace {

using testcases::PrintTo;

const standard_plan_services plan;

struct StepCase {
  const char* name;
  double length;
  std::int64_t steps;
};

class SplineSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SplineSteps, CountFollowsTheLength) {
  EXPECT_EQ(spline_steps(GetParam().length), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SplineSteps,
                         ::testing::Values(StepCase{"Zero", 0, 5}, StepCase{"JustBelow2", 1.99, 5},
                                           StepCase{"Two", 2, 2},
                                           StepCase{"JustBelow25", 24.999, 24},
                                           StepCase{"TwentyFive", 25, 12},
                                           StepCase{"JustBelow50", 49.99, 24},
                                           StepCase{"Fifty", 50, 12},
                                           StepCase{"Hundred", 100, 25},
                                           StepCase{"FourHundred", 400, 100}),
                         testcases::ByName());

struct DistanceCase {
  const char* name;
  double length;
  smooth_distances d;
};

class Distances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(Distances, TableColumnByLength) {
  const smooth_distances got = smooth_distances_of(GetParam().length);
  EXPECT_EQ(got.extension, GetParam().d.extension);
  EXPECT_EQ(got.forward, GetParam().d.forward);
  EXPECT_EQ(got.backward, GetParam().d.backward);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Distances,
                         ::testing::Values(DistanceCase{"Ten", 10, {1.0, 0.6 * 10, 0.6 * 10}},
                                           DistanceCase{"Five", 5, {0.5, 2.5, 0.5}},
                                           DistanceCase{"JustAboveHalfOfFive", 2.6, {0.5, 2.5, 0.5}},
                                           DistanceCase{"HalfOfFive", 2.5, {0.1, 0.5, 0.1}},
                                           DistanceCase{"Zero", 0, {0.1, 0.5, 0.1}}),
                         testcases::ByName());

TEST(plan_services, AngleInZeroToTwoPiAndPolarKeepsZ) {
  EXPECT_EQ(plan.angle({0, 0, 0}, {1, 0, 0}), 0);
  EXPECT_DOUBLE_EQ(plan.angle({0, 0, 0}, {0, -1, 0}), 1.5 * std::numbers::pi);
  EXPECT_EQ(plan.angle({0, 0, 0}, {1, -1e-300, 0}), 0);  // 2 pi itself comes back as 0
  const point3 p = plan.polar({1, 2, 7}, std::numbers::pi / 2, 3);
  EXPECT_NEAR(p.x, 1, 1e-15);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(p.z, 7);
}

// A one-segment chain shorter than 2 gives its start and five steps of 0.2:
// six points, five edges, all on the segment's own line.
TEST(Smoothing, ShortSingleSegmentGivesSixPointsOnItsLine) {
  std::vector<edge> out;
  smoothcontour(plan, {{{10, 20, 7}, {11.5, 21, 7}}}, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_TRUE(same_point(out[0].a, {10, 20, 7}));
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) {
      EXPECT_TRUE(same_point(out[i - 1].b, out[i].a));
    }
    const point3& p = out[i].b;
    EXPECT_NEAR((p.x - 10) * 1 - (p.y - 20) * 1.5, 0, 1e-12);  // on the line
    EXPECT_EQ(p.z, 7);
  }
  EXPECT_NEAR(out.back().b.x, 11.5, 1e-12);
  EXPECT_NEAR(out.back().b.y, 21, 1e-12);
}

// Two steps of 0.5: P1, the curve at t = 0.5, and at t = 1 exactly P2.
TEST(Smoothing, SegmentOfLengthTwoHasTwoStepsEndingAtItsEnd) {
  std::vector<point3> pts;
  splinesegment({-1, 0, 3}, {0, 0, 3}, {2, 0, 3}, {3, 0, 3}, pts);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_TRUE(same_point(pts[0], {0, 0, 3}));
  // m1 = m2 = 0.25 + 0.5: x(0.5) = 0.5 * 0 + 0.125 * 0.75 - 0.125 * 0.75 + 0.5 * 2.
  EXPECT_EQ(pts[1].x, 1);
  EXPECT_EQ(pts[1].y, 0);
  EXPECT_TRUE(same_point(pts[2], {2, 0, 3}));
}

// The output has one edge fewer than the sum of each segment's steps plus
// one; every point keeps the elevation; the inner chain points are repeated
// exactly by the next segment's start.
TEST(Smoothing, EdgeCountIsTheSumOfStepsPlusOneLessOne) {
  const std::vector<point3> p{{0, 0, 12}, {30, 5, 12}, {33, 9, 12}, {60, 70, 12}, {61, 70.5, 12}};
  const std::vector<edge> chain = chain_of(p);
  std::vector<edge> out;
  smoothcontour(plan, chain, out);
  std::size_t expected = 0;
  for (const edge& e : chain) expected += static_cast<std::size_t>(spline_steps(plan_length(e.a, e.b))) + 1;
  EXPECT_EQ(out.size(), expected - 1);
  for (const edge& e : out) {
    EXPECT_EQ(e.a.z, 12);
    EXPECT_EQ(e.b.z, 12);
  }
  EXPECT_TRUE(same_point(out.front().a, p[0]));
  // The second segment starts with its own exact start.
  const std::size_t second = static_cast<std::size_t>(spline_steps(plan_length(p[0], p[1]))) + 1;
  EXPECT_TRUE(same_point(out[second - 1].b, p[1]));
}

// A closed chain is smoothed like an open one: its first segment is shaped by
// an extension away from its second point, not by its last segment.
TEST(Smoothing, ClosedChainIsSmoothedLikeAnOpenOne) {
  const std::vector<point3> p{{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
  const std::vector<edge> chain = chain_of(p);
  std::vector<edge> out;
  smoothcontour(plan, chain, out);
  // The first segment's points as the table gives them.
  std::vector<point3> first;
  const point3 p0 = plan.polar(p[0], plan.angle(p[1], p[0]), 1.0);
  const point3 p3 = plan.polar(p[1], plan.angle(p[1], p[2]), 0.6 * 10);
  splinesegment(p0, p[0], p[1], p3, first);
  ASSERT_GE(out.size(), first.size());
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    EXPECT_TRUE(same_point(out[i].a, first[i]));
    EXPECT_TRUE(same_point(out[i].b, first[i + 1]));
  }
  EXPECT_NEAR(out.back().b.x, 0, 1e-9);
  EXPECT_NEAR(out.back().b.y, 0, 1e-9);
}

TEST(Smoothing, EmptyChainGivesNothing) {
  std::vector<edge> out{{}};
  smoothcontour(plan, {}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace terrain::test
