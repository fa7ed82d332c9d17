// Boundary/void file and the two plan tests of a triangle against it.
#include "boundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fakehost.h"
#include "tinchecks.h"

namespace terrain {
namespace {

std::vector<edge> loop(std::vector<point3> corners) {
  std::vector<edge> segs;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    segs.push_back({corners[i], corners[(i + 1) % corners.size()]});
  }
  return segs;
}

std::vector<edge> square(double lo, double hi) {
  return loop({{lo, lo, 0}, {lo, hi, 0}, {hi, hi, 0}, {hi, lo, 0}});
}

triangle tri(point3 a, point3 b, point3 c) { return triangle{{a, b, c}}; }

const std::vector<edge> kthrough = {{{0, 0, 7}, {5, 5, 7}}};
const std::vector<edge> kbeyond = {{{0, 0, 0}, {8, 8, 0}}};
const std::vector<edge> kinside = {{{-5, 2, 0}, {2, 2, 0}}};
const std::vector<edge> kcorner = {{{0, 4, 0}, {4, 0, 0}}};
const std::vector<edge> kalong = {{{0, 0, 0}, {0, 10, 0}}};
const std::vector<edge> koutward = {{{0, 0, 0}, {-5, -5, 0}}};
const std::vector<edge> ktouch = {{{-5, 5, 0}, {5, -5, 0}}};

TEST(Boundary, CrossingMeansProperlyCrossingAnEdge) {
  const auto sq = square(0, 100);
  const std::vector<edge> base = {{{0, 0, 0}, {100, 0, 0}}};
  struct Case {
    const char* name;
    triangle t;
    const std::vector<edge>* segs;
    bool crosses;
  } cases[] = {
      {"edge along a side, vertex on it", tri({0, 10, 0}, {0, 20, 0}, {10, 10, 0}), &sq, false},
      {"vertex on the end of a segment", tri({0, 0, 0}, {0, 20, 0}, {10, 10, 0}), &sq, false},
      {"across a segment from its end", tri({0, 0, 0}, {50, 10, 0}, {50, -10, 0}), &base, true},
      {"across a side", tri({90, 50, 0}, {110, 60, 0}, {110, 40, 0}), &sq, true},
      {"inside, away from the sides", tri({10, 10, 0}, {10, 20, 0}, {20, 10, 0}), &sq, false},
      {"corner of the loop inside the triangle", tri({90, 90, 0}, {90, 120, 0}, {120, 90, 0}), &sq, true},
      // A boundary through a TIN vertex runs on through the triangle's
      // inside without crossing an edge properly.
      {"from a vertex to the opposite edge", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}),
       &kthrough, true},
      {"from a vertex across to the far side", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}),
       &kbeyond, true},
      {"end strictly inside", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}), &kinside, true},
      {"between points of two edges", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}), &kcorner, true},
      {"along an edge from vertex to vertex", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}), &kalong, false},
      {"from a vertex outward", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}), &koutward, false},
      {"touching a vertex from outside", tri({0, 0, 0}, {0, 10, 0}, {10, 0, 0}), &ktouch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crossesboundary(c.t, *c.segs), c.crosses);
  }
}

// Points i j i+j on a 4 x 4 grid and a boundary with vertices on TIN edges
// and through TIN vertices: every triangle kept lies inside it, and those it
// does not reach make up the area of the region they cover.
TEST(Boundary, KeptTrianglesLieInsideWhenTheBoundaryRunsThroughVertices) {
  std::vector<point3> pts;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) pts.push_back({double(i), double(j), double(i + j)});
  }
  const std::vector<edge> bnd = loop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1.5, 2, 0}, {1, 3, 0}, {0, 3, 0}});
  {
    const std::vector<triangle> tin = test::tinof(pts);
    const boundary_index index(bnd);
    double kept = 0;
    for (const triangle& t : tin) {
      ASSERT_EQ(index.crosses(t), crossesboundary(t, bnd));
      if (index.crosses(t) || !index.inside(t)) continue;
      kept += std::fabs(test::area(t));
      // Each corner lies in the region or on its rim: x <= 1 everywhere but
      // in the wedge (1, 1) (1.5, 2) (1, 3).
      for (const point3& v : t.v) {
        const bool wedge = v.x > 1 && v.x <= 1.5 && std::fabs(v.y - 2) <= (1.5 - v.x) * 2;
        EXPECT_TRUE(v.x <= 1 || wedge) << v.x << "," << v.y;
      }
    }
    // The unit cells left of x = 1: three of them.
    EXPECT_DOUBLE_EQ(kept, 3);
  }
}

