// Walking alignments of lines and arcs across TIN edges: stations,
// elevations and the order of the crossings.
#include <gtest/gtest.h>

#include <cmath>

#include "casenames.h"
#include "fakehost.h"
#include "profile.h"

namespace {

using testcases::PrintTo;

using fake::poly_vertex;
using profile::profilepoint;

// A vertical edge at x = c from (c, -20, 0) to (c, 20, 40): its elevation at
// a crossing is the crossing's y + 20.
terrain::edge vertical(double c, double sx = 0, double sy = 0) {
  return {{c + sx, -20 + sy, 0}, {c + sx, 20 + sy, 40}};
}

struct walk {
  fake::host host;
  profile::edge_store edges;
  std::vector<profilepoint> points;
  profile::walk_result result;

  void run(int64_t ent, double start) {
    const int64_t name[2] = {ent, 1};
    result = profile::walkalignment({host.services(), edges, points}, name, start);
  }
};

TEST(CutSegment, StationIsStartStationPlusDistanceAlong) {
  // Start station 100, a segment of length 10 crossed 4 units from its start.
  walk w;
  w.edges.append({{4, -5, 0}, {4, 5, 10}});
  w.run(w.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}), 100);
  ASSERT_EQ(w.points.size(), 1u);
  EXPECT_DOUBLE_EQ(w.points[0].station, 104);
  EXPECT_DOUBLE_EQ(w.points[0].elevation, 5);
  EXPECT_DOUBLE_EQ(w.result.final_station, 110);
}

TEST(CutSegment, StationsArePlanDistancesWhateverThePolylineElevation) {
  // A polyline drawn at elevation 10 measures the same as one at 0
  // (measured from its 3-D vertex, the crossing would be at 110.770330).
  for (double z : {0.0, 10.0, -250.0}) {
    walk w;
    w.edges.append({{4, -5, 0}, {4, 5, 10}});
    w.run(w.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}, false, z), 100);
    ASSERT_EQ(w.points.size(), 1u) << z;
    EXPECT_DOUBLE_EQ(w.points[0].station, 104) << z;
    EXPECT_DOUBLE_EQ(w.result.final_station, 110) << z;
  }
}

TEST(CutSegment, CrossingsAreRecordedInEdgeStoreOrder) {
  walk w;
  w.edges.append(vertical(7));
  w.edges.append(vertical(2));
  w.edges.append(vertical(5));
  w.run(w.host.addlwpolyline({{0, 0, 0}, {10, 0, 0}}), 0);
  ASSERT_EQ(w.points.size(), 3u);
  EXPECT_DOUBLE_EQ(w.points[0].station, 7);
  EXPECT_DOUBLE_EQ(w.points[1].station, 2);
  EXPECT_DOUBLE_EQ(w.points[2].station, 5);
}

TEST(WalkAlignment, VertexOnAnEdgeIsCrossedByBothSegments) {
  walk w;
  w.edges.append({{4, -5, 0}, {4, 5, 10}});
  w.run(w.host.addlwpolyline({{{0, 0, 0}, {4, 0, 0}, {10, 3, 0}}}), 100);
  ASSERT_EQ(w.points.size(), 2u);
  EXPECT_DOUBLE_EQ(w.points[0].station, 104);
  EXPECT_DOUBLE_EQ(w.points[1].station, 104);
  EXPECT_DOUBLE_EQ(w.points[0].elevation, 5);
  EXPECT_DOUBLE_EQ(w.points[1].elevation, 5);
}

TEST(WalkAlignment, ClosedPolylineIsWalkedOpen) {
  // The first edge crosses only the closing side (0,10)-(0,0).
  for (bool lw : {true, false}) {
    walk w;
    w.edges.append({{-5, 5, 1}, {5, 5, 1}});
    w.edges.append({{8, 5, 2}, {12, 5, 2}});
    std::vector<poly_vertex> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    w.run(lw ? w.host.addlwpolyline(square, true) : w.host.addpolyline(square, true), 0);
    ASSERT_EQ(w.points.size(), 1u) << lw;
    EXPECT_DOUBLE_EQ(w.points[0].station, 15) << lw;
    EXPECT_DOUBLE_EQ(w.result.final_station, 30) << lw;
    EXPECT_EQ(w.result.end_x, 0);
    EXPECT_EQ(w.result.end_y, 10);
  }
}

