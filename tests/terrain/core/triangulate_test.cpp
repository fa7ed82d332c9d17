// Triangulation core: worked examples, the exact in-circle decision, the
// builder against the plain list scans, and the raw triangle file.
#include "triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fakehost.h"
#include "status.h"
#include "predicates.h"
#include "tinchecks.h"

namespace terrain {
namespace {

using test::RecordingHost;
using test::TempFolder;

struct Box {
  point3 low, high;
};

Box box_of(const std::vector<point3>& pts) {
  Box b{pts.empty() ? point3{} : pts[0], pts.empty() ? point3{} : pts[0]};
  for (const point3& p : pts) {
    b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
    b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
  }
  return b;
}

std::vector<point3> sorted(std::vector<point3> pts) { return test::sorted_points_of(std::move(pts)); }

std::vector<triangle> build(const std::vector<point3>& pts, const terrain_variant& v) {
  const Box b = box_of(pts);
  triangle_builder builder(super_triangle(b.low, b.high, 8000), v.circumcircle_rule, v.completed_list,
                          b.low, b.high, pts.size());
  for (const point3& p : pts) builder.insert(p);
  return builder.triangles();
}

std::vector<triangle> scan(const std::vector<point3>& pts, const terrain_variant& v) {
  const Box b = box_of(pts);
  return triangulate_by_scan(super_triangle(b.low, b.high, 8000), v.circumcircle_rule, v.completed_list,
                           pts);
}

bool same(const triangle& a, const triangle& b) {
  for (int i = 0; i < 3; ++i) {
    if (!same_point(a.v[i], b.v[i])) return false;
  }
  return true;
}

void expect_same(const std::vector<triangle>& a, const std::vector<triangle>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(same(a[i], b[i])) << "triangle " << i;
  }
}

// Every triangle clockwise and no point strictly inside its circumcircle.
void expect_delaunay(const std::vector<triangle>& tris, const std::vector<point3>& pts) {
  for (const triangle& t : tris) {
    ASSERT_LT(orient2d(t.v[0], t.v[1], t.v[2]), 0) << "not clockwise";
    for (const point3& p : pts) {
      ASSERT_LE(in_circle(t.v[0], t.v[1], t.v[2], p), 0) << "point inside a circumcircle";
    }
  }
}

triangle tri(point3 a, point3 b, point3 c) { return triangle{{a, b, c}}; }

TEST(Triangulate, ThreePointsGiveOneClockwiseTriangle) {
  const std::vector<point3> pts = {{0, 0, 1}, {1, 2, 2}, {3, 0.5, 3}};
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    const auto tris = build(pts, v);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_TRUE(same(tris[0], tri({0, 0, 1}, {1, 2, 2}, {3, 0.5, 3})));
  }
}

TEST(Triangulate, UnitSquareDiagonalDependsOnTheCircleRule) {
  const std::vector<point3> pts = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
  // srf keeps a triangle whose circle passes through the new point.
  const auto strict = build(pts, srf_variant);
  ASSERT_EQ(strict.size(), 2u);
  EXPECT_TRUE(same(strict[0], tri({0, 0, 0}, {0, 1, 0}, {1, 0, 0})));
  EXPECT_TRUE(same(strict[1], tri({1, 0, 0}, {0, 1, 0}, {1, 1, 0})));
  // SRFsrf2000 removes it and draws the other diagonal.
  const auto on_circle = build(pts, srf2000_variant);
  ASSERT_EQ(on_circle.size(), 2u);
  EXPECT_TRUE(same(on_circle[0], tri({0, 0, 0}, {0, 1, 0}, {1, 1, 0})));
  EXPECT_TRUE(same(on_circle[1], tri({1, 0, 0}, {0, 0, 0}, {1, 1, 0})));
}

TEST(Triangulate, NoTriangleFromNoneOneOrTwoPoints) {
  for (const auto& pts : std::vector<std::vector<point3>>{
           {}, {{5, 5, 1}}, {{5, 5, 1}, {6, 7, 2}}}) {
    EXPECT_TRUE(build(pts, srf_variant).empty());
    EXPECT_TRUE(build(pts, srf2000_variant).empty());
    EXPECT_TRUE(scan(pts, srf_variant).empty());
  }
}

