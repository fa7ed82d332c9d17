// Fault lines: insertion into a triangle list, the cases the crossing and the
// patch must not get wrong, and the fault step's files and alerts.
#include "faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "fakehost.h"
#include "status.h"
#include "predicates.h"
#include "tinchecks.h"
#include "triangle_file.h"

namespace terrain {
namespace {

using test::RecordingHost;
using test::TempFolder;
using test::expect_same_region;
using test::has_edge;
using test::tinof;

struct Insertion {
  terrain::status status;
  std::vector<triangle> before, after;
  RecordingHost host;
};

Insertion insert(const std::vector<point3>& pts, edge fault, circle_rule rule = circle_rule::strictinside) {
  Insertion r;
  r.before = r.after = tinof(pts);
  held_faults held;
  r.status = insertfault(r.host, r.after, fault, 1, rule, held);
  return r;
}

const std::vector<point3> kSquare = {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}};

TEST(FaultLines, FaultAcrossTheDiagonalBecomesAnEdge) {
  for (circle_rule rule : {circle_rule::strictinside, circle_rule::on_circle}) {
    // Elevations of the record do not reach the TIN; the vertices' do.
    const Insertion r = insert(kSquare, {{0, 0, 99}, {1, 1, 99}}, rule);
    EXPECT_EQ(r.status, status::ok);
    EXPECT_TRUE(r.host.printed.empty());
    ASSERT_EQ(r.after.size(), 2u);
    EXPECT_TRUE(has_edge(r.after, {0, 0, 0}, {1, 1, 0}));
    expect_same_region(r.before, r.after);
    for (const triangle& t : r.after) {
      for (const point3& v : t.v) EXPECT_NE(v.z, 99);
    }
  }
}

TEST(FaultLines, FaultThatIsAnEdgeChangesNothing) {
  const Insertion r = insert(kSquare, {{0, 1, 0}, {1, 0, 0}});
  EXPECT_EQ(r.status, status::none);
  ASSERT_EQ(r.after.size(), r.before.size());
  for (std::size_t i = 0; i < r.after.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_point(r.after[i].v[k], r.before[i].v[k]));
  }
}