TEST(WalkAlignment, SingleVertexWalksNothing) {
  walk w;
  w.edges.append(vertical(0));
  w.run(w.host.addlwpolyline({{0, 0, 0}}), 12);
  EXPECT_TRUE(w.result.walked);
  EXPECT_FALSE(w.result.have_ends);
  EXPECT_TRUE(w.points.empty());
  EXPECT_EQ(w.result.final_station, 12);
}

TEST(WalkAlignment, PolylineWithoutVertexIsNotWalked) {
  walk w;
  w.edges.append(vertical(5));
  int64_t head = w.host.add({{0, std::wstring(L"POLYLINE")}, {66, int32_t(1)}});
  w.host.add({{0, std::wstring(L"LINE")}, {10, hostpoint{0, 0, 0}}, {11, hostpoint{10, 0, 0}}});
  w.run(head, 0);
  EXPECT_FALSE(w.result.walked);
  EXPECT_TRUE(w.points.empty());
  EXPECT_EQ(w.host.gets, w.host.releases);
}

TEST(WalkAlignment, LwpolylineWithoutBulgeGroupsIsWalkedAsStraight) {
  walk a, b;
  for (walk* w : {&a, &b}) {
    w->edges.append(vertical(5));
    w->edges.append(vertical(15));
  }
  std::vector<poly_vertex> v = {{{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}};
  a.run(a.host.addlwpolyline(v, false, 0, true), 0);
  b.run(b.host.addlwpolyline(v, false, 0, false), 0);
  ASSERT_EQ(a.points.size(), 2u);
  ASSERT_EQ(b.points.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(a.points[i].station, b.points[i].station);
}

// Lines and arcs of every bulge class: (0,0) line (10,0) bulge 1 (20,0)
// bulge -0.5 (30,0) bulge 2 (40,0) line (50,0), each span crossed at its
// middle by a vertical edge. Seen from the arc's centre the crossing lies
// straight below or above it, so its station is the arc start's station plus
// the radius times the swept angle to 3/2 pi or 1/2 pi.
struct arc_case {
  double x;        // the edge
  double station;  // expected station
  double y;        // about where the arc crosses x (chords lie inside it)
};

std::vector<poly_vertex> mixed_alignment() {
  return {{0, 0, 0}, {10, 0, 1}, {20, 0, -0.5}, {30, 0, 2}, {40, 0, 0}, {50, 0, 0}};
}

std::vector<arc_case> mixed_crossings() {
  const double pi = M_PI;
  // Bulge 0.5 or 2 over a chord of 10: radius 6.25, centre 3.75 off the chord.
  double r = 6.25;
  double a0 = std::atan2(3.75, -5);  // start angle seen from a centre below the chord
  double l1 = 5 * pi;                          // half circle, radius 5
  double l2 = r * 4 * std::atan(0.5);          // bulge -0.5
  double l3 = r * 4 * std::atan(2.0);          // bulge 2
  std::vector<arc_case> c;
  c.push_back({5, 5, 0});
  c.push_back({15, 10 + 5 * pi / 2, -5});                      // counter-clockwise, below
  c.push_back({25, 10 + l1 + r * (a0 - pi / 2), 2.5});        // clockwise, above
  c.push_back({35, 10 + l1 + l2 + r * (3 * pi / 2 - a0), -10});  // more than half a turn
  c.push_back({45, 10 + l1 + l2 + l3 + 5, 0});
  return c;
}

TEST(CutArc, MixedAlignmentStationsAndElevations) {
  for (bool lw : {true, false}) {
    walk w;
    for (const arc_case& c : mixed_crossings()) w.edges.append(vertical(c.x));
    w.run(lw ? w.host.addlwpolyline(mixed_alignment()) : w.host.addpolyline(mixed_alignment()), 10);
    std::vector<arc_case> want = mixed_crossings();
    ASSERT_EQ(w.points.size(), want.size()) << lw;
    for (size_t i = 0; i < want.size(); ++i) {
      // The quarter turn of 1.570796327 sets the centre of the bulge-2 arc
      // 7e-10 off; its station moves by about 1e-9.
      EXPECT_NEAR(w.points[i].station, 10 + want[i].station, 1e-8) << lw << " " << i;
      // A chord of one unit lies at most 1/(8r) inside its arc.
      EXPECT_NEAR(w.points[i].elevation, want[i].y + 20, 0.03) << lw << " " << i;
    }
    double total = 10 + 5 * M_PI + 6.25 * 4 * std::atan(0.5) + 6.25 * 4 * std::atan(2.0) + 10;
    EXPECT_NEAR(w.result.final_station, 10 + total, 1e-9);
    EXPECT_EQ(w.host.gets, w.host.releases);
  }
}

TEST(CutArc, HalfCircleHasItsCentreAtTheChordMidpoint) {
  for (double bulge : {1.0, -1.0}) {
    walk w;
    w.edges.append(vertical(5));
    w.edges.append({{-1, 0, 3}, {1, 0, 3}});  // meets the arc's start vertex
    w.run(w.host.addlwpolyline({{0, 0, bulge}, {10, 0, 0}}), 0);
    // The first chord meets the second edge at the arc's start point, which
    // gets the arc start's station; the middle chord meets the first edge.
    ASSERT_EQ(w.points.size(), 2u) << bulge;
    EXPECT_NEAR(w.points[0].station, 0, 1e-12) << bulge;
    EXPECT_NEAR(w.points[1].station, 5 * M_PI / 2, 1e-9) << bulge;
    EXPECT_NEAR(w.points[1].elevation, 20 - bulge * 5, 0.03) << bulge;
  }
}

// The bounded intersections asked for the edge (one edge, plain scan): one
// per chord, in walk order.
std::vector<fake::inters_call> chords(const fake::host& h) {
  std::vector<fake::inters_call> c;
  for (const fake::inters_call& call : h.inters_calls)
    if (call.teston == 1) c.push_back(call);
  return c;
}

TEST(CutArc, ArcOfOneUnitOrLessIsOneChord) {
  walk w;
  w.edges.append(vertical(100));
  w.edges.set_plain_scan(true);
  w.run(w.host.addlwpolyline({{0, 0, 0.2}, {0.9, 0, 0}}), 0);
  std::vector<fake::inters_call> c = chords(w.host);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].a1[0], 0);
  EXPECT_EQ(c[0].a2[0], 0.9);
}

