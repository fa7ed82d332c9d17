#include "faults.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "boundary.h"
#include "status.h"
#include "number_file.h"
#include "predicates.h"
#include "project_paths.h"
#include "triangle_file.h"
#include "triangulate.h"

namespace terrain {

namespace {

// A plan extent: the triangles a step looks at are those that reach into it.
struct plan_extent {
  double xlo, ylo, xhi, yhi;
};

// The nearest vertex in plan of the triangles visited (in list order, the
// earlier on equal distance), when at most 0.1 away.
template <class Store>
void snap_in(const Store& store, point3& p) {
  const point3* nearest = nullptr;
  double best = 0;
  // Vertices within 0.1 lie in this extent (with room for rounding).
  const double r = 0.1 * (1 + 1e-9) + 1e-9 * (std::fabs(p.x) + std::fabs(p.y));
  store.visit(plan_extent{p.x - r, p.y - r, p.x + r, p.y + r}, [&](const triangle& t) {
    for (const point3& v : t.v) {
      const double d = std::sqrt((p.x - v.x) * (p.x - v.x) + (p.y - v.y) * (p.y - v.y));
      if (!nearest || d < best) {
        nearest = &v;
        best = d;
      }
    }
  });
  if (nearest && best <= 0.1) p = *nearest;
}

// The end takes the elevation of the first vertex with exactly its x and y.
template <class Store>
bool onto_vertex(const Store& store, point3& p) {
  bool found = false;
  store.visit(plan_extent{p.x, p.y, p.x, p.y}, [&](const triangle& t) {
    for (const point3& v : t.v) {
      if (!found && same_plan(v, p)) {
        p.z = v.z;
        found = true;
      }
    }
  });
  return found;
}

bool has_edge(const triangle& t, const point3& a, const point3& b) {
  for (int k = 0; k < 3; ++k) {
    const point3& u = t.v[k];
    const point3& w = t.v[(k + 1) % 3];
    if ((same_plan(u, a) && same_plan(w, b)) || (same_plan(u, b) && same_plan(w, a))) return true;
  }
  return false;
}

bool any_has_edge(const std::vector<triangle>& list, const point3& a, const point3& b) {
  return std::any_of(list.begin(), list.end(),
                     [&](const triangle& t) { return has_edge(t, a, b); });
}

template <class Store>
bool store_has_edge(const Store& store, const point3& a, const point3& b) {
  bool found = false;
  store.visit(plan_extent{a.x, a.y, a.x, a.y}, [&](const triangle& t) { found = found || has_edge(t, a, b); });
  return found;
}

// The list itself, scanned from the start at every step.
class list_store {
 public:
  explicit list_store(std::vector<triangle>& list) : list_(list) {}
  bool empty() const { return list_.empty(); }
  template <class F>
  void visit(const plan_extent&, F f) const {
    for (const triangle& t : list_) f(t);
  }
  // Takes out, in list order, the triangles taken() accepts (all of them
  // reach the segment a-b).
  template <class P>
  std::vector<triangle> take_out(const point3&, const point3&, P taken) {
    std::vector<triangle> out;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
      const triangle t = list_[i];
      if (taken(t)) {
        out.push_back(t);
      } else {
        list_[keep++] = t;
      }
    }
    list_.resize(keep);
    return out;
  }
  void append(const std::vector<triangle>& more) { list_.insert(list_.end(), more.begin(), more.end()); }

 private:
  std::vector<triangle>& list_;
};

}  // namespace

void snaptovertex(const std::vector<triangle>& list, point3& p) {
  struct {
    const std::vector<triangle>& list;
    void visit(const plan_extent&, const std::function<void(const triangle&)>& f) const {
      for (const triangle& t : list) f(t);
    }
  } const all{list};
  snap_in(all, p);
}

// ---- triangle_grid -----------------------------------------------------------------

namespace {

plan_box box_of(const triangle& t) {
  return {std::min({t.v[0].x, t.v[1].x, t.v[2].x}), std::min({t.v[0].y, t.v[1].y, t.v[2].y}),
          std::max({t.v[0].x, t.v[1].x, t.v[2].x}), std::max({t.v[0].y, t.v[1].y, t.v[2].y})};
}

// A box for the index: a triangle with a NaN coordinate has none, and every
// query lists it.
plan_box index_box(const triangle& t) {
  for (const point3& v : t.v)
    if (std::isnan(v.x) || std::isnan(v.y)) return plan_box::none();
  return box_of(t);
}

}  // namespace

