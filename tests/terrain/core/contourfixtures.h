// TINs and a recording sink for the contour tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "contour_drawing.h"
#include "contours.h"
#include "records.h"
#include "triangulate.h"

namespace terrain::test {

// Triangles from text: nine numbers a triangle, any white space.
inline std::vector<triangle> triangles_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<triangle> list;
  triangle t;
  while (in >> t.v[0].x >> t.v[0].y >> t.v[0].z >> t.v[1].x >> t.v[1].y >> t.v[1].z >> t.v[2].x >>
         t.v[2].y >> t.v[2].z) {
    list.push_back(t);
  }
  return list;
}

// A regular grid of cells of the given size from (x0, y0), two clockwise
// triangles a cell, the elevation from z(column, row).
inline std::vector<triangle> grid_tin(int columns, int rows, double size,
                                     const std::function<double(int, int)>& z, double x0 = 0,
                                     double y0 = 0) {
  auto at = [&](int i, int j) { return point3{x0 + i * size, y0 + j * size, z(i, j)}; };
  std::vector<triangle> list;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      list.push_back({{at(i, j), at(i, j + 1), at(i + 1, j + 1)}});
      list.push_back({{at(i, j), at(i + 1, j + 1), at(i + 1, j)}});
    }
  }
  return list;
}

// The TIN as loading makes it: hull, elevation range.
inline contour_tin contour_tin_of(const std::vector<triangle>& triangles) {
  contour_tin tin;
  tin.triangles = triangles;
  tin.hull = hull_edges(triangles);
  if (!triangles.empty()) tin.zmin = tin.zmax = triangles[0].v[0].z;
  for (const triangle& t : triangles) {
    for (const point3& v : t.v) {
      tin.zmin = std::min(tin.zmin, v.z);
      tin.zmax = std::max(tin.zmax, v.z);
    }
  }
  return tin;
}

inline std::vector<triangle> moved(std::vector<triangle> list, double dx, double dy) {
  for (triangle& t : list) {
    for (point3& v : t.v) {
      v.x += dx;
      v.y += dy;
    }
  }
  return list;
}

// The hull as toggleedge itself leaves it.
inline std::vector<edge> toggled_hull(const std::vector<triangle>& triangles) {
  std::vector<edge> hull;
  for (const triangle& t : triangles) {
    toggleedge(t.v[0], t.v[1], hull);
    toggleedge(t.v[1], t.v[2], hull);
    toggleedge(t.v[2], t.v[0], hull);
  }
  return hull;
}

// Edges as sets of their two ends in compare3d order, sorted: hulls compared
// whatever their order and direction.
inline std::vector<std::array<double, 6>> edge_set(const std::vector<edge>& edges) {
  std::vector<std::array<double, 6>> out;
  for (const edge& e : edges) {
    const bool forward = compare3d(e.a, e.b) <= 0;
    const point3& lo = forward ? e.a : e.b;
    const point3& hi = forward ? e.b : e.a;
    out.push_back({lo.x + 0.0, lo.y + 0.0, lo.z + 0.0, hi.x + 0.0, hi.y + 0.0, hi.z + 0.0});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The chain through the points in order.
inline std::vector<edge> chain_of(const std::vector<point3>& p) {
  std::vector<edge> chain;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) chain.push_back({p[i], p[i + 1]});
  return chain;
}

// One polyline as the sink received it.
struct RecordedPolyline {
  std::string layer;
  double width = 0;
  point3 first;
  std::vector<point3> vertices;
  bool ended = false;
};

// Records what the drawing asks of the host; can fail a chosen call.
class RecordingSink : public contour_sink {
 public:
  std::vector<std::string> events;  // "layer NAME COLOUR", "erase NAME", "polyline", ...
  std::vector<RecordedPolyline> polylines;
  // Fail the n-th call (0 = the first) of a kind with the status given.
  std::string fail_kind;  // "POLYLINE", "VERTEX", "SEQEND", "LAYER"
  int failat = -1;
  make_status fail_status = make_status::no_list;

  make_status make_polyline_header(const std::string& layer, const point3& first,
                                double width) override {
    if (failing("POLYLINE")) return fail_status;
    events.push_back("polyline " + layer);
    polylines.push_back({layer, width, first, {}, false});
    return make_status::made;
  }
  make_status make(const entity_list& list) override {
    const std::string kind = std::get<std::string>(list.at(0).value);
    if (failing(kind)) return fail_status;
    if (kind == "LAYER") {
      std::string name;
      int colour = 0;
      for (const dxfgroup& g : list) {
        if (g.code == 2) name = std::get<std::string>(g.value);
        if (g.code == 62) colour = std::get<int>(g.value);
      }
      events.push_back("layer " + name + " " + std::to_string(colour));
    } else if (kind == "VERTEX") {
      polylines.back().vertices.push_back(std::get<point3>(list.at(1).value));
    } else if (kind == "SEQEND") {
      polylines.back().ended = true;
    }
    return make_status::made;
  }
  void eraselayer(const std::string& layer) override { events.push_back("erase " + layer); }
  void zoomextents() override { events.push_back("zoom"); }

 private:
  bool failing(const std::string& kind) {
    if (kind != fail_kind) return false;
    return counts_[kind]++ == failat;
  }
  std::map<std::string, int> counts_;
};

}  // namespace terrain::test
