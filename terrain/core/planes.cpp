#include "planes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "triangle_file.h"

namespace terrain {

namespace {

// One edge's share of the crossing parity.
bool crosses(const point3& u, const point3& v, double px, double py) {
  return std::min(u.y, v.y) < py && py <= std::max(u.y, v.y) && px <= std::max(u.x, v.x) &&
         u.y != v.y && (u.x == v.x || px <= (v.x - u.x) * (py - u.y) / (v.y - u.y) + u.x);
}

bool on_edge(const point3& u, const point3& v, double px, double py) {
  if (u.x == v.x) return px == u.x && std::min(u.y, v.y) <= py && py <= std::max(u.y, v.y);
  if (u.y == v.y) return py == u.y && std::min(u.x, v.x) <= px && px <= std::max(u.x, v.x);
  const edge_line line = edge_line_of(u, v);
  return py == line.slope * px + line.icpt;
}

}  // namespace

plan_box plan_box_of(const triangle& t) {
  const point3& v1 = t.v[0];
  const point3& v2 = t.v[1];
  const point3& v3 = t.v[2];
  return {std::min({v1.x, v2.x, v3.x}), std::max({v1.x, v2.x, v3.x}),
          std::min({v1.y, v2.y, v3.y}), std::max({v1.y, v2.y, v3.y})};
}

edge_line edge_line_of(const point3& u, const point3& v) {
  if (u.x == v.x) return {no_slope, no_slope};
  const double slope = (u.y - v.y) / (u.x - v.x);
  return {slope, u.y - u.x * slope};
}

int intriangle(const triangle& t, double px, double py) {
  int count = 0;
  if (crosses(t.v[0], t.v[1], px, py)) ++count;
  if (crosses(t.v[1], t.v[2], px, py)) ++count;
  if (crosses(t.v[2], t.v[0], px, py)) ++count;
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
  if (!(box.xmin <= px && px <= box.xmax && box.ymin <= py && py <= box.ymax)) return false;
  return intriangle(t, px, py) != 0 || ontriangleedge(t, px, py) != 0;
}

double plane_elevation(const triangle& t, double px, double py) {
  const point3& o = t.v[0];
  const double zmin = std::min({o.z, t.v[1].z, t.v[2].z});
  const double zmax = std::max({o.z, t.v[1].z, t.v[2].z});
  const relative_plane p = relative_plane_of(t);
  if ((zmin - zmax) * p.c == 0) return zmin;
  return plane_z(t, p, px, py);
}

tin_extents extents_of(const std::vector<triangle>& tin) {
  tin_extents e;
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
      if (v.z < e.zmin) e.zmin = v.z;
    }
  }
}

load_status load_plane_triangles(const std::string& path, std::vector<planetriangle>& tin,
                                 std::string* fault) {
  tin.clear();
  TriangleReader in;
  if (!in.open(path)) return load_status::cannot_open;
  try {
    triangle t;
    while (in.next(t)) tin.push_back(t);
  } catch (const std::bad_alloc&) {
    tin = {};
    return load_status::no_memory;
  }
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
  for (std::size_t i = tin.size(); i-- > 0;) {
    if (qualifies(tin[i], px, py)) return std::ptrdiff_t(i);
  }
  return no_hit;
}

namespace {

// A triangle whose extents touch more cells than this goes to the wide list.
constexpr std::size_t kWideCells = 64;
// Cells along one side of the grid at the most.
constexpr double kMostSide = 8192;

std::size_t sidecount(double v) {
  if (!(v >= 1)) return 1;
  return std::size_t(std::min(std::ceil(v), kMostSide));
}

// Cell of a coordinate: monotone in v, clamped to the grid, 0 for NaN.
std::size_t cellof(double v, double origin, double size, std::size_t count) {
  if (!(size > 0)) return 0;
  const double k = std::floor((v - origin) / size);
  if (!(k >= 0)) return 0;
  if (k >= double(count - 1)) return count - 1;
  return std::size_t(k);
}

}  // namespace

