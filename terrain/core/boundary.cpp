#include "boundary.h"

#include <algorithm>
#include <cmath>

#include "numberfile.h"
#include "predicates.h"

namespace terrain {

bool readboundary(const std::string& path, std::vector<edge>& segments) {
  NumberReader in;
  if (!in.open(path)) return false;
  edge e;
  while (in.readedge(e) == ReadStatus::complete) segments.push_back(e);
  return true;
}

bool crossesboundary(const triangle& t, const std::vector<edge>& segments) {
  const double xlo = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
  const double xhi = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
  const double ylo = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
  const double yhi = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
  for (const edge& s : segments) {
    // A segment clear of the triangle's extent crosses none of its edges.
    if (std::max(s.a.x, s.b.x) < xlo || std::min(s.a.x, s.b.x) > xhi ||
        std::max(s.a.y, s.b.y) < ylo || std::min(s.a.y, s.b.y) > yhi) {
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      if (segmentscross(t.v[k], t.v[(k + 1) % 3], s.a, s.b)) return true;
    }
  }
  return false;
}

bool insideboundary(const triangle& t, const edge* segments, std::size_t count) {
  const point3& p1 = t.v[0];
  const point3& p2 = t.v[1];
  const point3& p3 = t.v[2];
  const double px = ((p2.x + p3.x) * 0.5 + (p2.x + p1.x) * 0.5) * 0.5;
  const double py = ((p2.y + p3.y) * 0.5 + (p2.y + p1.y) * 0.5) * 0.5;
  int crossings = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const point3& s1 = segments[i].a;
    const point3& s2 = segments[i].b;
    if (!(std::min(s1.y, s2.y) < py && py <= std::max(s1.y, s2.y))) continue;
    if (!(px <= std::max(s1.x, s2.x))) continue;
    if (s1.x != s2.x) {
      const double xi = (py - s1.y) * (s2.x - s1.x) / (s2.y - s1.y) + s1.x;
      if (!(xi >= px || std::fabs(px - xi) < 0.001)) continue;
    }
    ++crossings;
  }
  return crossings % 2 == 1;
}

}  // namespace terrain