TEST(CutArc, ArcOfLengthThreeIsChordedAtOneAndTwo) {
  // A half circle whose computed length is exactly 3.
  double h = 3 / M_PI;
  while (h * M_PI < 3) h = std::nextafter(h, 1.0);
  while (h * M_PI > 3) h = std::nextafter(h, 0.0);
  ASSERT_EQ(h * M_PI, 3.0);
  walk w;
  w.edges.append(vertical(100));
  w.edges.set_plain_scan(true);
  double end = 2 * h;
  w.run(w.host.addlwpolyline({{0, 0, 1}, {end, 0, 0}}), 0);
  std::vector<fake::inters_call> c = chords(w.host);
  ASSERT_EQ(c.size(), 3u);
  // Chord ends at arc lengths 1 and 2 from the start, then the end vertex.
  double centre[2] = {h, 0};
  auto swept = [&](const double* p) {
    double a = std::atan2(p[1] - centre[1], p[0] - centre[0]);
    if (a < 0) a += 2 * M_PI;
    return (a - M_PI) * h;  // counter-clockwise from the start angle pi
  };
  EXPECT_NEAR(swept(c[0].a2), 1, 1e-8);
  EXPECT_NEAR(swept(c[1].a2), 2, 1e-8);
  EXPECT_EQ(c[2].a2[0], end);
  EXPECT_DOUBLE_EQ(w.result.final_station, 3);
}

TEST(CutArc, CrossingAtArcStartTakesTheArcStartStation) {
  // An edge through the vertex where a line ends and an arc of bulge -0.75
  // starts: both crossings lie at station 8, none past the arc's end.
  walk w;
  w.edges.append({{2678.4, 0.6, 7}, {2678.8, 1.0, 7}});
  w.run(w.host.addlwpolyline({{{2670.5, 0.7, 0}, {2678.5, 0.7, -0.75}, {2679.5, -0.3, 0}}}), 0);
  ASSERT_EQ(w.points.size(), 2u);
  double arc_end = w.result.final_station;
  EXPECT_NEAR(arc_end, 9.896, 0.001);
  for (const profilepoint& p : w.points) {
    EXPECT_NEAR(p.station, 8, 1e-9);
    EXPECT_LE(p.station, arc_end);
    EXPECT_EQ(p.elevation, 7);
  }
}

// arcstation kept within the arc when rounding puts the crossing's angle a
// hair outside the sweep.
struct station_case {
  const char* name;
  double bulge;
  double offset;  // crossing angle minus the start angle, radians
  double want;    // station
};

class ArcStation : public testing::TestWithParam<station_case> {};

