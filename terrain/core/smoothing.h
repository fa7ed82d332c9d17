// Smoothing of contour chains: each straight segment of a chain is replaced
// by short segments along a cubic Hermite curve through its two ends, shaped
// by a neighbour point before and after it. Smoothing works in plan; every
// point keeps the chain's elevation.
#pragma once

#include <cstdint>
#include <vector>

#include "records.h"

namespace terrain {

// The host's plan geometry: the direction from one point to another and the
// point at a distance along a direction (sds_angle / sds_polar, acutAngle /
// acutPolar). Smoothing must use the host's own, so that a binding passes its
// family's calls.
class plan_services {
 public:
  virtual ~plan_services() = default;
  // Radians in [0, 2 pi), counter-clockwise from east.
  virtual double angle(const point3& from, const point3& to) const = 0;
  // (x + d cos a, y + d sin a), keeping from's z.
  virtual point3 polar(const point3& from, double angle, double distance) const = 0;
};

// The same formulas as the host's services, for tests and tools.
class StandardPlanServices : public plan_services {
 public:
  double angle(const point3& from, const point3& to) const override;
  point3 polar(const point3& from, double angle, double distance) const override;
};

// Plan length of a-b: sqrt((ax - bx)^2 + (ay - by)^2).
double plan_length(const point3& a, const point3& b);

// Distances taken from a segment's plan length L for its neighbour points:
// the straight extension at a chain end, the handle ahead of the segment and
// the handle behind it.
struct smooth_distances {
  double extension;
  double forward;
  double backward;
};
smooth_distances smooth_distances_of(double length);

// Number of curve steps of a segment of plan length L: L, L / 2 from 25, L / 4
// from 50, truncated; at least one, and five where it would be one.
std::int64_t spline_steps(double length);

// Appends the points of the segment P1 -> P2: P1 itself, then one point per
// step t = h, 2h, ... (t summed), the last at about P2. P0 and P3 shape the
// tangents; only their plan coordinates are used.
void splinesegment(const point3& p0, const point3& p1, const point3& p2, const point3& p3,
                   std::vector<point3>& points);

// Replaces the chain (records each ending where the next starts) by the edges
// between consecutive smoothed points; out is cleared first. A closed chain is
// smoothed like an open one.
void smoothcontour(const plan_services& plan, const std::vector<edge>& chain,
                   std::vector<edge>& out);

}  // namespace terrain
