// The compact triangles (nine reals, plane and lines worked out per query)
// against the precomputed record they replace: every answer bit for bit the
// same, over random, survey-coordinate, level, degenerate and axis-parallel
// triangles and points on their vertices, edges and extents.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "planes.h"
#include "precomputed_planes.h"

namespace terrain::test {
namespace {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

using maker = std::function<triangle(std::mt19937&)>;

struct TriangleKind {
  const char* name;
  maker make;
};

double uniform(std::mt19937& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Small integers and signed zeros: many shared x and y (vertical and
// horizontal edges), level and collinear triangles, repeated vertices.
double smallvalue(std::mt19937& rng) {
  static const double values[] = {-3, -2, -1, -0.0, 0.0, 1, 2, 3, 0.5, -0.5};
  return values[std::uniform_int_distribution<int>(0, 9)(rng)];
}

double survey(std::mt19937& rng, double base) {
  return base + std::round(uniform(rng, 0, 2000) * 1000) / 1000;
}

const TriangleKind kKinds[] = {
    {"random reals",
     [](std::mt19937& rng) {
       triangle t;
       for (point3& v : t.v) v = {uniform(rng, -100, 100), uniform(rng, -100, 100), uniform(rng, -50, 50)};
       return t;
     }},
    {"small integers and signed zeros",
     [](std::mt19937& rng) {
       triangle t;
       for (point3& v : t.v) v = {smallvalue(rng), smallvalue(rng), smallvalue(rng)};
       return t;
     }},
    {"survey coordinates, 3 decimals",
     [](std::mt19937& rng) {
       triangle t;
       const double x = survey(rng, 500000), y = survey(rng, 4500000), z = survey(rng, 100);
       for (point3& v : t.v)
         v = {x + std::round(uniform(rng, -20, 20) * 1000) / 1000,
              y + std::round(uniform(rng, -20, 20) * 1000) / 1000,
              z + std::round(uniform(rng, -2, 2) * 1000) / 1000};
       return t;
     }},
    {"survey coordinates with a vertical and a horizontal edge",
     [](std::mt19937& rng) {
       const double x = survey(rng, 500000), y = survey(rng, 4500000);
       const double w = std::round(uniform(rng, 0.001, 30) * 1000) / 1000;
       const double h = std::round(uniform(rng, 0.001, 30) * 1000) / 1000;
       return triangle{{{x, y, survey(rng, 100)}, {x, y + h, survey(rng, 100)},
                        {x + w, y, survey(rng, 100)}}};
     }},
    {"level",
     [](std::mt19937& rng) {
       const double z = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? -0.0 : uniform(rng, -5, 5);
       triangle t;
       for (point3& v : t.v) v = {uniform(rng, -10, 10), uniform(rng, -10, 10), z};
       return t;
     }},
    {"collinear in plan",
     [](std::mt19937& rng) {
       const double x = uniform(rng, -10, 10), y = uniform(rng, -10, 10);
       const double dx = uniform(rng, -3, 3), dy = uniform(rng, -3, 3);
       return triangle{{{x, y, uniform(rng, 0, 9)},
                        {x + dx, y + dy, uniform(rng, 0, 9)},
                        {x + 2 * dx, y + 2 * dy, uniform(rng, 0, 9)}}};
     }},
    {"repeated vertex",
     [](std::mt19937& rng) {
       const point3 a{uniform(rng, -10, 10), uniform(rng, -10, 10), uniform(rng, 0, 9)};
       return triangle{{a, {uniform(rng, -10, 10), uniform(rng, -10, 10), uniform(rng, 0, 9)}, a}};
     }},
    // Up to where the products of three coordinates stay finite (a triangle
    // file holds nothing beyond 1e9); past that a NaN's sign follows the
    // order the compiler gives the operands.
    {"huge and tiny magnitudes",
     [](std::mt19937& rng) {
       triangle t;
       const double scale = std::ldexp(1.0, std::uniform_int_distribution<int>(-300, 250)(rng));
       for (point3& v : t.v)
         v = {uniform(rng, -1, 1) * scale, uniform(rng, -1, 1) * scale, uniform(rng, -1, 1) * scale};
       return t;
     }},
};

// Points that hit the special paths: the vertices, points along each edge
// (its ends, middle and a random fraction, with the next reals beside them),
// the extents' corners and random points within and around the extents.
std::vector<point3> probes(const triangle& t, std::mt19937& rng) {
  std::vector<point3> out;
  for (int k = 0; k < 3; ++k) {
    const point3& u = t.v[k];
    const point3& v = t.v[(k + 1) % 3];
    out.push_back(u);
    for (double f : {0.5, uniform(rng, 0, 1)}) {
      const double x = u.x + f * (v.x - u.x), y = u.y + f * (v.y - u.y);
      out.push_back({x, y, 0});
      out.push_back({std::nextafter(x, INFINITY), y, 0});
      out.push_back({x, std::nextafter(y, -INFINITY), 0});
    }
  }
  const double xmin = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
  const double xmax = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
  const double ymin = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
  const double ymax = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
  out.push_back({xmin, ymin, 0});
  out.push_back({xmax, ymax, 0});
  out.push_back({xmin, ymax, 0});
  for (int k = 0; k < 8; ++k) {
    const double w = xmax - xmin, h = ymax - ymin;
    out.push_back({uniform(rng, xmin - w / 4, xmax + w / 4), uniform(rng, ymin - h / 4, ymax + h / 4), 0});
  }
  return out;
}

TEST(CompactPlanes, AnswerBitForBitAsThePrecomputedRecord) {
  std::mt19937 rng(20261216);
  for (const TriangleKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (int n = 0; n < 4000; ++n) {
      const triangle t = kind.make(rng);
      const precomputed::planetriangle old = precomputed::makeplanetriangle(t);

      const plan_box box = plan_box_of(t);
      ASSERT_EQ(bits(box.x0), bits(old.xmin));
      ASSERT_EQ(bits(box.x1), bits(old.xmax));
      ASSERT_EQ(bits(box.y0), bits(old.ymin));
      ASSERT_EQ(bits(box.y1), bits(old.ymax));
      const relative_plane plane = relative_plane_of(t);
      ASSERT_EQ(bits(plane.a), bits(old.a));
      ASSERT_EQ(bits(plane.b), bits(old.b));
      ASSERT_EQ(bits(plane.c), bits(old.c));
      ASSERT_EQ(bits(plane.d), bits(old.d));

      for (const point3& q : probes(t, rng)) {
        SCOPED_TRACE(::testing::Message() << "triangle " << n << " at " << q.x << "," << q.y);
        ASSERT_EQ(ontriangleedge(t, q.x, q.y), precomputed::ontriangleedge(old, q.x, q.y));
        ASSERT_EQ(qualifies(t, q.x, q.y), precomputed::qualifies(old, q.x, q.y, intriangle));
        ASSERT_EQ(bits(plane_elevation(t, q.x, q.y)), bits(precomputed::planeelevation(old, q.x, q.y)));
      }
    }
  }
}

}  // namespace
}  // namespace terrain::test