// Closely spaced collinear points: with bisector slopes and d < r these made
// zero-area, counter-clockwise and overlapping triangles and lost points.
TEST(Triangulate, CollinearRunsMakeNoDegenerateTriangle) {
  const std::vector<std::vector<point3>> cases = {
      {{0, 1, 0}, {0, 1.1, 0}, {0, 1.2, 0}, {1000, 50, 0}},
      {{0, 0, 0}, {0.1, 0, 0}, {0.2, 0, 0}, {5, 1000, 0}},
      {{500004.964, 4000005.048, 1}, {500004.976, 4000005.032, 1}, {500004.982, 4000005.024, 1},
       {500033.02705, 4000056.466011, 1.289854}},
  };
  for (const auto& raw : cases) {
    const auto pts = sorted(raw);
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      const auto tris = build(pts, v);
      expect_delaunay(tris, pts);
      // Points of one line and one more: every point is a vertex, and the
      // triangles fan out from the point off the line.
      EXPECT_EQ(tris.size(), pts.size() - 2);
      for (const point3& p : pts) {
        EXPECT_TRUE(std::any_of(tris.begin(), tris.end(), [&](const triangle& t) {
          return same_point(t.v[0], p) || same_point(t.v[1], p) || same_point(t.v[2], p);
        }));
      }
    }
  }
}

TEST(Triangulate, ManyPointsOnOneLineGiveNoTriangle) {
  std::vector<point3> pts;
  for (int i = 0; i < 200; ++i) pts.push_back({0.5 * i, 0.25 * i, 1});
  EXPECT_TRUE(build(pts, srf_variant).empty());
  EXPECT_TRUE(build(pts, srf2000_variant).empty());
}

std::vector<point3> random_points(int n, unsigned seed, double size, point3 offset) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(0, static_cast<int>(size * 1000));
  std::vector<point3> pts;
  for (int i = 0; i < n; ++i) {
    // Millimetre values, as a point file holds them.
    pts.push_back({offset.x + d(gen) / 1000.0, offset.y + d(gen) / 1000.0, d(gen) / 1000.0});
  }
  pts = sorted(pts);
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](const point3& a, const point3& b) { return same_plan(a, b); }),
            pts.end());
  return pts;
}

std::vector<point3> grid(int nx, int ny, double step, point3 offset) {
  std::vector<point3> pts;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) pts.push_back({offset.x + i * step, offset.y + j * step, 1.0 * i});
  }
  return sorted(pts);
}

struct PointSet {
  const char* name;
  std::vector<point3> points;
};

std::vector<PointSet> point_sets() {
  return {
      {"random", random_points(400, 7, 100, {0, 0, 0})},
      {"random at survey coordinates", random_points(400, 7, 100, {500000, 4500000, 0})},
      {"clustered", random_points(300, 11, 0.05, {10, 10, 0})},
      {"grid", grid(12, 9, 1, {0, 0, 0})},
      {"grid at survey coordinates", grid(12, 9, 0.5, {500000, 4500000, 0})},
      {"corridor along y", grid(3, 150, 0.5, {0, 0, 0})},
      {"corridor along x", grid(150, 3, 0.5, {0, 0, 0})},
  };
}

TEST(Triangulate, BuilderMatchesTheListScans) {
  for (const PointSet& set : point_sets()) {
    SCOPED_TRACE(set.name);
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      const auto fast = build(set.points, v);
      expect_same(fast, scan(set.points, v));
      expect_delaunay(fast, set.points);
    }
  }
}

// Sets rich in ties: cocircular points, duplicates, collinear runs, points at
// the very x where a circle ends, and random sets large enough that most
// triangles are completed during the run, at the origin and at survey
// coordinates.
std::vector<PointSet> tie_sets() {
  std::vector<PointSet> sets;
  {
    // The twelve lattice points on each of two circles of radius 5, and a
    // column at x = 5 and x = 10, where the circles through them end.
    std::vector<point3> pts;
    for (const point3 centre : {point3{0, 0, 0}, point3{11, 1, 0}}) {
      for (const auto& [dx, dy] : {std::pair{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3},
                                  {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}}) {
        pts.push_back({centre.x + dx, centre.y + dy, 1.0 * dx});
      }
    }
    for (int k = -8; k <= 8; k += 4) pts.push_back({5, 2.0 * k + 1, 2}), pts.push_back({10, 1.0 * k, 3});
    std::sort(pts.begin(), pts.end(), [](const point3& a, const point3& b) { return compare3d(a, b) < 0; });
    pts.erase(std::unique(pts.begin(), pts.end(), [](const point3& a, const point3& b) { return same_plan(a, b); }),
              pts.end());
    sets.push_back({"lattice points on circles", pts});
  }
  {
    // Each point of a grid twice, and some again at other elevations.
    std::vector<point3> pts;
    for (const point3& p : grid(6, 5, 2, {0, 0, 0})) {
      pts.push_back(p);
      pts.push_back(p);
      if (static_cast<int>(p.y) % 4 == 0) pts.push_back({p.x, p.y, p.z + 1});
    }
    sets.push_back({"duplicate points", sorted(pts)});
  }
  {
    // Collinear runs along x, along y and slanting, among random points.
    std::vector<point3> pts = random_points(60, 3, 40, {0, 0, 0});
    for (int i = 0; i < 25; ++i) {
      pts.push_back({1.5 * i, 7, 1});
      pts.push_back({13, 1.25 * i + 0.5, 2});
      pts.push_back({0.5 + i, 0.75 + 0.5 * i, 3});
    }
    pts = sorted(pts);
    pts.erase(std::unique(pts.begin(), pts.end(), [](const point3& a, const point3& b) { return same_plan(a, b); }),
              pts.end());
    sets.push_back({"collinear runs", pts});
  }
  sets.push_back({"cocircular grid at survey coordinates", grid(30, 25, 0.25, {512000, 4012000, 0})});
  sets.push_back({"random, most triangles completed", random_points(3000, 23, 300, {0, 0, 0})});
  sets.push_back({"random at survey coordinates, coarse values", random_points(3000, 29, 3, {512000, 4012000, 0})});
  return sets;
}