triangle_grid::triangle_grid(const std::vector<triangle>& list,
                             const std::function<bool()>& userbreak)
    : tris_(list), count_(list.size()) {
  index_.build(list.size(), [&](std::size_t i) {
    if (userbreak && userbreak()) throw break_taken{};
    return index_box(list[i]);
  });
}

void triangle_grid::append(const std::vector<triangle>& more) {
  for (const triangle& t : more) {
    tris_.push_back(t);
    index_.append(index_box(t));
    ++count_;
  }
}

std::vector<std::uint32_t> triangle_grid::near(double xl, double yl, double xh, double yh) const {
  std::vector<std::uint32_t> ids;
  index_.query(plan_box{xl, yl, xh, yh}, ids);
  return ids;
}

std::vector<std::uint32_t> triangle_grid::along(const point3& a, const point3& b) const {
  // A triangle that meets the segment has the meeting point in its extent,
  // so it is listed in a cell along the segment.
  std::vector<std::uint32_t> ids;
  index_.query(plan_segment{a.x, a.y, b.x, b.y}, ids);
  return ids;
}

void triangle_grid::remove(std::uint32_t id) {
  index_.remove(id);
  --count_;
}

std::vector<triangle> triangle_grid::triangles() const {
  std::vector<triangle> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < tris_.size(); ++i) {
    if (!index_.removed(std::uint32_t(i))) out.push_back(tris_[i]);
  }
  return out;
}

namespace {

// The grid as a store: a step looks only at the triangles whose cells its
// extent reaches, in list order, so it finds what the plain scan finds.
class grid_store {
 public:
  explicit grid_store(triangle_grid& grid) : grid_(grid) {}
  bool empty() const { return grid_.count() == 0; }
  template <class F>
  void visit(const plan_extent& e, F f) const {
    for (std::uint32_t id : grid_.near(e.xlo, e.ylo, e.xhi, e.yhi)) f(grid_.at(id));
  }
  template <class P>
  std::vector<triangle> take_out(const point3& a, const point3& b, P taken) {
    std::vector<triangle> out;
    for (std::uint32_t id : grid_.along(a, b)) {
      if (taken(grid_.at(id))) {
        out.push_back(grid_.at(id));
        grid_.remove(id);
      }
    }
    return out;
  }
  void append(const std::vector<triangle>& more) { grid_.append(more); }

 private:
  triangle_grid& grid_;
};

}  // namespace

std::vector<triangle> retriangulatepatch(const std::vector<point3>& points, const point3& lowest,
                                         const point3& highest, circle_rule rule) {
  triangle_builder builder(super_triangle(lowest, highest, 800), rule, false, lowest, highest,
                          points.size());
  for (const point3& p : points) builder.insert(p);
  return builder.triangles();
}