TEST_P(ArcStation, StaysBetweenArcStartAndEnd) {
  const station_case& c = GetParam();
  fake::host h;
  profile::arc_state arc;
  arc.bulge = c.bulge;
  arc.theta = 4 * std::atan(std::fabs(c.bulge));
  arc.radius = 10;
  arc.length = arc.radius * arc.theta;
  arc.circumference = arc.radius * 6.283185308;
  arc.start_angle = 1.0;
  arc.start_station = 50;
  double a = arc.start_angle + c.offset;
  double crossing[3] = {10 * std::cos(a), 10 * std::sin(a), 0};
  EXPECT_NEAR(profile::arcstation(h.services(), arc, crossing), c.want, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, ArcStation,
    testing::Values(
        station_case{"CounterClockwiseJustBeforeStart", 0.5, -1e-12, 50},
        station_case{"ClockwiseJustBeforeStart", -0.75, 1e-12, 50},
        station_case{"CounterClockwiseQuarter", 1, M_PI / 2, 50 + 10 * M_PI / 2},
        station_case{"ClockwiseQuarter", -1, -M_PI / 2, 50 + 10 * M_PI / 2},
        station_case{"CounterClockwiseJustPastEnd", 1, M_PI + 1e-9, 50 + 10 * M_PI},
        station_case{"ClockwiseJustPastEnd", -2, -4 * std::atan(2.0) - 1e-9,
                    50 + 10 * 4 * std::atan(2.0)}),
    testcases::ByName());

TEST(CrossEdge, SegmentEndOnTheEdgeCounts) {
  fake::host h;
  double s1[3] = {0, 0, 0}, s2[3] = {4, 0, 0}, i[3];
  double z = 0;
  EXPECT_TRUE(profile::crossedge(h.services(), s1, s2, {{4, -5, 0}, {4, 5, 10}}, i, z));
  EXPECT_DOUBLE_EQ(i[0], 4);
  EXPECT_DOUBLE_EQ(z, 5);
  EXPECT_FALSE(profile::crossedge(h.services(), s1, s2, {{4.5, -5, 0}, {4.5, 5, 10}}, i, z));
  // Parallel: no crossing.
  EXPECT_FALSE(profile::crossedge(h.services(), s1, s2, {{0, 1, 0}, {4, 1, 0}}, i, z));
}

// The grid must answer what the plain scan answers, crossing for crossing.
TEST(EdgeGrid, SameCrossingsAsThePlainScan) {
  for (double shift : {0.0, 4500000.0}) {
    fake::host h;
    h.record_inters = false;
    profile::edge_store grid, plain;
    plain.set_plain_scan(true);
    unsigned seed = 11;
    auto rnd = [&](double lo, double hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * double(seed >> 8) / double(1u << 24);
    };
    // Short edges on a lattice (shared end points, so segments through
    // vertices happen) and a few long ones.
    for (int i = 0; i < 3000; ++i) {
      double x = std::floor(rnd(0, 100)), y = std::floor(rnd(0, 100));
      double len = i % 100 == 0 ? 80 : 2;
      terrain::edge e{{shift + x, shift + y, rnd(0, 10)},
                      {shift + x + std::floor(rnd(-len, len)),
                       shift + y + std::floor(rnd(-len, len)), rnd(0, 10)}};
      grid.append(e);
      plain.append(e);
    }
    std::vector<profilepoint> a, b;
    for (int k = 0; k < 300; ++k) {
      double len = k % 10 == 0 ? 150 : 3;
      double p[3] = {shift + std::floor(rnd(-10, 110)), shift + std::floor(rnd(-10, 110)), 0};
      double q[3] = {p[0] + rnd(-len, len), p[1] + rnd(-len, len), 0};
      if (k % 3 == 0) q[0] = p[0] + std::floor(rnd(-len, len));  // through lattice points
      profile::cutsegment({h.services(), grid, a}, p, q, 0);
      profile::cutsegment({h.services(), plain, b}, p, q, 0);
    }
    ASSERT_EQ(a.size(), b.size()) << shift;
    EXPECT_GT(a.size(), 300u);
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].station, b[i].station) << i;
      EXPECT_EQ(a[i].elevation, b[i].elevation) << i;
    }
  }
}