TEST(Triangulate, BuilderMatchesTheListScansOnTies) {
  for (const PointSet& set : tie_sets()) {
    SCOPED_TRACE(set.name);
    for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
      expect_same(build(set.points, v), scan(set.points, v));
    }
  }
}

// The fault patch inserts points in outline order, without a completed list.
TEST(Triangulate, BuilderMatchesTheListScanInAnyOrder) {
  for (const PointSet& set : {tie_sets()[0], tie_sets()[1], point_sets()[3], point_sets()[1]}) {
    SCOPED_TRACE(set.name);
    std::vector<point3> pts = set.points;
    std::shuffle(pts.begin(), pts.end(), std::mt19937(5));
    for (const circle_rule rule : {circle_rule::strictinside, circle_rule::on_circle}) {
      const Box b = box_of(pts);
      const triangle super = super_triangle(b.low, b.high, 800);
      triangle_builder builder(super, rule, false, b.low, b.high, pts.size());
      for (const point3& p : pts) builder.insert(p);
      expect_same(builder.triangles(), triangulate_by_scan(super, rule, false, pts));
    }
  }
}

TEST(Triangulate, GridsTriangulateDifferentlyInTheTwoBuilds) {
  const auto pts = grid(4, 4, 1, {0, 0, 0});
  const auto a = build(pts, srf_variant);
  const auto b = build(pts, srf2000_variant);
  ASSERT_EQ(a.size(), b.size());
  bool differ = false;
  for (std::size_t i = 0; i < a.size(); ++i) differ = differ || !same(a[i], b[i]);
  EXPECT_TRUE(differ);
}

// Moving a point set by survey offsets moves its triangulation: the same
// triangles in the same order. Values exact in binary keep the geometry exact.
TEST(Triangulate, SurveyCoordinatesGiveTheSameTinMoved) {
  std::vector<point3> local = random_points(300, 5, 200, {0, 0, 0});
  for (point3& p : local) {
    p.x = std::round(p.x * 8) / 8;
    p.y = std::round(p.y * 8) / 8;
  }
  local = sorted(local);
  local.erase(std::unique(local.begin(), local.end(),
                          [](const point3& a, const point3& b) { return same_plan(a, b); }),
              local.end());
  std::vector<point3> moved = local;
  for (point3& p : moved) {
    p.x += 500000;
    p.y += 4500000;
  }
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    const auto a = build(local, v);
    const auto b = build(moved, v);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(a[i].v[k].x + 500000, b[i].v[k].x);
        ASSERT_EQ(a[i].v[k].y + 4500000, b[i].v[k].y);
      }
    }
  }
}

TEST(Triangulate, CompletedTrianglesComeFirstInOrderOfCompletion) {
  // Two clusters far apart in x: the left cluster's inner triangles are
  // completed while the right one is inserted.
  std::vector<point3> pts = {{0, 0, 1}, {1, 2, 2}, {2, 0, 3}, {1, 1, 4},
                             {100, 0, 5}, {101, 2, 6}, {102, 0, 7}};
  pts = sorted(pts);
  std::vector<circtriangle> open(1), completed;
  const Box b = box_of(pts);
  circumcircle(super_triangle(b.low, b.high, 8000), open[0]);
  for (const point3& p : pts) insertpoint(open, completed, p, circle_rule::strictinside);
  ASSERT_FALSE(completed.empty());
  const auto out = build(pts, srf_variant);
  // The first output triangles are the left cluster's.
  EXPECT_LT(out.front().v[0].x, 50);
  EXPECT_GT(out.back().v[2].x, 50);
}