namespace {

bool has_edge_tol(const triangle& t, const point3& a, const point3& b) {
  for (int k = 0; k < 3; ++k) {
    const point3& u = t.v[k];
    const point3& w = t.v[(k + 1) % 3];
    if ((compare2dtol(u, a) == 0 && compare2dtol(w, b) == 0) ||
        (compare2dtol(u, b) == 0 && compare2dtol(w, a) == 0)) {
      return true;
    }
  }
  return false;
}

bool before_3d(const point3& a, const point3& b) { return compare3d(a, b) < 0; }

// The new triangles replace the removed ones exactly: all clockwise, and the
// same boundary as a chain of directed edges (so, all turning the same way,
// they cover the removed region once and nothing else); no removed vertex is
// lost, and no fault held before is taken out.
bool patch_fits(const std::vector<triangle>& removed, const std::vector<triangle>& made,
               const held_faults& held) {
  for (const triangle& t : made) {
    if (orient2d(t.v[0], t.v[1], t.v[2]) >= 0) return false;
  }
  struct directed_edge {
    point3 a, b;
    int weight;
  };
  std::vector<directed_edge> chain;
  auto add = [&](const std::vector<triangle>& list, int weight) {
    for (const triangle& t : list) {
      for (int k = 0; k < 3; ++k) {
        const point3& a = t.v[k];
        const point3& b = t.v[(k + 1) % 3];
        if (before_3d(a, b)) {
          chain.push_back({a, b, weight});
        } else {
          chain.push_back({b, a, -weight});
        }
      }
    }
  };
  add(removed, 1);
  add(made, -1);
  std::sort(chain.begin(), chain.end(), [](const directed_edge& l, const directed_edge& r) {
    const int c = compare3d(l.a, r.a);
    return c != 0 ? c < 0 : before_3d(l.b, r.b);
  });
  for (std::size_t i = 0; i < chain.size();) {
    int sum = 0;
    std::size_t j = i;
    for (; j < chain.size() && same_point(chain[j].a, chain[i].a) && same_point(chain[j].b, chain[i].b);
         ++j) {
      sum += chain[j].weight;
    }
    if (sum != 0) return false;
    i = j;
  }

  std::vector<point3> kept;
  for (const triangle& t : made) kept.insert(kept.end(), t.v, t.v + 3);
  std::sort(kept.begin(), kept.end(), before_3d);
  for (const triangle& t : removed) {
    for (const point3& v : t.v) {
      if (!std::binary_search(kept.begin(), kept.end(), v, before_3d)) return false;
    }
  }

  for (const edge& f : held) {
    if (any_has_edge(removed, f.a, f.b) && !any_has_edge(made, f.a, f.b)) return false;
  }
  return true;
}

// The fault forced into the removed triangles by flipping, for regions the
// outline patch cannot fill: a long fault whose edge the patch's super
// triangle takes away, a vertex whose every triangle the fault crosses, a
// region that touches itself. Every edge the fault crosses is flipped as soon
// as its quadrilateral is convex, until none crosses (Sloan); then edges are
// flipped while a triangle beside them has the point across strictly inside
// its circle, never the fault's edge or a fault held before. Flips keep the
// region and its vertices; all tests exact.
class fault_patch {
 public:
  fault_patch(const std::vector<triangle>& removed, const point3& p1, const point3& p2,
             const held_faults& held)
      : p1_(p1), p2_(p2), held_(held), tris_(removed) {
    for (std::size_t i = 0; i < tris_.size(); ++i) index(i);
  }

  // False when a vertex lies on the fault between its ends, or the flips do
  // not end.
  bool insert() {
    for (const triangle& t : tris_) {
      for (const point3& v : t.v) {
        if (!same_plan(v, p1_) && !same_plan(v, p2_) && segments_meet(v, v, p1_, p2_)) return false;
      }
    }
    std::deque<std::pair<point3, point3>> crossing;
    for (const auto& [e, i] : at_) {
      if (compare3d(e.first, e.second) < 0 && segments_cross(e.first, e.second, p1_, p2_)) {
        crossing.push_back(e);
      }
    }
    std::size_t budget = 1000 + 64 * crossing.size() * crossing.size();
    while (!crossing.empty()) {
      if (budget-- == 0) return false;
      const auto [u, w] = crossing.front();
      crossing.pop_front();
      const auto near = at_.find({u, w});
      const auto far = at_.find({w, u});
      if (near == at_.end() || far == at_.end()) return false;
      const point3 v = third(tris_[near->second], u, w), x = third(tris_[far->second], w, u);
      if (!segments_cross(u, w, v, x)) {  // not convex: later
        crossing.push_back({u, w});
        continue;
      }
      flip_edge(near->second, far->second, u, w, v, x);
      if (segments_cross(v, x, p1_, p2_)) crossing.push_back({v, x});
    }
    // Delaunay again, the faults kept.
    std::vector<std::pair<point3, point3>> queue;
    for (const auto& entry : at_) queue.push_back(entry.first);
    while (!queue.empty()) {
      const auto [u, w] = queue.back();
      queue.pop_back();
      if (fixed(u, w)) continue;
      const auto near = at_.find({u, w});
      const auto far = at_.find({w, u});
      if (near == at_.end() || far == at_.end()) continue;  // the region's boundary
      const point3 v = third(tris_[near->second], u, w), x = third(tris_[far->second], w, u);
      if (in_circle(u, w, v, x) <= 0 || !segments_cross(u, w, v, x)) continue;
      flip_edge(near->second, far->second, u, w, v, x);
      queue.insert(queue.end(), {{u, x}, {x, w}, {w, v}, {v, u}});
    }
    return true;
  }

  const std::vector<triangle>& triangles() const { return tris_; }

 private:
  struct pair_before {
    bool operator()(const std::pair<point3, point3>& l, const std::pair<point3, point3>& r) const {
      const int c = compare3d(l.first, r.first);
      return c != 0 ? c < 0 : compare3d(l.second, r.second) < 0;
    }
  };