// Arcs too flat to tell from their chords, as other programs write them
// for straight runs: the stations and elevations are the straight
// segment's, at the origin and at survey coordinates.
TEST(CutArc, NearlyStraightArcsGiveTheStationsOfTheirChord) {
  for (double shift : {0.0, 500000.0}) {
    for (double bulge : {1e-16, -1e-16, 1e-13, -2e-11, 1e-10, 1e-9, -1e-8}) {
      walk straight, arc;
      for (walk* w : {&straight, &arc}) {
        w->host.shift_x = shift;
        w->host.shift_y = 9 * shift;
        for (double x : {3.3, 7.1, 11.0, 19.9, 25.2})
          w->edges.append({{x + shift, -20 + 9 * shift, 0}, {x + 0.4 + shift, 20 + 9 * shift, 40}});
      }
      straight.run(straight.host.addlwpolyline({{0, 1.5, 0}, {26.3, 0.2, 0}}), 100);
      arc.run(arc.host.addlwpolyline({{0, 1.5, bulge}, {26.3, 0.2, 0}}), 100);
      ASSERT_EQ(arc.points.size(), straight.points.size()) << bulge;
      for (size_t i = 0; i < arc.points.size(); ++i) {
        EXPECT_NEAR(arc.points[i].station, straight.points[i].station, 1e-6) << bulge << " " << i;
        EXPECT_NEAR(arc.points[i].elevation, straight.points[i].elevation, 1e-6)
            << bulge << " " << i;
      }
      EXPECT_NEAR(arc.result.final_station, straight.result.final_station, 1e-6) << bulge;
    }
  }
}

// Flat arcs that are still arcs: each crossing of a plumb edge at x lies at
// the arc's own station, r (theta / 2 + asin((x - c / 2) / r)), and at its
// offset from the chord, at the origin and at survey coordinates.
TEST(CutArc, FlatArcsKeepTheirStationsAndOffsets) {
  const double c = 200;
  for (double shift : {0.0, 500000.0}) {
    for (double bulge : {-4e-3, 3e-4, 5e-5, -1e-5, 2e-6}) {
      walk w;
      w.host.shift_x = shift;
      w.host.shift_y = 9 * shift;
      const double xs[] = {0.37, 40.5, 99.99, 100, 151.25, 199.6};
      for (double x : xs) w.edges.append(vertical(x, shift, 9 * shift));
      w.run(w.host.addlwpolyline({{0, 0, bulge}, {c, 0, 0}}), 0);
      const double theta = 4 * std::atan(std::fabs(bulge));
      const double r = 0.5 * c / std::sin(theta / 2);
      ASSERT_EQ(w.points.size(), 6u) << bulge;
      for (size_t i = 0; i < 6; ++i) {
        const double d = xs[i] - c / 2;
        const double station = r * (theta / 2 + std::asin(d / r));
        // Offset of the arc from its chord; the arc of positive bulge runs
        // clockwise of the chord seen from its start (below it here).
        const double offset = (d * d - 0.25 * c * c) / (std::sqrt(r * r - d * d) + r * std::cos(theta / 2));
        const double y = bulge > 0 ? offset : -offset;
        // The crossing lies on a chord, at most 1 / (8 r) inside the arc; its
        // radial projection moves along the arc by that times the radius's
        // tilt from the plumb, at most (c / 2) / r.
        EXPECT_NEAR(w.points[i].station, station, 1e-8 + c / (8 * r * r)) << bulge << " " << i;
        // A chord of one unit lies at most 1 / (8 r) inside its arc.
        EXPECT_NEAR(w.points[i].elevation, y + 20, 1e-7 + 1 / (8 * r)) << bulge << " " << i;
      }
      EXPECT_NEAR(w.result.final_station, r * theta, 1e-8) << bulge;
    }
  }
}

TEST(WalkAlignment, SurveyCoordinatesGiveTheSameStations) {
  walk local, survey;
  survey.host.shift_x = 500000;
  survey.host.shift_y = 4500000;
  for (const arc_case& c : mixed_crossings()) {
    local.edges.append(vertical(c.x));
    survey.edges.append(vertical(c.x, 500000, 4500000));
  }
  local.run(local.host.addlwpolyline(mixed_alignment()), 10);
  survey.run(survey.host.addlwpolyline(mixed_alignment()), 10);
  ASSERT_EQ(local.points.size(), survey.points.size());
  for (size_t i = 0; i < local.points.size(); ++i) {
    EXPECT_NEAR(local.points[i].station, survey.points[i].station, 1e-7) << i;
    EXPECT_NEAR(local.points[i].elevation, survey.points[i].elevation, 1e-7) << i;
  }
  EXPECT_EQ(survey.result.start_x, 500000);
  EXPECT_EQ(survey.result.end_y, 4500000);
}

}  // namespace
