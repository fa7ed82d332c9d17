// Kinds of triangle that reach the special paths of plan and plane
// arithmetic (random, survey coordinates, axis-parallel edges, level,
// collinear, repeated vertices, signed zeros, extreme magnitudes), and
// probe points on their vertices, edges and extents: the inputs of the tests
// that hold a computation against the form it replaced.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "records.h"

namespace terrain::test {

using maker = std::function<triangle(std::mt19937&)>;

struct TriangleKind {
  const char* name;
  maker make;
};

inline double uniform(std::mt19937& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Small integers and signed zeros: many shared x and y (vertical and
// horizontal edges), level and collinear triangles, repeated vertices.
inline double small_value(std::mt19937& rng) {
  static const double values[] = {-3, -2, -1, -0.0, 0.0, 1, 2, 3, 0.5, -0.5};
  return values[std::uniform_int_distribution<int>(0, 9)(rng)];
}

inline double survey(std::mt19937& rng, double base) {
  return base + std::round(uniform(rng, 0, 2000) * 1000) / 1000;
}

inline const TriangleKind kKinds[] = {
    {"random reals",
     [](std::mt19937& rng) {
       triangle t;
       for (point3& v : t.v) v = {uniform(rng, -100, 100), uniform(rng, -100, 100), uniform(rng, -50, 50)};
       return t;
     }},
    {"small integers and signed zeros",
     [](std::mt19937& rng) {
       triangle t;
       for (point3& v : t.v) v = {small_value(rng), small_value(rng), small_value(rng)};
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
inline std::vector<point3> probes(const triangle& t, std::mt19937& rng) {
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

}  // namespace terrain::test