  bool fixed(const point3& u, const point3& w) const {
    auto is = [&](const point3& a, const point3& b) {
      return (same_plan(u, a) && same_plan(w, b)) || (same_plan(u, b) && same_plan(w, a));
    };
    if (is(p1_, p2_)) return true;
    return std::any_of(held_.begin(), held_.end(), [&](const edge& f) { return is(f.a, f.b); });
  }
  static point3 third(const triangle& t, const point3& a, const point3& b) {
    for (const point3& v : t.v) {
      if (!same_point(v, a) && !same_point(v, b)) return v;
    }
    return t.v[0];
  }
  void index(std::size_t i) {
    const triangle& t = tris_[i];
    for (int k = 0; k < 3; ++k) at_[{t.v[k], t.v[(k + 1) % 3]}] = i;
  }
  void unindex(std::size_t i) {
    const triangle& t = tris_[i];
    for (int k = 0; k < 3; ++k) at_.erase({t.v[k], t.v[(k + 1) % 3]});
  }
  // Triangles (u, w, v) and (w, u, x), clockwise, become (v, u, x) and
  // (v, x, w), clockwise as well when the quadrilateral is convex.
  void flip_edge(std::size_t i, std::size_t j, const point3& u, const point3& w, const point3& v,
                const point3& x) {
    unindex(i);
    unindex(j);
    tris_[i] = triangle{{v, u, x}};
    tris_[j] = triangle{{v, x, w}};
    index(i);
    index(j);
  }

  point3 p1_, p2_;
  const held_faults& held_;
  std::vector<triangle> tris_;
  std::map<std::pair<point3, point3>, std::size_t, pair_before> at_;  // directed edge -> triangle
};

std::string missing_message(const point3& p1, const point3& p2) {
  return "Fault line (" + format_lf(p1.x) + "," + format_lf(p1.y) + "," + format_lf(p1.z) + ")-(" +
         format_lf(p2.x) + "," + format_lf(p2.y) + "," + format_lf(p2.z) +
         ") missing for triangulation.\nApplying Fault Lines...";
}

}  // namespace

namespace {

// The TIN vertices that the fault p1-p2 runs through between its ends (on
// its line to within rounding of its length and coordinates), in order from
// p1, each once.
template <class Store>
std::vector<point3> vertices_along(const Store& store, const point3& p1, const point3& p2) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double len2 = dx * dx + dy * dy;
  std::vector<std::pair<double, point3>> found;
  if (!(len2 > 0)) return {};
  const double len = std::sqrt(len2);
  const double size = std::max({std::fabs(p1.x), std::fabs(p1.y), std::fabs(p2.x), std::fabs(p2.y)});
  const double off = 1e-9 * std::max(1.0, len) + 16 * DBL_EPSILON * size;
  store.visit(plan_extent{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x),
                     std::max(p1.y, p2.y)},
              [&](const triangle& t) {
                for (const point3& v : t.v) {
                  if (compare2dtol(v, p1) == 0 || compare2dtol(v, p2) == 0) continue;
                  const double along = ((v.x - p1.x) * dx + (v.y - p1.y) * dy) / len2;
                  if (!(along > 0 && along < 1)) continue;
                  const double across = (dx * (v.y - p1.y) - dy * (v.x - p1.x)) / len;
                  if (orient2d(p1, p2, v) != 0 && !(std::fabs(across) <= off)) continue;
                  found.push_back({along, v});
                }
              });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && compare3d(a.second, b.second) < 0);
  });
  std::vector<point3> out;
  for (const auto& f : found) {
    if (out.empty() || !same_plan(out.back(), f.second)) out.push_back(f.second);
  }
  return out;
}

template <class Store>
status insert_piece(terrain_host& host, Store& list, const point3& p1, const point3& p2, circle_rule rule,
                held_faults& held);

// A fault through TIN vertices between its ends (a breakline through
// collinear shots) is held piece by piece, from vertex to vertex; a fault
// whose whole length TIN edges already hold changes nothing.
template <class Store>
status insert_fault_in(terrain_host& host, Store& list, edge fault, circle_rule rule, held_faults& held) {
  if (list.empty()) return status::none;
  point3 p1 = fault.a, p2 = fault.b;
  snap_in(list, p1);
  snap_in(list, p2);
  if (!onto_vertex(list, p1) || !onto_vertex(list, p2)) return status::none;
  std::vector<point3> stops = vertices_along(list, p1, p2);
  if (stops.empty()) return insert_piece(host, list, p1, p2, rule, held);
  stops.insert(stops.begin(), p1);
  stops.push_back(p2);
  status result = status::none;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const status rc = insert_piece(host, list, stops[i], stops[i + 1], rule, held);
    if (rc == status::cancel) return status::cancel;
    if (rc != status::none) result = rc;
  }
  return result;
}