TEST(Triangulate, CircumcircleOfTheBisectorFormula) {
  circtriangle c;
  circumcircle(tri({0, 0, 0}, {0, 2, 0}, {2, 0, 0}), c);
  EXPECT_DOUBLE_EQ(c.cx, 1);
  EXPECT_DOUBLE_EQ(c.cy, 1);
  EXPECT_EQ(c.cz, 0);
  EXPECT_DOUBLE_EQ(c.r, std::sqrt(2.0));
  // y1 = y2 and y2 = y3 take their own rows.
  circumcircle(tri({0, 0, 0}, {2, 0, 0}, {1, 3, 0}), c);
  EXPECT_DOUBLE_EQ(c.cx, 1);
  circumcircle(tri({1, 3, 0}, {0, 0, 0}, {2, 0, 0}), c);
  EXPECT_DOUBLE_EQ(c.cx, 1);
}

TEST(Triangulate, CompletionOnlyBeyondTheCircle) {
  // Circle centre (1, 1), radius sqrt 2: its right end is 1 + sqrt 2.
  const triangle t = tri({0, 0, 0}, {0, 2, 0}, {2, 0, 0});
  EXPECT_FALSE(completed_by(t, 2.41421356));
  EXPECT_TRUE(completed_by(t, 2.41421357));
  // x exactly at the right end of a circle: (0,0),(2,2),(4,0) has centre (2,0), radius 2.
  EXPECT_FALSE(completed_by(tri({0, 0, 0}, {2, 2, 0}, {4, 0, 0}), 4));
  EXPECT_TRUE(completed_by(tri({0, 0, 0}, {2, 2, 0}, {4, 0, 0}), std::nextafter(4.0, 5.0)));
}

TEST(Triangulate, ToggleEdgeCancelsOnlyExactlyEqualEdges) {
  std::vector<edge> buffer;
  toggleedge({0, 0, 0}, {1, 0, 0}, buffer);
  toggleedge({1, 0, 0}, {1, 1, 0}, buffer);
  toggleedge({1, 0, 0}, {0, 0, 0}, buffer);  // the first, reversed
  ASSERT_EQ(buffer.size(), 1u);
  EXPECT_EQ(buffer[0].a.x, 1);
  EXPECT_EQ(buffer[0].b.y, 1);
  toggleedge({1, 1, 0}, {1, 0, 1e-12}, buffer);  // differs in z
  EXPECT_EQ(buffer.size(), 2u);
}

TEST(Triangulate, EdgeBufferHoldsWhatToggleEdgeHolds) {
  std::mt19937 gen(17);
  std::uniform_int_distribution<int> pick(0, 7);
  const point3 pts[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                         {0, 0, 1}, {2, 0, 0}, {-0.0, 1, 0}, {0, 2, 0}};
  std::vector<edge> plain;
  edge_buffer fast;
  for (int i = 0; i < 2000; ++i) {
    const point3 a = pts[pick(gen)], b = pts[pick(gen)];
    toggleedge(a, b, plain);
    fast.toggle(a, b);
    ASSERT_EQ(fast.size(), plain.size());
  }
  const auto held = fast.edges();
  ASSERT_EQ(held.size(), plain.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_TRUE(same_point(held[i].a, plain[i].a) && same_point(held[i].b, plain[i].b));
  }
}

// ---- the raw triangle file ------------------------------------------------------

TEST(TriangulatePoints, WritesTheRawFileWithMeterAndMessages) {
  TempFolder dir("ttin");
  test::write_file(dir.file("sorted.txt"),
                  "0.000000 0.000000 1.000000\n3.000000 2.000000 3.000000\n"
                  "0.000000 0.000000 1.000000\n1.000000 2.000000 2.000000\n"
                  "3.000000 0.500000 3.000000\n");
  RecordingHost host;
  ASSERT_EQ(triangulatepoints(host, srf_variant, dir.file("site.dat"), dir.file("sorted.txt")), status::ok);
  EXPECT_EQ(test::read_file(dir.file("site.ttin")),
            "0.000000 0.000000 1.000000 1.000000 2.000000 2.000000 3.000000 0.500000 3.000000\n");
  EXPECT_EQ(host.printed, "Triangulating\nDone\n");
  EXPECT_EQ(host.starts, 1);
  EXPECT_EQ(host.stops, 1);
  EXPECT_EQ(host.percents, (std::vector<int>{25, 50, 75}));  // never 100

  RecordingHost other;
  ASSERT_EQ(triangulatepoints(other, srf2000_variant, dir.file("site.dat"), dir.file("sorted.txt")), status::ok);
  EXPECT_EQ(other.printed, "Done\n");
  EXPECT_EQ(other.starts, 0);
  EXPECT_TRUE(other.percents.empty());
}

