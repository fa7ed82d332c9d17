// Fault lines (breaklines): straight segments along which the surface must
// have a triangle edge. Each fault is forced into the triangle list by taking
// out the triangles it crosses and triangulating the two sides of the region
// they leave anew; a fault that cannot be made an edge leaves the triangles as
// they were (the crossed ones moved to the end of the list) and is reported.
//
// Fault file: one fault a record, numbers separated by any white space:
// x1 y1 x2 y2 when the dimension is 2 (elevations 0), else x1 y1 z1 x2 y2 z2.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terrain_host.h"
#include "plan_index.h"
#include "records.h"
#include "variant.h"
#include "status.h"

namespace terrain {

// Moves p onto the nearest vertex in plan (the first in list order on a tie)
// when that lies at most 0.1 away.
void snaptovertex(const std::vector<triangle>& list, point3& p);

// Delaunay triangulation of a fault region's outline points inside a super
// triangle of a tenth of the main one's size, with the build's circle rule;
// the triangles in making order, those with a super vertex dropped.
std::vector<triangle> retriangulatepatch(const std::vector<point3>& points, const point3& lowest,
                                         const point3& highest, circle_rule rule);

// The faults already present as edges; a later fault may not take them out.
using held_faults = std::vector<edge>;

// Forces one fault into the list. A fault through TIN vertices between its
// ends is split there and each piece forced in. status::cancel on a user
// break; otherwise status::none when it was passed over (an end is no vertex, or edges
// already hold its whole length), 0 when a piece was inserted or reported
// missing (it crosses a fault held before). The ordinal numbers the fault's
// record.
status insertfault(terrain_host& host, std::vector<triangle>& list, edge fault, int ordinal,
                circle_rule rule, held_faults& held);

// The triangle list of the fault step, filed in the plan index so that each
// fault looks only at the triangles near it. The list order is kept:
// triangles appended come after all others.
class triangle_grid {
 public:
  // userbreak (optional) is polled once a triangle in each pass of the
  // index build; a true answer throws break_taken.
  explicit triangle_grid(const std::vector<triangle>& list,
                         const std::function<bool()>& userbreak = {});
  void append(const std::vector<triangle>& more);
  void remove(std::uint32_t id);
  const triangle& at(std::uint32_t id) const { return tris_[id]; }
  std::size_t count() const { return count_; }
  // The triangles whose extent may reach into the given one, in list order.
  std::vector<std::uint32_t> near(double xlo, double ylo, double xhi, double yhi) const;
  // Those that may meet the segment a-b, in list order.
  std::vector<std::uint32_t> along(const point3& a, const point3& b) const;
  // The list, in order.
  std::vector<triangle> triangles() const;

 private:
  std::vector<triangle> tris_;  // numbered in list order
  std::size_t count_ = 0;
  plan_index index_;
};

// The same insertion on the grid: the same list results.
status insertfault(terrain_host& host, triangle_grid& grid, edge fault, int ordinal, circle_rule rule,
                held_faults& held);

// Settings of the fault step.
struct fault_settings {
  std::string raw_file;      // the .ttin
  std::string faultfile;    // dfaults
  int dimension = 3;        // dimfaults as a whole number; 2 reads x y pairs
  bool use_boundary = false; // ubound is exactly "1": faults along a boundary segment are passed over
  std::string boundary_file; // dbndry
};

// Reads the raw triangle file, forces in every fault of the fault file and
// writes the faulted triangle file (faulted_file, or when that is empty the
// .ftin named from the .ttin). Gives 0, status::error after an alert (also when the
// .ftin could not be written whole), status::cancel after a user break, polled
// once a triangle read, once a fault and once a triangle written (the .ftin
// left empty, or not made when the break came while the .ttin was read). A failed write names named_as (the project triangle file the
// faulted one is made for), or the faulted file when that is empty.
status applyfaults(terrain_host& host, const terrain_variant& variant, const fault_settings& settings,
                const std::string& faulted_file = {}, const std::string& named_as = {});

}  // namespace terrain