// One fault with no TIN vertex between its ends, which are TIN vertices.
template <class Store>
status insert_piece(terrain_host& host, Store& list, const point3& p1, const point3& p2, circle_rule rule,
                held_faults& held) {

  // A triangle edge crosses the fault when the two segments meet in plan,
  // except at the fault's own ends.
  const double fxlo = std::min(p1.x, p2.x), fxhi = std::max(p1.x, p2.x);
  const double fylo = std::min(p1.y, p2.y), fyhi = std::max(p1.y, p2.y);
  auto crosses = [&](const point3& a, const point3& b) {
    if (std::max(a.x, b.x) < fxlo || std::min(a.x, b.x) > fxhi || std::max(a.y, b.y) < fylo ||
        std::min(a.y, b.y) > fyhi) {
      return false;  // clear of the fault's extent
    }
    if (compare2dtol(a, p1) == 0 || compare2dtol(a, p2) == 0 || compare2dtol(b, p1) == 0 ||
        compare2dtol(b, p2) == 0) {
      return false;
    }
    return segments_meet(a, b, p1, p2);
  };
  const std::vector<triangle> removed = list.take_out(p1, p2, [&](const triangle& t) {
        return crosses(t.v[0], t.v[1]) || crosses(t.v[1], t.v[2]) || crosses(t.v[2], t.v[0]);
      });
  edge_buffer boundary;  // of the removed triangles
  for (const triangle& t : removed) {
    boundary.toggle(t.v[0], t.v[1]);
    boundary.toggle(t.v[1], t.v[2]);
    boundary.toggle(t.v[2], t.v[0]);
  }
  std::vector<edge> region = boundary.edges();
  auto restore = [&] { list.append(removed); };
  if (region.size() < 4) {
    restore();
    if (store_has_edge(list, p1, p2)) held.push_back({p1, p2});
    return status::none;
  }

  // Walk the region's boundary from P2 back to P1, once around each side of
  // the fault: with the fault itself each walk outlines one side.
  std::vector<edge> outlines[2];
  bool closed = true;
  for (std::vector<edge>& outline : outlines) {
    toggleedge(p1, p2, outline);
    while (closed && !outline.empty() && compare2dtol(outline.back().b, p1) != 0 &&
           !region.empty()) {
      if (host.userbreak()) return status::cancel;
      const point3 end = outline.back().b;
      std::size_t i = 0;
      bool reversed = false;
      for (; i < region.size(); ++i) {
        if (compare2dtol(region[i].a, end) == 0) break;
        if (compare2dtol(region[i].b, end) == 0) {
          reversed = true;
          break;
        }
      }
      if (i == region.size()) {
        closed = false;  // the region's boundary leads nowhere from here
        break;
      }
      const edge e = region[i];
      region.erase(region.begin() + static_cast<std::ptrdiff_t>(i));
      if (reversed) {
        toggleedge(e.b, e.a, outline);
      } else {
        toggleedge(e.a, e.b, outline);
      }
    }
    closed = closed && !outline.empty();
  }

  // Each side triangulated anew from its outline points.
  std::vector<triangle> made;
  bool complete = closed;
  for (const std::vector<edge>& outline : outlines) {
    if (!complete) break;
    std::vector<point3> points;
    point3 lowest = outline[0].b, highest = outline[0].b;
    for (const edge& e : outline) {
      points.push_back(e.b);
      lowest = {std::min(lowest.x, e.b.x), std::min(lowest.y, e.b.y), std::min(lowest.z, e.b.z)};
      highest = {std::max(highest.x, e.b.x), std::max(highest.y, e.b.y), std::max(highest.z, e.b.z)};
    }
    // Keep the patch triangles inside the outline; the parity is decided
    // exactly, so a thin triangle along the fault is not lost.
    for (const triangle& t : retriangulatepatch(points, lowest, highest, rule)) {
      if (inside_segments(t, outline.data(), outline.size())) made.push_back(t);
    }
    complete = std::any_of(made.begin(), made.end(),
                           [&](const triangle& t) { return has_edge_tol(t, p1, p2); });
  }
  if (!complete || !patch_fits(removed, made, held)) {
    // The outline patch does not fit (a long fault whose edge the patch's
    // super triangle takes, a vertex all of whose triangles the fault
    // crosses, a region touching itself): force the fault in by flips.
    fault_patch patch(removed, p1, p2, held);
    const bool forced = patch.insert();
    made = patch.triangles();
    const bool is_edge = std::any_of(made.begin(), made.end(),
                                   [&](const triangle& t) { return has_edge_tol(t, p1, p2); });
    if (!forced || !is_edge || !patch_fits(removed, made, held)) {
      restore();
      host.print(missing_message(p1, p2));
      return status::ok;
    }
  }
  list.append(made);
  held.push_back({p1, p2});
  return status::ok;
}

}  // namespace

