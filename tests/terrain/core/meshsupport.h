// Test support for the mesh, TIN display and volumes: a recording entity
// sink, a readable rendering of entity lists, TIN fixtures and random TINs.
#pragma once

#include <charconv>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "entity_sink.h"
#include "fakehost.h"
#include "records.h"
#include "triangulate.h"
#include "triangle_file.h"

namespace terrain::test {

// Keeps every list offered, in order; the make at index failat answers
// fail_with (that list is kept too).
class RecordingSink : public entity_sink {
 public:
  std::vector<entity_list> lists;
  std::vector<std::string> erased;
  int zooms = 0;
  std::size_t failat = std::numeric_limits<std::size_t>::max();
  make_status fail_with = make_status::no_list;

  make_status make(const entity_list& list) override {
    const std::size_t k = lists.size();
    lists.push_back(list);
    return k == failat ? fail_with : make_status::made;
  }
  void eraselayer(const std::string& layer) override { erased.push_back(layer); }
  void zoomextents() override { ++zooms; }
};

inline std::string shortest(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// "POLYLINE 8=ZT_Mesh 10=0,0,5 66=1 70=8": the type, then code=value.
inline std::string render(const entity_list& list) {
  std::string out;
  for (const dxfgroup& g : list) {
    if (g.code == 0) {
      out += std::get<std::string>(g.value);
      continue;
    }
    out += " " + std::to_string(g.code) + "=";
    if (const auto* s = std::get_if<std::string>(&g.value)) out += *s;
    if (const auto* i = std::get_if<int>(&g.value)) out += std::to_string(*i);
    if (const auto* r = std::get_if<double>(&g.value)) out += shortest(*r);
    if (const auto* p = std::get_if<point3>(&g.value))
      out += shortest(p->x) + "," + shortest(p->y) + "," + shortest(p->z);
  }
  return out;
}

inline std::vector<std::string> render(const std::vector<entity_list>& lists) {
  std::vector<std::string> out;
  for (const entity_list& l : lists) out.push_back(render(l));
  return out;
}

inline std::string entitytype(const entity_list& list) {
  return std::get<std::string>(list.front().value);
}

inline std::string fixture(const std::string& name) {
  return std::string(TERRAIN_MESH_FIXTURES) + "/" + name;
}

inline std::vector<triangle> fixture_tin(const std::string& name) {
  std::vector<triangle> t;
  read_triangle_file(fixture(name), t);
  return t;
}

inline std::vector<triangle> moved(std::vector<triangle> tin, double dx, double dy) {
  for (triangle& t : tin)
    for (point3& v : t.v) {
      v.x += dx;
      v.y += dy;
    }
  return tin;
}

// Every list with its points moved back by (dx, dy) and rounded to 1e-6, so
// a run at survey coordinates can be compared with one at the origin.
inline std::vector<std::string> rendered_at(std::vector<entity_list> lists, double dx, double dy) {
  auto round6 = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
  for (entity_list& l : lists)
    for (dxfgroup& g : l)
      if (auto* p = std::get_if<point3>(&g.value))
        *p = {round6(p->x - dx), round6(p->y - dy), round6(p->z)};
  return render(lists);
}

// A Delaunay TIN of distinct random integer points in [0, size]², with
// elevations from the surface function; clockwise triangles as the
// triangulation writes them.
template <class Surface>
std::vector<triangle> random_tin(unsigned seed, int points, int size, Surface z) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(0, size);
  std::vector<point3> ps;
  std::vector<bool> used(std::size_t(size + 1) * std::size_t(size + 1), false);
  while (int(ps.size()) < points) {
    const int x = coord(rng), y = coord(rng);
    const std::size_t k = std::size_t(x) * std::size_t(size + 1) + std::size_t(y);
    if (used[k]) continue;
    used[k] = true;
    ps.push_back({double(x), double(y), z(double(x), double(y), rng)});
  }
  const point3 low{0, 0, 0}, high{double(size), double(size), 0};
  triangle_builder builder(super_triangle(low, high, 8000), circle_rule::strictinside, false, low,
                          high, ps.size());
  for (const point3& p : ps) builder.insert(p);
  return builder.triangles();
}

}  // namespace terrain::test
