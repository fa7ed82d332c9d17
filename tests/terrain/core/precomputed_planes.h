// The triangle record the mesh and volumes once kept: the triangle with its
// plane, extents and edge lines worked out when the TIN was read (25 reals).
// Kept as the oracle of the compact form, which works them out per query.
#pragma once

#include <algorithm>

#include "records.h"

namespace terrain::test::precomputed {

// Both the slope and the intercept of an edge whose ends share an x are set to this value, so
// either field marks such an edge.
inline constexpr double noslope = 3.8e38;

// The triangle t, its plane coefficients a, b, c and d, its box in x, y and z, and the line of
// each edge (12 is v[0] to v[1], 23 is v[1] to v[2], 31 is v[2] to v[0]), all filled by
// make_plane_triangle.
struct planetriangle {
  triangle t;
  double a = 0, b = 0, c = 0, d = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  double slope12 = 0, slope23 = 0, slope31 = 0;
  double icpt12 = 0, icpt23 = 0, icpt31 = 0;
};

// Gives the line y = slope * x + icpt through u and v. For example, u (0,0) and v (10,5) give
// slope 0.5 and icpt 0.
inline void edgeline(const point3& u, const point3& v, double& slope, double& icpt) {
  if (u.x == v.x) {
    slope = noslope;
    icpt = noslope;
    return;
  }
  slope = (u.y - v.y) / (u.x - v.x);
  icpt = u.y - u.x * slope;
}

inline bool on_edge(const point3& u, const point3& v, double slope, double icpt, double px,
                   double py) {
  // Vertical and horizontal edges are tested by exact equality and the edge's extent. Any other
  // edge is tested only against its line, which is why qualifies checks the box first.
  if (u.x == v.x) return px == u.x && std::min(u.y, v.y) <= py && py <= std::max(u.y, v.y);
  if (u.y == v.y) return py == u.y && std::min(u.x, v.x) <= px && px <= std::max(u.x, v.x);
  return py == slope * px + icpt;
}

inline planetriangle make_plane_triangle(const triangle& t) {
  planetriangle p;
  p.t = t;
  const point3& v1 = t.v[0];
  const point3& v2 = t.v[1];
  const point3& v3 = t.v[2];
  // The plane is worked out with v1 moved to the origin, so d always comes out 0.
  const double x1 = 0, y1 = 0, z1 = 0;
  const double x2 = v2.x - v1.x, y2 = v2.y - v1.y, z2 = v2.z - v1.z;
  const double x3 = v3.x - v1.x, y3 = v3.y - v1.y, z3 = v3.z - v1.z;
  // a, b and c are the cross product of v2 - v1 and v3 - v1.
  p.a = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
  p.b = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
  p.c = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
  p.d = -(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1));
  p.xmin = std::min({v1.x, v2.x, v3.x});
  p.xmax = std::max({v1.x, v2.x, v3.x});
  p.ymin = std::min({v1.y, v2.y, v3.y});
  p.ymax = std::max({v1.y, v2.y, v3.y});
  p.zmin = std::min({v1.z, v2.z, v3.z});
  p.zmax = std::max({v1.z, v2.z, v3.z});
  edgeline(v1, v2, p.slope12, p.icpt12);
  edgeline(v2, v3, p.slope23, p.icpt23);
  edgeline(v3, v1, p.slope31, p.icpt31);
  return p;
}

inline int ontriangleedge(const planetriangle& p, double px, double py) {
  const point3* v = p.t.v;
  if (on_edge(v[0], v[1], p.slope12, p.icpt12, px, py)) return 1;
  if (on_edge(v[1], v[2], p.slope23, p.icpt23, px, py)) return 1;
  if (on_edge(v[2], v[0], p.slope31, p.icpt31, px, py)) return 1;
  return 0;
}

// intriangle took the bare triangle then as now.
template <class InTriangle>
bool qualifies(const planetriangle& p, double px, double py, InTriangle intriangle) {
  // The box test keeps points that lie on the line of a sloping edge but past its ends from
  // passing ontriangleedge.
  if (!(p.xmin <= px && px <= p.xmax && p.ymin <= py && py <= p.ymax)) return false;
  return intriangle(p.t, px, py) != 0 || ontriangleedge(p, px, py) != 0;
}

inline double planeelevation(const planetriangle& p, double px, double py) {
  // If the triangle is flat in z, or c is 0 (the triangle is vertical or degenerate in plan), its
  // lowest z is used.
  if ((p.zmin - p.zmax) * p.c == 0) return p.zmin;
  const point3& o = p.t.v[0];
  const double x = px - o.x;
  const double y = py - o.y;
  // Solves a x + b y + c z + d = 0 for z, relative to v[0]. For example, (0,0,5), (0,10,6),
  // (10,10,7) give a 10, b 10, c -100, so at (5,5) the result is 5 - 100 / -100 = 6.
  return o.z + (0 - (x * p.a + y * p.b + p.d)) / p.c;
}

}  // namespace terrain::test::precomputed
