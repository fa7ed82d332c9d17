// The overlay of two TINs: clipping, fans of prisms and their volumes.
#include "overlay.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "plan_index.h"

namespace overlay {

double side(plan_point a, plan_point b, plan_point p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

plan_point intersect_xy(plan_point p, plan_point n, double sp, double sn) {
  // An end on the line is the crossing itself: the shared vertices and edges
  // of the two surfaces stay exact instead of moving by a rounding.
  if (sn == 0) return n;
  if (sp == 0) return p;
  // One side is negative and the other not, so sp - sn never rounds to 0
  // and t lies in [0, 1].
  double t = sp / (sp - sn);
  return {p.x + t * (n.x - p.x), p.y + t * (n.y - p.y)};
}

void clipbyedge(clippoly& poly, plan_point a, plan_point b, clippoly& work) {
  const std::vector<plan_point>& v = poly.v;
  size_t n = v.size();
  work.v.clear();
  if (n == 0) return;
  double first = side(a, b, v[0]);
  double sp = first;
  for (size_t j = 0; j < n; ++j) {
    plan_point p = v[j];
    plan_point q = v[(j + 1) % n];
    double sq = j + 1 == n ? first : side(a, b, q);
    bool pin = sp < 0, qin = sq < 0;
    if (pin != qin) work.v.push_back(intersect_xy(p, q, sp, sq));
    if (qin) work.v.push_back(q);
    sp = sq;
  }
  poly.v.swap(work.v);
}

double planediff(const triangle& proposed, const triangle& existing, double x, double y) {
  return profile::planez(proposed, x, y) - profile::planez(existing, x, y);
}

void fanprisms(const clippoly& poly, const triangle& proposed, const triangle& existing,
               std::vector<prism>& store) {
  const std::vector<plan_point>& v = poly.v;
  size_t n = v.size();
  if (n < 3) return;
  // dz of every corner, V0 first; pieces of more than 6 corners (rounding)
  // are fanned like the others.
  std::vector<double> dz(n);
  for (size_t i = 0; i < n; ++i) dz[i] = planediff(proposed, existing, v[i].x, v[i].y);
  for (size_t k = 1; k + 1 < n; ++k)
    store.push_back({v[0].x, v[0].y, dz[0], v[k].x, v[k].y, dz[k], v[k + 1].x, v[k + 1].y,
                     dz[k + 1]});
}

void clipbytriangle(const triangle& existing, const triangle& proposed, std::vector<prism>& store,
                    clip_work& w) {
  const terrain::point3* e = existing.v;
  w.poly.v.assign({{e[0].x, e[0].y}, {e[1].x, e[1].y}, {e[2].x, e[2].y}});
  const terrain::point3* p = proposed.v;
  const plan_point p1{p[0].x, p[0].y}, p2{p[1].x, p[1].y}, p3{p[2].x, p[2].y};
  clipbyedge(w.poly, p1, p2, w.work);
  clipbyedge(w.poly, p2, p3, w.work);
  clipbyedge(w.poly, p3, p1, w.work);
  if (w.poly.v.size() > 2) fanprisms(w.poly, proposed, existing, store);
}

void overlay_plain(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                  std::vector<prism>& store) {
  clip_work w;
  for (const triangle& p : proposed)
    for (const triangle& e : existing) clipbytriangle(e, p, store, w);
}

namespace {

using terrain::plan_box;
using terrain::plan_index;

// A triangle's plan box widened by a margin far above the rounding of the
// clip. Every corner of a clipped piece lies within the existing triangle's
// box and, but for that rounding (a few units in the last place of the
// coordinates and of the triangles' extent), within the proposed triangle;
// so two triangles whose widened boxes do not meet leave no piece. Not
// finite: none (such a triangle is clipped with every other).
plan_box widened_box(const triangle& t) {
  const terrain::point3* v = t.v;
  plan_box b{std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
             std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y})};
  if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
        std::isfinite(b.y1)))
    return plan_box::none();
  double size = std::max({std::fabs(b.x0), std::fabs(b.x1), std::fabs(b.y0), std::fabs(b.y1)});
  double extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
  double m = 1e-9 * (1 + size + extent);
  if (!std::isfinite(m)) return plan_box::none();
  return {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
}

