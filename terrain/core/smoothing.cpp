/*
 * Smooths contour chains in plan. Each segment between consecutive chain points is sampled along a
 * cubic Hermite curve, and its tangents come from neighbour points. At chain ends the neighbours
 * are made up by moving off an end with the host's angle and polar calls. smoothcontour gathers
 * the samples of all segments into one point list and then links each point to the next as an
 * edge. Only x and y are computed; z is copied from each segment's start.
 */
#include "smoothing.h"

#include <cmath>
#include <numbers>

namespace terrain {

double StandardPlanServices::angle(const point3& from, const point3& to) const {
  double a = std::atan2(to.y - from.y, to.x - from.x);
  // atan2 gives (-pi, pi]; negative angles are shifted into [0, 2 pi).
  if (a < 0) a += 2 * std::numbers::pi;
  // Rounding can make a tiny negative angle plus 2 pi equal 2 pi; that case is folded to 0.
  if (a >= 2 * std::numbers::pi) a = 0;
  return a;
}

point3 StandardPlanServices::polar(const point3& from, double angle, double distance) const {
  return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z};
}

double plan_length(const point3& a, const point3& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

smooth_distances smooth_distances_of(double length) {
  // L = 10 gives {1, 6, 6}; L = 3 gives {0.5, 2.5, 0.5}; L = 2 gives {0.1, 0.5, 0.1}. Exactly 5
  // falls into the middle case.
  if (length > 5) return {1.0, 0.6 * length, 0.6 * length};
  if (length > 2.5) return {0.5, 2.5, 0.5};
  return {0.1, 0.5, 0.1};
}

std::int64_t spline_steps(double length) {
  double steps;
  // L = 30 gives 15 steps and L = 100 gives 25; L = 0.5 truncates to 0, is raised to 1, and so
  // becomes 5.
  if (length < 25) {
    steps = std::trunc(length);
  } else if (length < 50) {
    steps = std::trunc(length / 2);
  } else {
    steps = std::trunc(length / 4);
  }
  std::int64_t n = static_cast<std::int64_t>(steps);
  if (n == 0) n = 1;
  if (n == 1) n = 5;  // a step h of 1 becomes five steps of 0.2
  return n;
}

void splinesegment(const point3& p0, const point3& p1, const point3& p2, const point3& p3,
                   std::vector<point3>& points) {
  const double length = plan_length(p1, p2);
  const std::int64_t n = spline_steps(length);
  // h is 1 / n, or 0.2 where a single step was turned into five.
  const double h = 1.0 / static_cast<double>(n);
  points.push_back(p1);
  // Each tangent is a quarter of the incoming difference plus a quarter of the outgoing one; P1 ->
  // P2 counts in both.
  const double m1x = (p1.x - p0.x) * 0.25 + (p2.x - p1.x) * 0.25;
  const double m1y = (p1.y - p0.y) * 0.25 + (p2.y - p1.y) * 0.25;
  const double m2x = (p3.x - p2.x) * 0.25 + (p2.x - p1.x) * 0.25;
  const double m2y = (p3.y - p2.y) * 0.25 + (p2.y - p1.y) * 0.25;
  // t is summed rather than computed as i * h, so the last t equals 1 only up to rounding.
  double t = h;
  for (std::int64_t i = 0; i < n; ++i) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Hermite basis: at t = 1, h01 is 1 and the others are 0, so that sample lands on P2.
    const double h00 = 2 * t3 - 3 * t2 + 1;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = 3 * t2 - 2 * t3;
    const double h11 = t3 - t2;
    points.push_back({h00 * p1.x + h10 * m1x + h11 * m2x + h01 * p2.x,
                      h00 * p1.y + h10 * m1y + h11 * m2y + h01 * p2.y, p1.z});
    t += h;
  }
}

namespace {

// p moved d toward q, and p moved d away from q.
point3 toward(const plan_services& plan, const point3& p, const point3& q, double d) {
  return plan.polar(p, plan.angle(p, q), d);
}

point3 away_from(const plan_services& plan, const point3& p, const point3& q, double d) {
  return plan.polar(p, plan.angle(q, p), d);
}

}  // namespace

void smoothcontour(const plan_services& plan, const std::vector<edge>& chain,
                   std::vector<edge>& out) {
  out.clear();
  const std::size_t k = chain.size();
  if (k == 0) return;
  // p0 = the first record's start, p1 .. pk = the records' ends.
  auto p = [&](std::size_t i) -> const point3& { return i == 0 ? chain[0].a : chain[i - 1].b; };

  std::vector<point3> points;
  for (std::size_t s = 1; s <= k; ++s) {
    const point3& a = p(s - 1);
    const point3& b = p(s);
    const smooth_distances dist = smooth_distances_of(plan_length(a, b));
    point3 p0;
    point3 p3;
    // A single record extends both ends straight outward by the extension distance.
    if (k == 1) {
      p0 = away_from(plan, a, b, dist.extension);
      p3 = away_from(plan, b, a, dist.extension);
    } else if (s == 1) {
      p0 = away_from(plan, a, b, dist.extension);
      p3 = toward(plan, b, p(s + 1), dist.forward);
    } else if (k == 2) {
      p0 = away_from(plan, a, b, dist.extension);
      p3 = away_from(plan, b, a, dist.extension);
    } else if (s < k) {
      p0 = toward(plan, a, p(s - 2), dist.backward);
      p3 = toward(plan, b, p(s + 1), dist.forward);
    } else {
      // The last segment of three or more records pulls its start toward the point before it and
      // extends its end outward.
      p0 = toward(plan, a, p(s - 2), dist.backward);
      p3 = away_from(plan, b, a, dist.extension);
    }
    splinesegment(p0, a, b, p3, points);
  }
  if (points.size() < 2) return;
  out.reserve(points.size() - 1);
  // m collected points give m - 1 edges, each from one point to the next.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) out.push_back({points[i], points[i + 1]});
}

}  // namespace terrain