TEST(Boundary, InsideByParityOfNestedLoops) {
  std::vector<edge> segs = square(0, 100);
  const auto inner = square(20, 80), island = square(40, 60);
  segs.insert(segs.end(), inner.begin(), inner.end());
  segs.insert(segs.end(), island.begin(), island.end());
  auto at = [](double x, double y) { return tri({x - 1, y - 1, 0}, {x, y + 1, 0}, {x + 1, y - 1, 0}); };
  EXPECT_TRUE(insideboundary(at(10, 50), segs.data(), segs.size()));   // one loop around
  EXPECT_FALSE(insideboundary(at(30, 50), segs.data(), segs.size()));  // in the void
  EXPECT_TRUE(insideboundary(at(50, 50), segs.data(), segs.size()));   // on the island
  EXPECT_FALSE(insideboundary(at(150, 50), segs.data(), segs.size()));
}

TEST(Boundary, InsideTestRules) {
  // Interior point of this triangle: ((0 + 2*2 + 4) / 4, (0 + 2*2 + 0) / 4) = (2, 1).
  const triangle t = tri({0, 0, 0}, {2, 2, 0}, {4, 0, 0});
  struct Case {
    const char* name;
    edge segment;
    bool counts;
  } cases[] = {
      {"right of the point", {{3, 0, 0}, {3.5, 2, 0}}, true},
      {"horizontal at the point's height", {{0, 1, 0}, {10, 1, 0}}, false},
      {"ending at the point's height from below", {{3, 0, 0}, {3, 1, 0}}, true},
      {"starting at the point's height upward", {{3, 1, 0}, {3, 2, 0}}, false},
      {"sloped, 0.00045 left at y 1", {{1, 0, 0}, {2.9991, 2, 0}}, true},
      {"sloped, 0.0015 left at y 1", {{1, 0, 0}, {2.997, 2, 0}}, false},
      {"vertical, 0.0005 left", {{1.9995, 0, 0}, {1.9995, 5, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(insideboundary(t, &c.segment, 1), c.counts);
  }
}

TEST(Boundary, IndexAnswersAsThePlainTests) {
  std::mt19937 gen(12);
  std::uniform_int_distribution<int> d(0, 400);
  // A jagged loop of 60 sides, a void of 12, and a stray segment.
  std::vector<point3> outer, inner;
  for (int k = 0; k < 60; ++k) {
    const double a = 2 * M_PI * k / 60, r = 150 + d(gen) / 8.0;
    outer.push_back({200 + r * std::cos(a), 200 + r * std::sin(a), 0});
  }
  for (int k = 0; k < 12; ++k) {
    const double a = 2 * M_PI * k / 12;
    inner.push_back({200 + 40 * std::cos(a), 200 + 40 * std::sin(a), 0});
  }
  std::vector<edge> segs = loop(outer);
  const auto void_loop = loop(inner);
  segs.insert(segs.end(), void_loop.begin(), void_loop.end());
  segs.push_back({{0, 0, 0}, {400, 390, 0}});
  const boundary_index index(segs);
  for (int i = 0; i < 20000; ++i) {
    const point3 a{d(gen) * 1.0, d(gen) * 1.0, 0};
    const triangle t = tri(a, {a.x + d(gen) / 20.0, a.y + d(gen) / 20.0, 0}, {a.x + d(gen) / 20.0, a.y, 0});
    ASSERT_EQ(index.crosses(t), crossesboundary(t, segs));
    ASSERT_EQ(index.inside(t), insideboundary(t, segs.data(), segs.size()));
  }
}

// A segment given twice counts twice in the parity. Where a void shares a
// side with the outer loop that is what keeps the strip between them out; a
// side that is simply listed again leaves its loop open, and half the square
// turns outside. Such a file is refused, naming the line; every file whose
// loops close is taken as it is.
TEST(Boundary, RepeatedSegmentsThatLeaveALoopOpenAreRefused) {
  const std::string sides = "0 0 0 0 2 0\n0 2 0 2 2 0\n2 2 0 2 0 0\n2 0 0 0 0 0\n";
  const std::string strip = "1 0 0 1 2 0\n1 2 0 2 2 0\n2 2 0 2 0 0\n2 0 0 1 0 0\n";
  const std::string refused =
      "Boundary file line 5 repeats the segment of line 3, which leaves a loop open at its ends.  "
      "Delete one of the two lines.  Command terminates.";
  struct Case {
    const char* name;
    std::string text;
    std::string fault;
  } cases[] = {
      {"a sides, each side once", sides, ""},
      {"one side twice", sides + "2 2 0 2 0 0\n", refused},
      {"one side twice, the other way round and at other elevations", sides + "2 0 7 2 2 9\n",
       refused},
      {"one side three times counts as once", sides + "2 2 0 2 0 0\n2 0 0 2 2 0\n", ""},
      {"a void against the outer loop's side", sides + strip, ""},
      {"the whole loop twice", sides + sides, ""},
      {"a segment of no length twice", sides + "5 5 0 5 5 0\n5 5 0 5 5 0\n", ""},
      {"blank lines and CR LF count as lines", "\r\n" + sides + "\n2 2 0 2 0 0\r\n",
       "Boundary file line 7 repeats the segment of line 4, which leaves a loop open at its ends.  "
       "Delete one of the two lines.  Command terminates."},
      {"a last line without its line end", sides + "2 2 0 2 0 0", refused},
      {"a line that is no record is passed over", sides + "2 2 0 2 0\n", ""},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_repeated_segments(c.text), c.fault);
  }
  test::TempFolder dir("boundary_repeated");
  test::write_file(dir.file("a.bnd"), sides + "2 2 0 2 0 0\n");
  EXPECT_EQ(check_repeated_segment_file(dir.file("a.bnd")), refused);
  EXPECT_EQ(check_repeated_segment_file(dir.file("missing.bnd")), "");
}

// What the refusal guards against, by the plain tests and the index alike:
// on the 4 x 4 grid the square of side 2 keeps its 8 triangles; with the
// lower half of its right side listed twice only the 4 of the upper row; with
// a void against its right half (sharing that side's two segments) the 4 of
// the left half.
TEST(Boundary, ARepeatedSideFlipsHalfTheSquareAndASharedSideDoesNot) {
  std::vector<point3> pts;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 3; ++j) pts.push_back({double(i), double(j), double(i + j)});
  }
  const std::vector<triangle> tin = test::tinof(pts);
  // The triangles kept, each within x from xlo to xhi and y from ylo to 2.
  const auto kept = [&](const std::vector<edge>& segs, double xlo, double xhi, double ylo) {
    const boundary_index index(segs);
    std::size_t count = 0;
    for (const triangle& t : tin) {
      EXPECT_EQ(index.crosses(t), crossesboundary(t, segs));
      EXPECT_EQ(index.inside(t), insideboundary(t, segs.data(), segs.size()));
      if (index.crosses(t) || !index.inside(t)) continue;
      ++count;
      for (const point3& v : t.v) {
        EXPECT_TRUE(v.x >= xlo && v.x <= xhi && v.y >= ylo && v.y <= 2) << v.x << "," << v.y;
      }
    }
    return count;
  };
  const std::vector<edge> segs = loop({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}});
  EXPECT_EQ(kept(segs, 0, 2, 0), 8u);
  std::vector<edge> twice = segs;
  twice.push_back(segs[3]);  // (2, 1) to (2, 0)
  EXPECT_EQ(kept(twice, 0, 2, 1), 4u);
  std::vector<edge> shared = segs;
  const auto strip = loop({{1, 0, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}});
  shared.insert(shared.end(), strip.begin(), strip.end());
  EXPECT_EQ(kept(shared, 0, 1, 0), 4u);
}

TEST(Boundary, FileRecordsAndTheLastOne) {
  test::TempFolder dir("boundary_file");
  test::write_file(dir.file("a.bnd"), "0 0 1 10 0 1\n10 0 1\t10 10 1\n0 10 0 0 0 0");
  std::vector<edge> segs;
  ASSERT_TRUE(read_boundary(dir.file("a.bnd"), segs));
  // The last record counts without its line end.
  ASSERT_EQ(segs.size(), 3u);
  EXPECT_EQ(segs[1].b.y, 10);
  EXPECT_EQ(segs[2].a.y, 10);
  std::vector<edge> none;
  EXPECT_FALSE(read_boundary(dir.file("missing.bnd"), none));
}

}  // namespace
}  // namespace terrain