TEST(FaultLines, EndsSnapOntoVerticesWithinATenth) {
  const Insertion near = insert(kSquare, {{-0.06, 0.08, 0}, {1.05, 1, 0}});  // 0.1 and 0.05 away
  EXPECT_EQ(near.status, status::ok);
  EXPECT_TRUE(has_edge(near.after, {0, 0, 0}, {1, 1, 0}));
  const Insertion far = insert(kSquare, {{-0.2, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(far.status, status::none);
  EXPECT_FALSE(has_edge(far.after, {0, 0, 0}, {1, 1, 0}));
}

// A horizontal fault across a vertical edge (the crossing table let it pass).
TEST(FaultLines, HorizontalFaultCrossesAVerticalEdge) {
  const Insertion r = insert({{0, 0, 1}, {1, -1, 2}, {1, 1, 3}, {2.5, 0, 4}}, {{0, 0, 0}, {2.5, 0, 0}});
  EXPECT_EQ(r.status, status::ok);
  EXPECT_TRUE(has_edge(r.after, {0, 0, 0}, {2.5, 0, 0}));
  expect_same_region(r.before, r.after);
}

// Thin triangles along the fault: the patch's super triangle lies inside the
// circle of the thin triangle on (2, -0.001), which the fault still makes.
TEST(FaultLines, ThinPatchKeepsEveryVertex) {
  for (circle_rule rule : {circle_rule::strictinside, circle_rule::on_circle}) {
    const Insertion r = insert({{0, 0, 1}, {4, 0, 2}, {2, -0.001, 3}, {2.001, 0.002, 4}},
                               {{0, 0, 0}, {4, 0, 0}}, rule);
    EXPECT_EQ(r.status, status::ok);
    EXPECT_EQ(r.host.printed, "");
    EXPECT_TRUE(has_edge(r.after, {0, 0, 0}, {4, 0, 0}));
    expect_same_region(r.before, r.after);
  }
}

// A long fault across a dense TIN: points lie close to it on both sides.
TEST(FaultLines, LongFaultAcrossManyTriangles) {
  std::mt19937 gen(2);
  std::uniform_int_distribution<int> coord(0, 100000);
  std::vector<point3> pts = {{0, 0, 0}, {100, 50.5, 0}};
  for (int i = 0; i < 3000; ++i) pts.push_back({coord(gen) / 1000.0, coord(gen) / 1000.0, 1});
  const Insertion r = insert(pts, {{0, 0, 0}, {100, 50.5, 0}});
  EXPECT_EQ(r.status, status::ok);
  EXPECT_EQ(r.host.printed, "");
  EXPECT_TRUE(has_edge(r.after, {0, 0, 0}, {100, 50.5, 0}));
  expect_same_region(r.before, r.after);
}

// A vertex all of whose triangles the fault crosses is kept, beside the fault.
TEST(FaultLines, EnclosedVertexIsNotDropped) {
  const Insertion r = insert({{-5, 0, 1}, {5, 0, 2}, {0, 0.05, 3}, {0, 1, 4}, {0.5, -0.3, 5}, {-0.5, -0.3, 6}},
                             {{-5, 0, 0}, {5, 0, 0}});
  EXPECT_EQ(r.status, status::ok);
  EXPECT_EQ(r.host.printed, "");
  EXPECT_TRUE(has_edge(r.after, {-5, 0, 0}, {5, 0, 0}));
  expect_same_region(r.before, r.after);
}

// A vertex on the fault between its ends: no single edge can hold the fault.
// True when TIN edges hold the whole fault: the vertices on it, in order
// along it, joined each to the next by an edge.
bool held_by_edges(const std::vector<triangle>& list, const point3& a, const point3& b) {
  std::vector<std::pair<double, point3>> on;
  for (const point3& v : test::vertices_of(list)) {
    if (orient2d(a, b, v) != 0) continue;
    const double t = ((v.x - a.x) * (b.x - a.x) + (v.y - a.y) * (b.y - a.y)) /
                     ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    if (t >= 0 && t <= 1) on.push_back({t, v});
  }
  std::sort(on.begin(), on.end(), [](const auto& u, const auto& w) { return u.first < w.first; });
  if (on.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < on.size(); ++i) {
    if (!has_edge(list, on[i].second, on[i + 1].second)) return false;
  }
  return true;
}

void expect_same_list(const std::vector<triangle>& before, const std::vector<triangle>& after) {
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_point(after[i].v[k], before[i].v[k])) << i;
  }
}

// A fault along TIN edges through a vertex between its ends is held: nothing
// is reported and nothing changes, in order.
TEST(FaultLines, FaultAlongEdgesThroughAVertexChangesNothing) {
  const Insertion r = insert({{0, 0, 1}, {2, 2, 2}, {1, 1, 3}, {0, 2, 4}, {2, 0, 5}, {1, -1, 6}},
                             {{0, 0, 0}, {2, 2, 0}});
  EXPECT_EQ(r.status, status::none);
  EXPECT_EQ(r.host.printed, "");
  EXPECT_TRUE(held_by_edges(r.after, {0, 0, 0}, {2, 2, 0}));
  expect_same_list(r.before, r.after);
  // Points i j i+j on a 3 x 3 grid and the fault 0 1 - 2 1 along a row.
  std::vector<point3> grid;
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j <= 2; ++j) grid.push_back({double(i), double(j), double(i + j)});
  }
  const Insertion row = insert(grid, {{0, 1, 0}, {2, 1, 0}});
  EXPECT_EQ(row.status, status::none);
  EXPECT_EQ(row.host.printed, "");
  expect_same_list(row.before, row.after);
}

