// The surface elevation at a plan point: the triangle that holds the point
// and its plane.
#include <algorithm>
#include <cmath>

#include "plan_index.h"
#include "plane.h"
#include "profile.h"

namespace profile {

namespace {

// Does the ray from (px, py) towards +x, ending at ray_end_x, cross the edge
// a-b? Half-open: one end strictly above the ray's line, the other at or
// below it, so each vertex the ray meets is counted with one of its edges.
bool ray_crosses(double px, double py, double ray_end_x, double ax, double ay, double bx,
                double by) {
  if ((ay > py) == (by > py)) return false;
  double x = ax + (py - ay) / (by - ay) * (bx - ax);
  // The crossing lies on the edge; keep rounding from placing it beyond.
  x = std::clamp(x, std::min(ax, bx), std::max(ax, bx));
  return x >= px && x <= ray_end_x;
}

}  // namespace

double planez(const terrain::triangle& t, double x, double y) { return terrain::plane_z(t, x, y); }

bool rayinside(double px, double py, double ray_end_x, const terrain::triangle& t) {
  const terrain::point3 &p1 = t.v[0], &p2 = t.v[1], &p3 = t.v[2];
  int count = 0;
  count += ray_crosses(px, py, ray_end_x, p1.x, p1.y, p2.x, p2.y);
  count += ray_crosses(px, py, ray_end_x, p1.x, p1.y, p3.x, p3.y);
  count += ray_crosses(px, py, ray_end_x, p2.x, p2.y, p3.x, p3.y);
  return count == 1;
}

std::optional<double> tinelevation(const tin_store& tin, double px, double py) {
  std::optional<double> z;
  double ray_end = 2 * tin.largest_x;
  for (const terrain::triangle& t : tin.triangles)
    if (rayinside(px, py, ray_end, t)) z = planez(t, px, py);  // the last match wins
  return z;
}

// A triangle holding a point holds it within its plan box: the ray crosses
// exactly one of its edges to the right of the point and (the crossings of a
// closed outline being even in number) another one to its left, each within
// its edge's x range, and the point's y lies between the vertices' y. So the
// index lists every triangle that can hold it.
struct triangle_locator::impl {
  const tin_store& tin;
  terrain::plan_index index;
  explicit impl(const tin_store& t) : tin(t) {}
};

triangle_locator::triangle_locator(const tin_store& tin) : impl_(new impl(tin)) {
  const std::vector<terrain::triangle>& ts = tin.triangles;
  impl_->index.build(ts.size(), [&](size_t i) {
    const terrain::point3* v = ts[i].v;
    terrain::plan_box b{std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
                        std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y})};
    bool finite = std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
                  std::isfinite(b.y1);
    // A triangle reaching beyond the ray's end (a store whose largest x was
    // not taken from its triangles), for which the box argument above does
    // not hold, is tested for every point, as is one that is not finite.
    if (!finite || b.x1 > 2 * tin.largest_x) return terrain::plan_box::none();
    return b;
  });
}

triangle_locator::~triangle_locator() { delete impl_; }

void triangle_locator::holding(double px, double py, std::vector<uint32_t>& out) const {
  out.clear();
  double ray_end = 2 * impl_->tin.largest_x;
  impl_->index.first_at(px, py, [&](uint32_t i) {
    if (rayinside(px, py, ray_end, impl_->tin.triangles[i])) out.push_back(i);
    return false;
  });
}

std::optional<double> triangle_locator::elevation(double px, double py) const {
  double ray_end = 2 * impl_->tin.largest_x;
  const std::vector<terrain::triangle>& ts = impl_->tin.triangles;
  std::ptrdiff_t last =
      impl_->index.last_at(px, py, [&](uint32_t i) { return rayinside(px, py, ray_end, ts[i]); });
  if (last < 0) return std::nullopt;
  return planez(ts[size_t(last)], px, py);
}

}  // namespace profile