TriangleIndex::TriangleIndex(const std::vector<triangle>& tin) : tin_(tin) {
  // Grid extent over the finite extents only; a coordinate outside it falls
  // in an edge cell, which keeps the cell function monotone.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  std::size_t n = 0;
  for (const triangle& t : tin) {
    const plan_box p = plan_box_of(t);
    if (!(std::isfinite(p.xmin) && std::isfinite(p.xmax) && std::isfinite(p.ymin) &&
          std::isfinite(p.ymax)))
      continue;
    ++n;
    x0 = std::min(x0, p.xmin);
    y0 = std::min(y0, p.ymin);
    x1 = std::max(x1, p.xmax);
    y1 = std::max(y1, p.ymax);
  }
  if (n > 0) {
    const double w = x1 - x0, h = y1 - y0;
    // About one triangle a cell; a site of no width is cut along its length.
    double size = std::sqrt(w * h / double(n));
    if (!(size > 0)) size = std::max(w, h) / double(n);
    if (size > 0 && std::isfinite(size)) {
      nx_ = sidecount(w / size);
      ny_ = sidecount(h / size);
    }
    x0_ = x0;
    y0_ = y0;
    cw_ = w > 0 ? w / double(nx_) : 0;
    ch_ = h > 0 ? h / double(ny_) : 0;
  }

  const std::size_t cells = nx_ * ny_;
  auto eachcell = [&](const plan_box& p, auto f) {
    const std::size_t c0 = column(p.xmin), c1 = column(p.xmax);
    const std::size_t r0 = row(p.ymin), r1 = row(p.ymax);
    for (std::size_t r = r0; r <= r1; ++r)
      for (std::size_t c = c0; c <= c1; ++c) f(r * nx_ + c);
  };
  auto iswide = [&](const plan_box& p) {
    return (column(p.xmax) - column(p.xmin) + 1) * (row(p.ymax) - row(p.ymin) + 1) > kWideCells;
  };
  start_.assign(cells + 1, 0);
  for (const triangle& t : tin) {
    const plan_box p = plan_box_of(t);
    if (iswide(p)) continue;
    eachcell(p, [&](std::size_t k) { ++start_[k + 1]; });
  }
  // Counts into cell starts in place; the fill then moves each start to its
  // cell's end, and the starts are shifted back (no counting arrays beside
  // the index at a million triangles).
  for (std::size_t k = 0; k < cells; ++k) start_[k + 1] += start_[k];
  items_.resize(start_[cells]);
  for (std::size_t i = 0; i < tin.size(); ++i) {
    const plan_box p = plan_box_of(tin[i]);
    if (iswide(p)) {
      wide_.push_back(std::uint32_t(i));
      continue;
    }
    eachcell(p, [&](std::size_t k) { items_[start_[k]++] = std::uint32_t(i); });
  }
  for (std::size_t k = cells; k > 0; --k) start_[k] = start_[k - 1];
  start_[0] = 0;
}

std::size_t TriangleIndex::column(double x) const { return cellof(x, x0_, cw_, nx_); }
std::size_t TriangleIndex::row(double y) const { return cellof(y, y0_, ch_, ny_); }
std::size_t TriangleIndex::cell(double px, double py) const { return row(py) * nx_ + column(px); }

// Both lists ascend: merged, they give the candidates in file order (from the
// end for the last).
template <bool fromend>
std::ptrdiff_t TriangleIndex::find(double px, double py) const {
  const std::size_t k = cell(px, py);
  const std::uint32_t* cells[2] = {items_.data() + start_[k], wide_.data()};
  const std::uint32_t* ends[2] = {items_.data() + start_[k + 1], wide_.data() + wide_.size()};
  for (;;) {
    // The next candidate: the smaller head, or the larger tail from the end.
    int pick = -1;
    for (int l = 0; l < 2; ++l) {
      if (cells[l] == ends[l]) continue;
      if (pick < 0) {
        pick = l;
        continue;
      }
      const std::uint32_t a = fromend ? ends[l][-1] : *cells[l];
      const std::uint32_t b = fromend ? ends[pick][-1] : *cells[pick];
      if (fromend ? a > b : a < b) pick = l;
    }
    if (pick < 0) return no_hit;
    const std::uint32_t i = fromend ? *--ends[pick] : *cells[pick]++;
    if (qualifies(tin_[i], px, py)) return std::ptrdiff_t(i);
  }
}

std::ptrdiff_t TriangleIndex::first(double px, double py) const { return find<false>(px, py); }
std::ptrdiff_t TriangleIndex::last(double px, double py) const { return find<true>(px, py); }

TriangleSearch::TriangleSearch(const std::vector<triangle>& tin, bool plainscan)
    : tin_(tin) {
  if (!plainscan) index_.emplace(tin);
}

std::ptrdiff_t TriangleSearch::first(double px, double py) const {
  return index_ ? index_->first(px, py) : first_qualifying(tin_, px, py);
}

std::ptrdiff_t TriangleSearch::last(double px, double py) const {
  return index_ ? index_->last(px, py) : last_qualifying(tin_, px, py);
}

}  // namespace terrain