// A fault through collinear shots that TIN edges do not yet hold is split at
// each shot and every piece forced in.
TEST(FaultLines, FaultThroughCollinearShotsIsHeldPieceByPiece) {
  // Shots on the line y = x / 2, others off it placed so that the TIN's
  // edges cut across the line.
  std::vector<point3> pts = {{0, 0, 1}, {4, 2, 2}, {8, 4, 3}, {12, 6, 4}, {2, 3, 5},
                             {6, 1, 6}, {10, 7, 7}, {5, 5, 8}, {9, 2, 9}, {3, -1, 1}, {11, 3, 2}};
  for (circle_rule rule : {circle_rule::strictinside, circle_rule::on_circle}) {
    const Insertion r = insert(pts, {{0, 0, 0}, {12, 6, 0}}, rule);
    EXPECT_EQ(r.status, status::ok);
    EXPECT_EQ(r.host.printed, "");
    EXPECT_TRUE(held_by_edges(r.after, {0, 0, 0}, {12, 6, 0}));
    expect_same_region(r.before, r.after);
  }
}

// A fault crossing one held before is reported missing; the earlier stays.
TEST(FaultLines, CrossingFaultKeepsTheEarlierOne) {
  auto vertex = [](int i, int j) { return point3{i + 0.1 * j, j + 0.07 * i, 1.0 * (i + j)}; };
  std::vector<point3> pts;
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) pts.push_back(vertex(i, j));
  }
  std::vector<triangle> list = tinof(pts);
  const std::vector<triangle> original = list;
  held_faults held;
  RecordingHost host;
  // Grid vertices (0, 0)-(4, 3) and (0, 4)-(4, 1): no vertex lies on either.
  const edge first{vertex(0, 0), vertex(4, 3)};
  const edge second{vertex(0, 4), vertex(4, 1)};
  EXPECT_EQ(insertfault(host, list, first, 1, circle_rule::strictinside, held), status::ok);
  ASSERT_TRUE(has_edge(list, first.a, first.b));
  EXPECT_EQ(insertfault(host, list, second, 2, circle_rule::strictinside, held), status::ok);
  EXPECT_TRUE(has_edge(list, first.a, first.b));
  EXPECT_FALSE(has_edge(list, second.a, second.b));
  EXPECT_NE(host.printed.find("missing for triangulation"), std::string::npos);
  expect_same_region(original, list);
}

TEST(FaultLines, RandomFaultsKeepAValidTin) {
  std::mt19937 gen(21);
  std::uniform_int_distribution<int> coord(0, 2000);
  for (int round = 0; round < 6; ++round) {
    // Random points, and a grid (four points on each circle) every third round.
    std::vector<point3> pts;
    for (int i = 0; i < 150; ++i) {
      if (round % 3 == 2) {
        pts.push_back({(i % 12) * 5.0, (i / 12) * 5.0, coord(gen) / 100.0});
      } else {
        pts.push_back({coord(gen) / 20.0, coord(gen) / 20.0, coord(gen) / 100.0});
      }
    }
    const circle_rule rule = round % 2 ? circle_rule::on_circle : circle_rule::strictinside;
    std::vector<triangle> list = tinof(pts);
    pts = test::vertices_of(list);
    const std::vector<triangle> original = list;
    std::uniform_int_distribution<std::size_t> pick(0, pts.size() - 1);
    held_faults held;
    RecordingHost host;
    std::vector<edge> faults;
    for (int f = 0; f < 12; ++f) {
      const edge fault{pts[pick(gen)], pts[pick(gen)]};
      const std::size_t printed = host.printed.size();
      const status outcome = insertfault(host, list, fault, f + 1, rule, held);
      if ((outcome == status::ok || outcome == status::none) && host.printed.size() == printed &&
          !same_plan(fault.a, fault.b)) {
        faults.push_back(fault);
      }
      expect_same_region(original, list);
    }
    // Every fault held is still held by edges at the end (through the
    // vertices on it); the others crossed an earlier one (random faults
    // often do).
    for (const edge& f : faults) EXPECT_TRUE(held_by_edges(list, f.a, f.b));
    EXPECT_GE(faults.size(), 3u);
  }
}

