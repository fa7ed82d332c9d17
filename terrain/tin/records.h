// Plain records of the terrain model and the orders on points.
//
// Every file of the terrain model is text of these records: the point file
// and the sort's work files hold point3 lines, the triangle files (.ttin,
// .ftin, .tin) hold triangle lines, fault and boundary/void files hold edge
// records.
#pragma once

#include <cmath>

namespace terrain {

// One survey point: easting, northing, elevation. A point file record and a
// sorted point file line ("%lf %lf %lf\n").
struct point3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// One triangle file line: x1 y1 z1 x2 y2 z2 x3 y3 z3, vertices clockwise seen
// from above (signed area negative).
struct triangle {
  point3 v[3];
};

// Two 3-D end points: TIN edges, fault lines, boundary segments.
struct edge {
  point3 a;  // start
  point3 b;  // end
};

// A triangle under construction: the triangle's nine reals, then its
// circumcentre (x, y, the elevation 0) and circumradius as the bisector
// formula gives them.
struct circtriangle {
  triangle t;
  double cx = 0;
  double cy = 0;
  double cz = 0;
  double r = 0;
};

// ---- point orders ---------------------------------------------------------

// Plan order: x, then y, both exact; z is not looked at.
inline int compare2d(const point3& a, const point3& b) {
  if (a.x < b.x) return -1;
  if (a.x > b.x) return 1;
  if (a.y < b.y) return -1;
  if (a.y > b.y) return 1;
  return 0;
}

// Order of the sorted point file: x, then y, then z, all exact. Result 0 is
// the test of point equality.
inline int compare3d(const point3& a, const point3& b) {
  const int plan = compare2d(a, b);
  if (plan != 0) return plan;
  if (a.z < b.z) return -1;
  if (a.z > b.z) return 1;
  return 0;
}

// Plan comparison with the tolerance 0.00001: x decides when the x values
// differ by more than it, else y when the x values differ by less and the y
// values by more; every other case (a difference of exactly the tolerance
// included) is equal.
inline int compare2dtol(const point3& a, const point3& b) {
  constexpr double tol = 0.00001;
  const double dx = std::fabs(a.x - b.x);
  if (dx > tol) return a.x < b.x ? -1 : 1;
  if (dx < tol && std::fabs(a.y - b.y) > tol) return a.y < b.y ? -1 : 1;
  return 0;
}

inline bool same_plan(const point3& a, const point3& b) { return a.x == b.x && a.y == b.y; }

inline bool same_point(const point3& a, const point3& b) { return compare3d(a, b) == 0; }

}  // namespace terrain
