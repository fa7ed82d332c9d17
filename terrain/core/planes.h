// TIN triangles prepared for elevation queries at plan points, shared by the
// grid mesh and the grid volumes.
//
// A triangle qualifies for a plan point (x, y) when the point lies within the
// triangle's own extents (closed) and then inside it by crossing parity
// (intriangle) or, failing that, exactly on one of its edges
// (ontriangleedge). The mesh takes the first qualifying triangle in file
// order, the volumes the last. Every comparison is exact, so a point on an
// edge shared by two triangles qualifies for both and the file order decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records.h"

namespace terrain {

// Marker held by the slope and intercept of an edge whose two x are equal; no
// test reads it.
inline constexpr double noslope = 3.8e38;

// One TIN triangle with its plane, extents and edge lines (25 reals).
struct planetriangle {
  triangle t;  // x1 y1 z1 x2 y2 z2 x3 y3 z3 as read from the triangle file
  // The plane a·x' + b·y' + c·z' + d = 0 through the three vertices, in
  // coordinates relative to the first vertex (x' = x − x1, y' = y − y1,
  // z' = z − z1): at survey coordinates the products of absolute eastings and
  // northings would leave centimetres of error in d.
  double a = 0, b = 0, c = 0, d = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  // Plan lines of the edges 1-2, 2-3, 3-1 (from vertex u to vertex v):
  // slope (yu − yv) / (xu − xv), intercept yu − xu × slope; noslope for an
  // edge whose two x are equal.
  double slope12 = 0, slope23 = 0, slope31 = 0;
  double icpt12 = 0, icpt23 = 0, icpt31 = 0;
};

// Fills the record from one triangle file line.
planetriangle makeplanetriangle(const triangle& t);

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
int ontriangleedge(const planetriangle& p, double px, double py);

// The extents test, then intriangle or ontriangleedge.
bool qualifies(const planetriangle& p, double px, double py);

// Elevation of the triangle's plane at (px, py): zmin when
// (zmin − zmax) × c is 0 (a level triangle, or one without extent in plan),
// else the plane solved for z.
double planeelevation(const planetriangle& p, double px, double py);

// Lowest and highest plan coordinates and lowest elevation over every vertex.
struct tinextents {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0;
};

// Extents of every vertex, starting from the first triangle's first vertex;
// all 0 for no triangle.
tinextents extentsof(const std::vector<planetriangle>& tin);
// Widens e by every vertex of the triangles.
void widenextents(tinextents& e, const std::vector<planetriangle>& tin);

enum class LoadStatus { loaded, cannotopen, nomemory, badrecord };

// Reads every triangle of the file into planetriangles, in file order (tin
// is replaced). At a line that is no triangle tin is emptied and fault
// (optional) receives the message that names the line.
LoadStatus loadplanetriangles(const std::string& path, std::vector<planetriangle>& tin,
                              std::string* fault = nullptr);

// ---- finding the qualifying triangle ---------------------------------------

inline constexpr std::ptrdiff_t nohit = -1;

// The plain scans in file order: the form the mesh and volumes are specified
// in, kept as the oracle of the index below.
std::ptrdiff_t firstqualifying(const std::vector<planetriangle>& tin, double px, double py);
std::ptrdiff_t lastqualifying(const std::vector<planetriangle>& tin, double px, double py);

// A uniform plan grid over the triangles' extents. A triangle is listed in
// every cell its extents touch, in file order; the cell of a coordinate is a
// monotone function of it, so the cell of a point lists every triangle whose
// extents hold the point, and only those can qualify. The exact test then
// runs on the candidates in file order, so first and last give the plain
// scans' answers. Triangles whose extents cover many cells (slivers across
// the site, a few huge triangles) sit in one list that every query merges in.
class TriangleIndex {
 public:
  explicit TriangleIndex(const std::vector<planetriangle>& tin);

  std::ptrdiff_t first(double px, double py) const;
  std::ptrdiff_t last(double px, double py) const;

 private:
  template <bool fromend>
  std::ptrdiff_t find(double px, double py) const;
  std::size_t cell(double px, double py) const;
  std::size_t column(double x) const;
  std::size_t row(double y) const;

  const std::vector<planetriangle>& tin_;
  double x0_ = 0, y0_ = 0, cw_ = 0, ch_ = 0;
  std::size_t nx_ = 1, ny_ = 1;
  std::vector<std::uint32_t> start_;  // cell k lists items_[start_[k] .. start_[k+1])
  std::vector<std::uint32_t> items_;
  std::vector<std::uint32_t> wide_;
};

// The search a command uses: the index, or the plain scan when asked for
// (tests compare the two).
class TriangleSearch {
 public:
  TriangleSearch(const std::vector<planetriangle>& tin, bool plainscan);
  std::ptrdiff_t first(double px, double py) const;
  std::ptrdiff_t last(double px, double py) const;

 private:
  const std::vector<planetriangle>& tin_;
  std::optional<TriangleIndex> index_;  // empty for the plain scan
};

}  // namespace terrain