// The grid the fault step works on finds the triangles the list scans find:
// the same list, in the same order, after every fault.
TEST(FaultLines, GridGivesTheListOfThePlainScans) {
  std::mt19937 gen(33);
  std::uniform_int_distribution<int> coord(0, 4000);
  std::vector<point3> pts;
  for (int i = 0; i < 600; ++i) pts.push_back({500000 + coord(gen) / 20.0, 4500000 + coord(gen) / 40.0, coord(gen) / 100.0});
  std::vector<triangle> list = tinof(pts);
  pts = test::vertices_of(list);
  triangle_grid grid(list);
  std::uniform_int_distribution<std::size_t> pick(0, pts.size() - 1);
  held_faults held_list, held_grid;
  RecordingHost host_list, hostgrid;
  for (int f = 0; f < 40; ++f) {
    // Faults from a vertex to one some way off, some ends moved within the snap.
    point3 a = pts[pick(gen)], b = pts[pick(gen)];
    if (f % 3 == 0) a.x += 0.07;
    if (f % 4 == 0) b = {a.x + 10.123, a.y - 3.5, 0};
    EXPECT_EQ(insertfault(host_list, list, {a, b}, f + 1, circle_rule::strictinside, held_list),
              insertfault(hostgrid, grid, {a, b}, f + 1, circle_rule::strictinside, held_grid));
    const auto from_grid = grid.triangles();
    ASSERT_EQ(from_grid.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (int k = 0; k < 3; ++k) ASSERT_TRUE(same_point(from_grid[i].v[k], list[i].v[k]));
    }
  }
  EXPECT_EQ(hostgrid.printed, host_list.printed);
}

// ---- the fault step ----------------------------------------------------------------

struct FaultRun {
  terrain::status status;
  std::string ftin;
  RecordingHost host;
};

FaultRun apply_file(const TempFolder& dir, const std::vector<triangle>& tin, const std::string& faults,
                   int dimension = 3, const std::string& boundary = "") {
  write_triangle_file(dir.file("site.ttin"), tin);
  test::write_file(dir.file("faults.txt"), faults);
  if (!boundary.empty()) test::write_file(dir.file("site.bnd"), boundary);
  FaultRun r;
  r.status = applyfaults(r.host, srf_variant,
                         {dir.file("site.ttin"), dir.file("faults.txt"), dimension, !boundary.empty(),
                          dir.file("site.bnd")});
  r.ftin = test::read_file(dir.file("site.ftin"));
  return r;
}

std::string textof(const std::vector<triangle>& list) {
  TempFolder dir("faults_text");
  write_triangle_file(dir.file("t.tin"), list);
  return test::read_file(dir.file("t.tin"));
}

TEST(FaultStep, EmptyFaultFileCopiesTheTriangles) {
  TempFolder dir("faults_empty");
  const auto tin = tinof(kSquare);
  const FaultRun r = apply_file(dir, tin, "");
  EXPECT_EQ(r.status, status::ok);
  EXPECT_EQ(r.ftin, textof(tin));
  EXPECT_EQ(r.host.printed, "Done\n");
}

