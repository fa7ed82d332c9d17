// The plane through a TIN triangle's three vertices, and its elevation at a
// plan point.
//
// The plane a·x' + b·y' + c·z' + d = 0 is worked in coordinates relative to
// the triangle's first vertex (x' = x − x1, y' = y − y1, z' = z − z1): at
// survey coordinates the products of absolute eastings and northings would
// leave centimetres of error. d is a signed zero there; it is kept in the sum
// so that every result keeps its bits.
#pragma once

#include "records.h"

namespace terrain {

struct relative_plane {
  double a = 0, b = 0, c = 0, d = 0;
};

inline relative_plane relative_plane_of(const triangle& t) {
  const point3& v1 = t.v[0];
  const point3& v2 = t.v[1];
  const point3& v3 = t.v[2];
  // The determinant form of the plane through three points, the first at
  // the origin.
  const double x1 = 0, y1 = 0, z1 = 0;
  const double x2 = v2.x - v1.x, y2 = v2.y - v1.y, z2 = v2.z - v1.z;
  const double x3 = v3.x - v1.x, y3 = v3.y - v1.y, z3 = v3.z - v1.z;
  relative_plane p;
  p.a = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
  p.b = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
  p.c = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
  p.d = -(x1 * (y2 * z3 - y3 * z2) + x2 * (y3 * z1 - y1 * z3) + x3 * (y1 * z2 - y2 * z1));
  return p;
}

// The plane of t (p, from relative_plane_of) solved for z at (px, py):
// z1 + (0 − (a·x' + b·y' + d)) / c. No guard: a triangle without extent in
// plan (c = 0) gives an infinity or NaN, and each caller applies its own
// rule first.
inline double plane_z(const triangle& t, const relative_plane& p, double px, double py) {
  const point3& o = t.v[0];
  const double x = px - o.x;
  const double y = py - o.y;
  return o.z + (0 - (x * p.a + y * p.b + p.d)) / p.c;
}

inline double plane_z(const triangle& t, double px, double py) {
  return plane_z(t, relative_plane_of(t), px, py);
}

}  // namespace terrain
