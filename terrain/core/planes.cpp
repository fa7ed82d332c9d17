/*
 * Finds which TIN triangle holds a plan point, gives its elevation there, and loads and measures
 * the triangles. A triangle qualifies when its closed plan box holds the point and then either
 * crossing parity or an exact on-edge test accepts it. first_qualifying and last_qualifying scan
 * every triangle in file order. triangle_index draws candidates from plan_index and runs the same
 * test on them. triangle_search picks the index or the plain scan once, when it is built; both
 * classes keep a reference to the caller's vector, which must outlive them.
 */
#include "planes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "status.h"
#include "triangle_file.h"

namespace terrain {

namespace {

// One edge's share of the crossing parity.
bool crosses(const point3& u, const point3& v, double px, double py) {
  // Only an edge that spans py with its lower end strictly below counts, so a horizontal edge
  // never reaches the division. For u (0,0), v (2,2) and the point (1,1): 0 < 1 <= 2, 1 <= 2,
  // crossing x = 2·1/2 + 0 = 1, so the edge counts.
  return std::min(u.y, v.y) < py && py <= std::max(u.y, v.y) && px <= std::max(u.x, v.x) &&
         u.y != v.y && (u.x == v.x || px <= (v.x - u.x) * (py - u.y) / (v.y - u.y) + u.x);
}

bool on_edge(const point3& u, const point3& v, double px, double py) {
  if (u.x == v.x) return px == u.x && std::min(u.y, v.y) <= py && py <= std::max(u.y, v.y);
  if (u.y == v.y) return py == u.y && std::min(u.x, v.x) <= px && px <= std::max(u.x, v.x);
  // A sloped edge is tested against its whole line with no range check; qualifies has already
  // tested the triangle's box.
  const edge_line line = edge_line_of(u, v);
  return py == line.slope * px + line.icpt;
}

}  // namespace

plan_box plan_box_of(const triangle& t) {
  const point3& v1 = t.v[0];
  const point3& v2 = t.v[1];
  const point3& v3 = t.v[2];
  return {std::min({v1.x, v2.x, v3.x}), std::min({v1.y, v2.y, v3.y}),
          std::max({v1.x, v2.x, v3.x}), std::max({v1.y, v2.y, v3.y})};
}

edge_line edge_line_of(const point3& u, const point3& v) {
  // Equal x puts the no_slope marker in both fields; on_edge handles vertical edges before it
  // would call this.
  if (u.x == v.x) return {no_slope, no_slope};
  const double slope = (u.y - v.y) / (u.x - v.x);
  return {slope, u.y - u.x * slope};
}

int intriangle(const triangle& t, double px, double py) {
  int count = 0;
  if (crosses(t.v[0], t.v[1], px, py)) ++count;
  if (crosses(t.v[1], t.v[2], px, py)) ++count;
  if (crosses(t.v[2], t.v[0], px, py)) ++count;
  // An odd number of counted edges means inside.
  return count % 2;
}

int ontriangleedge(const triangle& t, double px, double py) {
  const point3* v = t.v;
  if (on_edge(v[0], v[1], px, py)) return 1;
  if (on_edge(v[1], v[2], px, py)) return 1;
  if (on_edge(v[2], v[0], px, py)) return 1;
  return 0;
}

bool qualifies(const triangle& t, double px, double py) {
  const plan_box box = plan_box_of(t);
  // The box test runs first, and a NaN coordinate fails it because every comparison with NaN is
  // false.
  if (!(box.x0 <= px && px <= box.x1 && box.y0 <= py && py <= box.y1)) return false;
  return intriangle(t, px, py) != 0 || ontriangleedge(t, px, py) != 0;
}

double plane_elevation(const triangle& t, double px, double py) {
  const point3& o = t.v[0];
  const double zmin = std::min({o.z, t.v[1].z, t.v[2].z});
  const double zmax = std::max({o.z, t.v[1].z, t.v[2].z});
  const relative_plane p = relative_plane_of(t);
  // The product is zero when every z is equal or when c is zero; then the lowest z is returned,
  // for example 5 for z values 5, 5 and 5, instead of solving the plane.
  if ((zmin - zmax) * p.c == 0) return zmin;
  return plane_z(t, p, px, py);
}

tin_extents extents_of(const std::vector<triangle>& tin) {
  tin_extents e;
  // No triangles leaves every extent at 0; load_mesh_tin rejects an empty TIN before it uses the
  // extents.
  if (tin.empty()) return e;
  const point3& first = tin.front().v[0];
  e.xmin = e.xmax = first.x;
  e.ymin = e.ymax = first.y;
  e.zmin = first.z;
  widen_extents(e, tin);
  return e;
}

void widen_extents(tin_extents& e, const std::vector<triangle>& tin) {
  for (const triangle& t : tin) {
    for (const point3& v : t.v) {
      if (v.x < e.xmin) e.xmin = v.x;
      if (v.x > e.xmax) e.xmax = v.x;
      if (v.y < e.ymin) e.ymin = v.y;
      if (v.y > e.ymax) e.ymax = v.y;
      // Only the lowest z is tracked, because tin_extents keeps no highest elevation.
      if (v.z < e.zmin) e.zmin = v.z;
    }
  }
}

load_status load_plane_triangles(const std::string& path, std::vector<planetriangle>& tin,
                                 std::string* fault, const std::function<bool()>& userbreak) {
  // Cleared first so that a file that cannot be opened leaves tin empty.
  tin.clear();
  triangle_reader in;
  if (!in.open(path)) return load_status::cannot_open;
  try {
    triangle t;
    while (in.next(t)) {
      if (userbreak && userbreak()) {
        // Every early return empties tin, so a caller never sees part of a TIN.
        tin = {};
        return load_status::userbreak;
      }
      tin.push_back(t);
    }
  } catch (const std::bad_alloc&) {
    tin = {};
    return load_status::no_memory;
  }
  // next returns false both at the end and at a bad record; failed tells the two apart.
  if (in.failed()) {
    tin = {};
    if (fault) *fault = in.fault();
    return load_status::bad_record;
  }
  return load_status::loaded;
}

// ---- finding the qualifying triangle ---------------------------------------

std::ptrdiff_t first_qualifying(const std::vector<triangle>& tin, double px, double py) {
  for (std::size_t i = 0; i < tin.size(); ++i) {
    if (qualifies(tin[i], px, py)) return std::ptrdiff_t(i);
  }
  return no_hit;
}

std::ptrdiff_t last_qualifying(const std::vector<triangle>& tin, double px, double py) {
  // Counting down with i-- > 0 keeps the unsigned index valid for size 0 and still visits index 0.
  for (std::size_t i = tin.size(); i-- > 0;) {
    if (qualifies(tin[i], px, py)) return std::ptrdiff_t(i);
  }
  return no_hit;
}

triangle_index::triangle_index(const std::vector<triangle>& tin,
                               const std::function<bool()>& userbreak)
    : tin_(tin) {
  // A triangle whose extents are no box (a NaN coordinate) is a candidate
  // everywhere.
  index_.build(tin.size(), [&](std::size_t i) {
    // The throw leaves build; draw_grid_mesh catches it around the construction of the search and
    // returns status::cancel.
    if (userbreak && userbreak()) throw break_taken{};
    return plan_box_of(tin[i]);
  });
}

std::ptrdiff_t triangle_index::first(double px, double py) const {
  // qualifies still runs on each candidate from plan_index, so the answer matches
  // first_qualifying.
  return index_.first_at(px, py, [&](std::uint32_t i) { return qualifies(tin_[i], px, py); });
}

std::ptrdiff_t triangle_index::last(double px, double py) const {
  return index_.last_at(px, py, [&](std::uint32_t i) { return qualifies(tin_[i], px, py); });
}

triangle_search::triangle_search(const std::vector<triangle>& tin, bool plain_scan,
                                 const std::function<bool()>& userbreak)
    : tin_(tin) {
  // With plain_scan index_ stays empty, and first and last fall back to the file-order scans.
  if (!plain_scan) index_.emplace(tin, userbreak);
}

std::ptrdiff_t triangle_search::first(double px, double py) const {
  return index_ ? index_->first(px, py) : first_qualifying(tin_, px, py);
}

std::ptrdiff_t triangle_search::last(double px, double py) const {
  return index_ ? index_->last(px, py) : last_qualifying(tin_, px, py);
}

}  // namespace terrain
