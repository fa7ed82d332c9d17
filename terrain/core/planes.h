// Elevation queries on a TIN's triangles at plan points, shared by the grid
// mesh and the grid volumes.
//
// A triangle qualifies for a plan point (x, y) when the point lies within the
// triangle's own extents (closed) and then inside it by crossing parity
// (intriangle) or, failing that, exactly on one of its edges
// (ontriangleedge). The mesh takes the first qualifying triangle in file
// order, the volumes the last. Every comparison is exact, so a point on an
// edge shared by two triangles qualifies for both and the file order decides.
#pragma once

#include <functional>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plan_index.h"
#include "plane.h"
#include "records.h"

namespace terrain {

// The TIN is held as its triangles alone (nine reals each); the extents, the
// edge lines and the plane of a triangle are worked out when a query needs
// them, always by the same operations in the same order, so a query gives
// the same bits as when they were kept beside each triangle.

// One TIN triangle prepared for elevation queries: held as its nine reals.
using planetriangle = triangle;

// Plan extents of one triangle (closed).
plan_box plan_box_of(const triangle& t);

// Marker of the slope and intercept of an edge whose two x are equal; no test
// reads it.
inline constexpr double no_slope = 3.8e38;

// Plan line of the edge from vertex u to vertex v: slope (yu − yv) / (xu − xv),
// intercept yu − xu × slope; no_slope for an edge whose two x are equal.
struct edge_line {
  double slope = 0, icpt = 0;
};
edge_line edge_line_of(const point3& u, const point3& v);

// 1 when (px, py) is inside the triangle by crossing parity, else 0. An edge
// counts when min(yu, yv) < py <= max(yu, yv), px <= max(xu, xv), yu != yv
// and the point lies on or left of the edge's crossing x. Points on the
// right-hand edges count as inside, those on the left-hand and horizontal
// edges do not (ontriangleedge takes them).
int intriangle(const triangle& t, double px, double py);

// 1 when (px, py) lies exactly on one of the edges 1-2, 2-3, 3-1: a vertical
// edge by its x and y range, a horizontal one by its y and x range, any other
// by its slope and intercept without a range test (callers have tested the
// triangle's extents).
int ontriangleedge(const triangle& t, double px, double py);

// The extents test, then intriangle or ontriangleedge.
bool qualifies(const triangle& t, double px, double py);

// Elevation of the triangle's plane at (px, py): the lowest z when
// (zmin − zmax) × c is 0 (a level triangle, or one without extent in plan),
// else the plane solved for z.
double plane_elevation(const triangle& t, double px, double py);

// Lowest and highest plan coordinates and lowest elevation over every vertex.
struct tin_extents {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0;
};

// Extents of every vertex, starting from the first triangle's first vertex;
// all 0 for no triangle.
tin_extents extents_of(const std::vector<triangle>& tin);
// Widens e by every vertex of the triangles.
void widen_extents(tin_extents& e, const std::vector<triangle>& tin);

enum class load_status { loaded, cannot_open, no_memory, bad_record, userbreak };

// Reads every triangle of the file, in file order (tin is replaced). At a
// line that is no triangle tin is emptied and fault (optional) receives the
// message that names the line. userbreak (optional) is polled once a
// triangle; a true answer ends the reading with tin emptied.
load_status load_plane_triangles(const std::string& path, std::vector<planetriangle>& tin,
                                 std::string* fault = nullptr,
                                 const std::function<bool()>& userbreak = {});

// ---- finding the qualifying triangle ---------------------------------------

inline constexpr std::ptrdiff_t no_hit = -1;

// The plain scans in file order: the form the mesh and volumes are specified
// in, kept as the oracle of the index below.
std::ptrdiff_t first_qualifying(const std::vector<triangle>& tin, double px, double py);
std::ptrdiff_t last_qualifying(const std::vector<triangle>& tin, double px, double py);

// The triangles filed in the plan index by their extents: the cell of a
// point lists every triangle whose extents hold the point, and only those can
// qualify. The exact test then runs on the candidates in file order, so first
// and last give the plain scans' answers.
class triangle_index {
 public:
  // userbreak (optional) is polled once a triangle in each pass of the
  // build; a true answer throws break_taken.
  explicit triangle_index(const std::vector<triangle>& tin,
                          const std::function<bool()>& userbreak = {});

  std::ptrdiff_t first(double px, double py) const;
  std::ptrdiff_t last(double px, double py) const;

 private:
  const std::vector<triangle>& tin_;
  plan_index index_;
};

// The search a command uses: the index, or the plain scan when asked for
// (tests compare the two). userbreak as for triangle_index.
class triangle_search {
 public:
  triangle_search(const std::vector<triangle>& tin, bool plain_scan,
                  const std::function<bool()>& userbreak = {});
  std::ptrdiff_t first(double px, double py) const;
  std::ptrdiff_t last(double px, double py) const;

 private:
  const std::vector<triangle>& tin_;
  std::optional<triangle_index> index_;  // empty for the plain scan
};

}  // namespace terrain