TEST(TriangulatePoints, NoPointGivesAnEmptyFile) {
  TempFolder dir("ttin_empty");
  test::write_file(dir.file("sorted.txt"), "1.000000 1.000000 1.000000\n1.000000 1.000000 1.000000\n");
  RecordingHost host;
  ASSERT_EQ(triangulatepoints(host, srf_variant, dir.file("site.dat"), dir.file("sorted.txt")), status::ok);
  EXPECT_EQ(test::read_file(dir.file("site.ttin")), "");
  EXPECT_EQ(host.printed, "Triangulating\nDone\n");
  EXPECT_EQ(host.starts, 1);
  EXPECT_EQ(host.stops, 1);
}

// The break is polled once a point inserted, then once before the writing
// and once a triangle written: a break at any poll leaves the file empty.
TEST(TriangulatePoints, BreakLeavesTheFileEmpty) {
  TempFolder dir("ttin_break");
  test::write_file(dir.file("sorted.txt"),
                  "0 0 0\n3 2 3\n0 0 1\n1 2 2\n3 0.5 3\n2 1.5 2\n");
  RecordingHost unbroken;
  std::size_t triangles = 0;
  ASSERT_EQ(triangulatepoints(unbroken, srf_variant, dir.file("site.dat"), dir.file("sorted.txt"),
                              {}, &triangles),
            status::ok);
  ASSERT_GT(triangles, 1u);
  // Four points inserted, one poll before the writing, four point texts, the
  // triangles.
  EXPECT_EQ(unbroken.polls, int(4 + 1 + 4 + triangles));
  for (int at = 0; at < unbroken.polls; ++at) {
    SCOPED_TRACE("break at poll " + std::to_string(at));
    RecordingHost host;
    host.break_after = at;
    EXPECT_EQ(triangulatepoints(host, srf_variant, dir.file("site.dat"), dir.file("sorted.txt")),
              status::cancel);
    EXPECT_EQ(test::read_file(dir.file("site.ttin")), "");
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.printed, at < 4 ? "Triangulating\n" : "Triangulating\nDone\n");
  }
}

TEST(TriangulatePoints, OpenFailuresAlert) {
  TempFolder dir("ttin_fail");
  RecordingHost host;
  EXPECT_EQ(triangulatepoints(host, srf_variant, dir.file("site.dat"), dir.file("missing.txt")),
            status::error);
  EXPECT_EQ(host.alerts, (std::vector<std::string>{"Error opening sorted point file."}));
  test::write_file(dir.file("sorted.txt"), "0 0 0\n1 1 1\n");
  RecordingHost other;
  EXPECT_EQ(triangulatepoints(other, srf_variant, dir.file("nofolder/site.dat"),
                              dir.file("sorted.txt")),
            status::error);
  EXPECT_EQ(other.alerts, (std::vector<std::string>{"Error opening triangle file."}));
}

// The raw triangles go to a work file made for the project triangle file: a
// write that fails (here on a device that takes nothing, as a full disk
// does) names the file the user knows, and why.
TEST(TriangulatePoints, FailedWriteNamesTheFileItIsMadeFor) {
  // The triangulation takes the points over: each run gets its own.
  const auto sorted = [] {
    sorted_points s;
    s.lowest = {0, 0, 0};
    s.highest = {1, 1, 4};
    for (const point3& p : {point3{0, 0, 1}, point3{0, 1, 2}, point3{1, 0, 3}, point3{1, 1, 4}})
      s.points.push_back(p);
    return s;
  };
  RecordingHost named;
  std::size_t count = 9;
  EXPECT_EQ(triangulatepoints(named, srf_variant, sorted(), "/dev/full", &count, "/survey/site.tin"),
            status::error);
  EXPECT_EQ(named.alerts, (std::vector<std::string>{
                              "Could not write triangle file /survey/site.tin: No space left on "
                              "device.  Command terminates.\n"}));
  EXPECT_EQ(count, 0u);
  RecordingHost unnamed;
  EXPECT_EQ(triangulatepoints(unnamed, srf_variant, sorted(), "/dev/full"), status::error);
  EXPECT_EQ(unnamed.alerts, (std::vector<std::string>{
                                "Could not write triangle file /dev/full: No space left on "
                                "device.  Command terminates.\n"}));
}

}  // namespace
}  // namespace terrain