// The candidate pairs of the overlay: for each proposed triangle in file
// order, the existing triangles in file order whose widened boxes meet its
// own (all of them for a box that is not finite). `pair(p, e)` answers
// false to stop; `done(p)` runs after each proposed triangle and answers
// false to stop.
template <class Pair, class Done>
void for_pairs(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
              Pair pair, Done done) {
  std::vector<plan_box> boxes;
  boxes.reserve(existing.size());
  for (const triangle& t : existing) boxes.push_back(widened_box(t));
  // Listed for every proposed triangle: boxes that are not finite, and the
  // largest boxes beyond a budget of cell entries (a few per triangle), so
  // that no box fills the grid. Slivers along the hull of a large TIN cross
  // many cells but few in all: they stay in the grid.
  plan_index index;
  index.build(boxes, {plan_index::default_wide_cells, 4 * existing.size() + 4096});

  std::vector<uint32_t> found;
  for (size_t k = 0; k < proposed.size(); ++k) {
    plan_box pb = widened_box(proposed[k]);
    if (!pb.valid()) {
      for (size_t i = 0; i < existing.size(); ++i)
        if (!pair(k, i)) return;
    } else {
      // File order of the existing triangles, each once.
      index.query(pb, found);
      for (uint32_t i : found)
        if ((!boxes[i].valid() || boxes[i].meets(pb)) && !pair(k, i)) return;
    }
    if (!done(k)) return;
  }
}

}  // namespace

void overlay_tins(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                 std::vector<prism>& store, const std::function<bool()>& after) {
  clip_work w;
  for_pairs(
      proposed, existing,
      [&](size_t p, size_t e) {
        clipbytriangle(existing[e], proposed[p], store, w);
        return true;
      },
      [&](size_t) { return !after || after(); });
}

double overlay_pairs(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                    double limit, const std::function<bool()>& after) {
  double pairs = 0;
  for_pairs(
      proposed, existing, [&](size_t, size_t) { return ++pairs <= limit; },
      [&](size_t) { return !after || after(); });
  return pairs;
}

totals overlay_volumes(const std::vector<triangle>& proposed, const std::vector<triangle>& existing) {
  std::vector<prism> prisms;
  prism_sum sum;
  overlay_tins(proposed, existing, prisms, [&] {
    for (const prism& p : prisms) sum.add(p);
    prisms.clear();
    return true;
  });
  return sum.sums;
}

double split_corner(double dz1, double dz2, double dz3, double area) {
  // dz is linear over the prism, so the line dz = 0 cuts off the corner of
  // the lone sign as a triangle similar in its two edges: its area is the
  // prism's times d / (d - e) on each edge, and its volume a third of that
  // area times d.
  const int positives = (dz1 > 0) + (dz2 > 0) + (dz3 > 0);
  const bool lone_positive = positives == 1;
  double d = dz1, e = dz2, f = dz3;
  if (lone_positive ? dz2 > 0 : dz2 < 0) {
    d = dz2, e = dz3, f = dz1;
  } else if (lone_positive ? dz3 > 0 : dz3 < 0) {
    d = dz3, e = dz1, f = dz2;
  }
  return area * (d / (d - e)) * (d / (d - f)) * d / 3.0;
}

void prism_sum::add(const prism& p) {
  // Plan distance of two corners, as the host's distance of the corners at
  // elevation 0 gives it.
  auto distance = [](double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
  };
  double m = (p.dz1 + p.dz2 + p.dz3) / 3.0;
  const bool crossing = std::fmin(p.dz1, std::fmin(p.dz2, p.dz3)) < 0 &&
                        std::fmax(p.dz1, std::fmax(p.dz2, p.dz3)) > 0;
  if (m == 0 && !crossing) return;
  double a = distance(p.x1, p.y1, p.x2, p.y2);
  double b = distance(p.x2, p.y2, p.x3, p.y3);
  double c = distance(p.x3, p.y3, p.x1, p.y1);
  double s = (a + b + c) * 0.5;
  double q = (s - a) * s * (s - b) * (s - c);
  double area = std::sqrt(q);  // not a number when q < 0: adds nothing below
  if (crossing) {
    // The surfaces cross inside the prism: the cut side and the fill side
    // each go to their own total.
    double part = split_corner(p.dz1, p.dz2, p.dz3, area);
    double rest = area * m - part;
    if (!std::isfinite(part) || !std::isfinite(rest)) return;
    if (part < 0) {
      sums.cut += part;
      sums.fill += std::fmax(rest, 0.0);
    } else {
      sums.fill += part;
      sums.cut += std::fmin(rest, 0.0);
    }
    return;
  }
  double v = area * m;
  if (v < 0)
    sums.cut += v;
  else if (v > 0)
    sums.fill += v;
}

totals sumprisms(const std::vector<prism>& store) {
  prism_sum sum;
  for (const prism& p : store) sum.add(p);
  return sum.sums;
}

}  // namespace overlay
