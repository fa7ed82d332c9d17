// Random TINs of a square for the overlay's tests and benchmark.
#pragma once

#include <random>
#include <vector>

#include "overlay.h"

namespace test_tin {

using overlay::plan_point;
using terrain::triangle;

inline bool clockwise(const triangle& t) {
  const terrain::point3 &a = t.v[0], &b = t.v[1], &c = t.v[2];
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) < 0;
}

// A TIN of a square: a grid of n by n cells whose inner vertices are moved
// at random (the outline stays), each cell split by a random diagonal, every
// triangle clockwise, elevations from z at the offsets from (x0, y0).
// pin_middle keeps the middle vertex column on its line (n even); the
// diagonals come from `flips`, so one jitter seed with two flip seeds gives
// the same vertices with other diagonals.
template <class Z>
std::vector<triangle> random_tin(std::mt19937& rng, std::mt19937& flips, int n, double size,
                                double x0, double y0, Z z, bool pin_middle = false) {
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::bernoulli_distribution flip(0.5);
  double cell = size / n;
  std::vector<plan_point> v((n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      double x = i * cell, y = j * cell;
      if (i > 0 && i < n && !(pin_middle && 2 * i == n)) x += jitter(rng) * cell;
      if (j > 0 && j < n) y += jitter(rng) * cell;
      v[j * (n + 1) + i] = {x0 + x, y0 + y};
    }
  auto vertex = [&](int i, int j) { return v[j * (n + 1) + i]; };
  auto tri = [&](plan_point a, plan_point b, plan_point c) {
    triangle t{{{a.x, a.y, z(a.x - x0, a.y - y0)},
                {b.x, b.y, z(b.x - x0, b.y - y0)},
                {c.x, c.y, z(c.x - x0, c.y - y0)}}};
    if (!clockwise(t)) t = {{t.v[2], t.v[1], t.v[0]}};
    return t;
  };
  std::vector<triangle> tin;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      plan_point a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1),
                d = vertex(i, j + 1);
      if (flip(flips)) {
        tin.push_back(tri(a, b, c));
        tin.push_back(tri(a, c, d));
      } else {
        tin.push_back(tri(a, b, d));
        tin.push_back(tri(b, c, d));
      }
    }
  return tin;
}

}  // namespace test_tin