status insertfault(terrain_host& host, std::vector<triangle>& list, edge fault, int ordinal,
                circle_rule rule, held_faults& held) {
  // A region whose outline cannot be closed is forced by flips, or reported
  // missing; the ordinal is no longer a result.
  static_cast<void>(ordinal);
  list_store store(list);
  return insert_fault_in(host, store, fault, rule, held);
}

status insertfault(terrain_host& host, triangle_grid& grid, edge fault, int ordinal, circle_rule rule,
                held_faults& held) {
  static_cast<void>(ordinal);
  grid_store store(grid);
  return insert_fault_in(host, store, fault, rule, held);
}

status applyfaults(terrain_host& host, const terrain_variant& variant, const fault_settings& settings,
                const std::string& faulted_file, const std::string& named_as) {
  {
    number_reader probe;
    if (!probe.open(settings.raw_file)) {
      host.alert("Error opening triangle file.\n");
      return status::error;
    }
  }
  std::vector<edge> boundary;
  if (settings.use_boundary && !read_boundary(settings.boundary_file, boundary)) {
    host.alert("Error opening boundary file.\n");
    return status::error;
  }
  std::vector<triangle> list;
  std::string fault;
  switch (read_triangle_file(settings.raw_file, list, &fault, [&] { return host.userbreak(); })) {
    case tin_read::read:
      break;
    case tin_read::cannot_open:
      host.alert("Error opening triangle file.\n");
      return status::error;
    case tin_read::bad_record:
      host.alert(fault + "\n");
      return status::error;
    case tin_read::userbreak:
      return status::cancel;
  }
  number_reader faults;
  if (!faults.open(settings.faultfile)) {
    host.alert("Error opening fault line file.\n");
    return status::error;
  }
  text_writer out;
  if (!out.open(faulted_file.empty() ? derived_path(settings.raw_file, ".ftin") : faulted_file)) {
    host.alert("Error opening output file.\n");
    return status::error;
  }
  // A break leaves the faulted file empty.
  const auto cancelled = [&] {
    give_up_emptied(out);
    return status::cancel;
  };

  std::optional<triangle_grid> filed;
  try {
    filed.emplace(list, [&] { return host.userbreak(); });
  } catch (const break_taken&) {
    return cancelled();
  }
  triangle_grid& grid = *filed;
  list.clear();
  held_faults held;
  int ordinal = 0;
  for (;;) {
    edge f;
    number_read_status s;
    if (settings.dimension == 2) {
      double v[4];
      s = faults.read(v, 4);
      f = {{v[0], v[1], 0}, {v[2], v[3], 0}};
    } else {
      s = faults.read_edge(f);
    }
    if (s != number_read_status::complete) break;
    if (host.userbreak()) return cancelled();
    ++ordinal;
    const bool along_boundary = std::any_of(boundary.begin(), boundary.end(), [&](const edge& b) {
      return (compare2dtol(f.a, b.a) == 0 && compare2dtol(f.b, b.b) == 0) ||
             (compare2dtol(f.a, b.b) == 0 && compare2dtol(f.b, b.a) == 0);
    });
    if (along_boundary) continue;
    if (insertfault(host, grid, f, ordinal, variant.circumcircle_rule, held) == status::cancel)
      return cancelled();
  }
  host.print("Done\n");
  for (const triangle& t : grid.triangles()) {
    if (host.userbreak()) return cancelled();
    out.tri(t);
  }
  if (!out.close()) {
    host.alert(write_failed_alert("triangle file", out.failure(named_as)));
    return status::error;
  }
  return status::ok;
}

}  // namespace terrain