TEST(FaultStep, RecordFormsAndTheLastRecord) {
  TempFolder dir("faults_forms");
  const auto tin = tinof(kSquare);
  struct Case {
    const char* name;
    const char* faults;
    int dimension;
    bool inserted;
  } cases[] = {
      {"3-D record", "0 0 5 1 1 6\n", 3, true},
      {"2-D record", "0 0 1 1\n", 2, true},
      {"last record without line end", "0 0 5 1 1 6", 3, true},
      {"2-D record read as 3-D is incomplete", "0 0 1 1\n", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaultRun r = apply_file(dir, tin, c.faults, c.dimension);
    EXPECT_EQ(r.status, status::ok);
    std::vector<triangle> out;
    read_triangle_file(dir.file("site.ftin"), out);
    EXPECT_EQ(has_edge(out, {0, 0, 0}, {1, 1, 0}), c.inserted);
  }
}

TEST(FaultStep, FaultAlongABoundarySegmentIsPassedOver) {
  TempFolder dir("faults_boundary");
  const auto tin = tinof(kSquare);
  // The boundary segment runs the other way and differs by less than 0.00001.
  const FaultRun on = apply_file(dir, tin, "0 0 0 1 1 0\n", 3, "1.000005 1 0 0 0 0\n");
  std::vector<triangle> out;
  read_triangle_file(dir.file("site.ftin"), out);
  EXPECT_FALSE(has_edge(out, {0, 0, 0}, {1, 1, 0}));
}

// The break is polled once a triangle read, once a fault and once a
// triangle written: a break at any poll ends the step with the faulted file
// empty or not made.
TEST(FaultStep, BreakLeavesTheFaultedFileEmpty) {
  TempFolder dir("faults_break");
  const std::vector<triangle> tin = tinof(kSquare);
  write_triangle_file(dir.file("site.ttin"), tin);
  test::write_file(dir.file("faults.txt"), "0 0 0 1 1 0\n");
  const fault_settings settings{dir.file("site.ttin"), dir.file("faults.txt"), 3, false, ""};
  RecordingHost unbroken;
  ASSERT_EQ(applyfaults(unbroken, srf_variant, settings), status::ok);
  ASSERT_NE(test::read_file(dir.file("site.ftin")), "");
  EXPECT_GE(unbroken.polls, int(2 * tin.size()) + 1);
  for (int at = 0; at < unbroken.polls; ++at) {
    SCOPED_TRACE("break at poll " + std::to_string(at));
    std::filesystem::remove(dir.file("site.ftin"));
    RecordingHost host;
    host.break_after = at;
    EXPECT_EQ(applyfaults(host, srf_variant, settings), status::cancel);
    EXPECT_EQ(host.polls, at + 1);
    EXPECT_EQ(test::read_file(dir.file("site.ftin")), "");
  }
}

TEST(FaultStep, OpenFailuresAlert) {
  TempFolder dir("faults_fail");
  write_triangle_file(dir.file("site.ttin"), tinof(kSquare));
  test::write_file(dir.file("faults.txt"), "");
  write_triangle_file(dir.file("locked.ttin"), tinof(kSquare));
  std::filesystem::create_directory(dir.file("locked.ftin"));  // cannot be written as a file
  struct Case {
    fault_settings settings;
    std::string alert;
  } cases[] = {
      {{dir.file("none.ttin"), dir.file("faults.txt"), 3, false, ""}, "Error opening triangle file.\n"},
      {{dir.file("site.ttin"), dir.file("faults.txt"), 3, true, dir.file("none.bnd")},
       "Error opening boundary file.\n"},
      {{dir.file("site.ttin"), dir.file("none.txt"), 3, false, ""}, "Error opening fault line file.\n"},
      {{dir.file("locked.ttin"), dir.file("faults.txt"), 3, false, ""},
       "Error opening output file.\n"},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    EXPECT_EQ(applyfaults(host, srf_variant, c.settings), status::error);
    EXPECT_EQ(host.alerts, std::vector<std::string>{c.alert});
  }
}

// The faulted triangles go to a work file made for the project triangle
// file: a write that fails (a device that takes nothing, as a full disk)
// names the file the user knows, and why.
TEST(FaultStep, FailedWriteNamesTheFileItIsMadeFor) {
  TempFolder dir("faults_full");
  write_triangle_file(dir.file("site.ttin"), tinof(kSquare));
  test::write_file(dir.file("faults.txt"), "0 0 0 1 1 0\n");
  const fault_settings settings{dir.file("site.ttin"), dir.file("faults.txt"), 3, false, ""};
  RecordingHost host;
  EXPECT_EQ(applyfaults(host, srf_variant, settings, "/dev/full", "/survey/site.tin"), status::error);
  EXPECT_EQ(host.alerts, std::vector<std::string>{
                             "Could not write triangle file /survey/site.tin: No space left on "
                             "device.  Command terminates.\n"});
}

}  // namespace
}  // namespace terrain
