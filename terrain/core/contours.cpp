#include "contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "triangle_file.h"
#include "triangulate.h"

namespace terrain {

namespace {

// Width of the bands of plan x that the indexes list points by. Twice the
// matching tolerance (0.00001) either side of a point stays within the
// neighbouring bands.
constexpr double bandwidth = 0.0001;
constexpr double band_reach = 0.00002;

std::int64_t band_of(double x) {
  const double k = std::floor(x / bandwidth);
  if (!(k > -9.0e18)) return std::isnan(k) ? 0 : INT64_MIN / 2;
  if (!(k < 9.0e18)) return INT64_MAX / 2;
  return static_cast<std::int64_t>(k);
}

bool matches(const point3& a, const point3& b) { return compare2dtol(a, b) == 0; }

}  // namespace

// ---- loading ----------------------------------------------------------------

tin_load load_contour_tin(terrain_host& host, const std::string& path, contour_tin& tin) {
  tin = contour_tin{};
  triangle_reader in;
  if (!in.open(path)) return tin_load::cannot_open;
  triangle t;
  while (in.next(t)) {
    if (host.userbreak()) return tin_load::userbreak;
    if (tin.triangles.empty()) tin.zmin = tin.zmax = t.v[0].z;
    for (const point3& v : t.v) {
      tin.zmin = std::min(tin.zmin, v.z);
      tin.zmax = std::max(tin.zmax, v.z);
    }
    tin.triangles.push_back(t);
  }
  if (in.failed()) {
    host.alert(in.fault() + "\n");
    tin = contour_tin{};
    return tin_load::bad_record;
  }
  tin.hull = hull_edges(tin.triangles);
  return tin_load::loaded;
}

namespace {

// Open addressing with linear probing over the unmatched edges; a matched
// edge is taken out by moving the later entries of its run back, so no
// marker of a removed entry is left behind.
class open_edges {
 public:
  open_edges() : slots_(1024) {}

  void toggle(const point3& a, const point3& b) {
    const bool forward = compare3d(a, b) <= 0;
    const edge key = forward ? edge{a, b} : edge{b, a};
    std::size_t i = hash(key) & mask();
    while (slots_[i].used) {
      if (same_point(slots_[i].e.a, key.a) && same_point(slots_[i].e.b, key.b)) {
        erase(i);
        return;
      }
      i = (i + 1) & mask();
    }
    slots_[i] = {key, true};
    if (++count_ * 2 > slots_.size()) grow();
  }

  std::vector<edge> edges() const {
    std::vector<edge> out;
    out.reserve(count_);
    for (const edge_slot& s : slots_)
      if (s.used) out.push_back(s.e);
    return out;
  }

 private:
  struct edge_slot {
    edge e;
    bool used = false;
  };
  std::size_t mask() const { return slots_.size() - 1; }

  static std::uint64_t bits(double v) {
    // -0 and 0 are the same coordinate: hashed alike.
    std::uint64_t u;
    v += 0.0;
    std::memcpy(&u, &v, sizeof u);
    return u;
  }
  static std::size_t hash(const edge& e) {
    std::uint64_t h = 0x9e3779b97f4a7c15u;
    for (double v : {e.a.x, e.a.y, e.a.z, e.b.x, e.b.y, e.b.z}) {
      h ^= bits(v);
      h *= 0xff51afd7ed558ccdu;
      h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
  }

  void erase(std::size_t i) {
    std::size_t j = i;
    for (;;) {
      j = (j + 1) & mask();
      if (!slots_[j].used) break;
      const std::size_t home = hash(slots_[j].e) & mask();
      // The entry at j may move back to i when its home does not lie
      // cyclically in (i, j].
      const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!between) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i].used = false;
    --count_;
  }

  void grow() {
    std::vector<edge_slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const edge_slot& s : old) {
      if (!s.used) continue;
      std::size_t i = hash(s.e) & mask();
      while (slots_[i].used) i = (i + 1) & mask();
      slots_[i] = s;
    }
  }

  std::vector<edge_slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace

std::vector<edge> hull_edges(const std::vector<triangle>& triangles) {
  open_edges open;
  for (const triangle& t : triangles) {
    open.toggle(t.v[0], t.v[1]);
    open.toggle(t.v[1], t.v[2]);
    open.toggle(t.v[2], t.v[0]);
  }
  return open.edges();
}

// ---- slicing ------------------------------------------------------------------

namespace {

// Slope of the edge a-b in z over one plan coordinate, and the coordinate at
// elevation d on the line through the anchor q with that slope.
double crossing_of(double za, double zb, double ca, double cb, double zq, double cq, double d) {
  const double s = (zb - za) / (cb - ca);
  return (d - (zq - cq * s)) / s;
}

// The point of the edge a-b at elevation d, or false when d is outside the
// edge's elevations. A vertex exactly at d is taken itself, `first` tested
// before `second`; otherwise x and y are interpolated each on its own, x on
// anchor qx and y on anchor qy, a coordinate that does not change along the
// edge being taken as it is.
bool edge_crossing(const point3& a, const point3& b, const point3& first, const point3& second,
                  const point3& qx, const point3& qy, double d, point3& out) {
  if (d < std::min(a.z, b.z) || d > std::max(a.z, b.z)) return false;
  if (first.z == d) {
    out = first;
    return true;
  }
  if (second.z == d) {
    out = second;
    return true;
  }
  out.z = d;
  if (a.x == b.x) {
    out.x = a.x;
    out.y = crossing_of(a.z, b.z, a.y, b.y, qy.z, qy.y, d);
  } else if (a.y == b.y) {
    out.y = a.y;
    out.x = crossing_of(a.z, b.z, a.x, b.x, qx.z, qx.x, d);
  } else {
    out.x = crossing_of(a.z, b.z, a.x, b.x, qx.z, qx.x, d);
    out.y = crossing_of(a.z, b.z, a.y, b.y, qy.z, qy.y, d);
  }
  return true;
}

// A triangle with a vertex at elevation d: a vertex at d counts as above it,
// so that the segment is the one an elevation an infinitesimal amount lower
// would give, closing round flat ground at d. The segment joins the
// crossings of the two edges whose ends lie on either side (a crossing at a
// vertex being that vertex); edges, anchors and order are the other
// triangles'. None when every vertex is on one side, or when both crossings
// meet at the vertex.
void slice_through_vertex(const triangle& t, double d, std::vector<contourseg>& segs) {
  const point3& p1 = t.v[0];
  const point3& p2 = t.v[1];
  const point3& p3 = t.v[2];
  const bool up1 = p1.z >= d, up2 = p2.z >= d, up3 = p3.z >= d;
  if (up1 == up2 && up2 == up3) return;
  point3 pts[2];
  int n = 0;
  if (up1 != up2 && edge_crossing(p1, p2, p1, p2, p1, p1, d, pts[n])) ++n;
  if (up2 != up3 && edge_crossing(p2, p3, p2, p3, p2.y == p3.y ? p3 : p2, p2, d, pts[n])) ++n;
  if (n < 2 && up3 != up1 && edge_crossing(p3, p1, p1, p3, p3, p3, d, pts[n])) ++n;
  if (n == 2 && !same_point(pts[0], pts[1])) segs.push_back({pts[0], pts[1], seg_free});
}

}  // namespace

bool slicetriangles(const std::vector<triangle>& triangles, double d,
                    std::vector<contourseg>& segs) {
  segs.clear();
  bool through_vertex = false;
  for (const triangle& t : triangles) {
    const point3& p1 = t.v[0];
    const point3& p2 = t.v[1];
    const point3& p3 = t.v[2];
    const double tmin = std::min(std::min(p1.z, p2.z), p3.z);
    const double tmax = std::max(std::max(p1.z, p2.z), p3.z);
    if (d < tmin || d > tmax) continue;
    if (p1.z == d || p2.z == d || p3.z == d) {
      through_vertex = true;
      slice_through_vertex(t, d, segs);
      continue;
    }
    if (tmin == tmax) continue;
    point3 pts[3];
    int n = 0;
    // Edge 1-2: p1 then p2 tested, anchor p1.
    if (edge_crossing(p1, p2, p1, p2, p1, p1, d, pts[n])) ++n;
    // Edge 2-3: p2 then p3 tested, anchor p2; for x of an edge level in y, p3.
    if (edge_crossing(p2, p3, p2, p3, p2.y == p3.y ? p3 : p2, p2, d, pts[n])) ++n;
    // Edge 3-1: p1 then p3 tested, anchor p3.
    if (edge_crossing(p3, p1, p1, p3, p3, p3, d, pts[n])) ++n;
    if (n == 3 && same_point(pts[0], pts[1])) pts[1] = pts[2];
    if (n >= 2 && !same_point(pts[0], pts[1])) segs.push_back({pts[0], pts[1], seg_free});
  }
  return through_vertex;
}

// ---- ordering -------------------------------------------------------------------

namespace {

void orient(std::vector<contourseg>& segs) {
  for (contourseg& s : segs) {
    if (compare3d(s.start, s.end) == 1) std::swap(s.start, s.end);
  }
}

int compare_seg(const contourseg& a, const contourseg& b) {
  const int c = compare3d(a.start, b.start);
  return c != 0 ? c : compare3d(a.end, b.end);
}

void remove_duplicates(std::vector<contourseg>& segs) {
  auto last = std::unique(segs.begin(), segs.end(), [](const contourseg& a, const contourseg& b) {
    return same_point(a.start, b.start) && same_point(a.end, b.end);
  });
  segs.erase(last, segs.end());
}

void orient_and_sort(std::vector<contourseg>& segs) {
  orient(segs);
  // A bubble sort swaps only pairs strictly out of order, so it is stable.
  std::stable_sort(segs.begin(), segs.end(), [](const contourseg& a, const contourseg& b) {
    return compare_seg(a, b) < 0;
  });
}

}  // namespace

void sortsegments(std::vector<contourseg>& segs) {
  orient_and_sort(segs);
  remove_duplicates(segs);
}

void sort_segments_ridges(std::vector<contourseg>& segs, std::vector<contourseg>& ridges) {
  ridges.clear();
  orient_and_sort(segs);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < segs.size();) {
    std::size_t j = i + 1;
    while (j < segs.size() && same_point(segs[i].start, segs[j].start) &&
           same_point(segs[i].end, segs[j].end)) {
      ++j;
    }
    for (std::size_t k = 0; k < (j - i) / 2; ++k) ridges.push_back(segs[i]);
    if ((j - i) % 2 == 1) segs[kept++] = segs[i];
    i = j;
  }
  segs.resize(kept);
}

void sort_segments_bubble(std::vector<contourseg>& segs) {
  orient(segs);
  bool swapped = true;
  while (swapped && segs.size() > 1) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < segs.size(); ++i) {
      if (compare_seg(segs[i], segs[i + 1]) > 0) {
        std::swap(segs[i], segs[i + 1]);
        swapped = true;
      }
    }
  }
  remove_duplicates(segs);
}

bool lone_inner_edge(const contourseg& seg, const std::vector<triangle>& triangles) {
  int found = 0;
  for (const triangle& t : triangles) {
    for (int i = 0; i < 3; ++i) {
      const point3& a = t.v[i];
      const point3& b = t.v[(i + 1) % 3];
      if (same_point(seg.start, a) && same_point(seg.end, b)) ++found;
      if (same_point(seg.start, b) && same_point(seg.end, a)) ++found;
    }
  }
  return found == 2;
}

int countfreesegs(const std::vector<contourseg>& segs) {
  int n = 0;
  for (const contourseg& s : segs) {
    if (s.state == seg_free) ++n;
  }
  return n;
}

// ---- the segment pool ---------------------------------------------------------

segment_pool::segment_pool(std::vector<contourseg>& segs, scan_method method)
    : segs_(segs), method_(method), free_(countfreesegs(segs)) {
  if (method_ != scan_method::indexed) return;
  for (std::size_t i = 0; i < segs_.size(); ++i) {
    starts_[band_of(segs_[i].start.x)].push_back(static_cast<std::int32_t>(i));
    ends_[band_of(segs_[i].end.x)].push_back(static_cast<std::int32_t>(i));
  }
}

template <class F>
void segment_pool::nearby(const point3& p, F&& visit) const {
  const std::int64_t lo = band_of(p.x - band_reach);
  const std::int64_t hi = band_of(p.x + band_reach);
  for (std::int64_t k = lo; k <= hi; ++k) {
    if (auto it = starts_.find(k); it != starts_.end()) {
      for (std::int32_t i : it->second) visit(i);
    }
    if (auto it = ends_.find(k); it != ends_.end()) {
      for (std::int32_t i : it->second) visit(i);
    }
  }
}

int segment_pool::find(const point3& p) const {
  if (method_ == scan_method::plain) {
    for (std::size_t i = 0; i < segs_.size(); ++i) {
      const contourseg& s = segs_[i];
      if (s.state == seg_free && (matches(s.start, p) || matches(s.end, p))) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  int best = -1;
  nearby(p, [&](std::int32_t i) {
    const contourseg& s = segs_[static_cast<std::size_t>(i)];
    if ((best < 0 || i < best) && s.state == seg_free && (matches(s.start, p) || matches(s.end, p))) {
      best = i;
    }
  });
  return best;
}

bool segment_pool::touches(const point3& p) const {
  if (method_ == scan_method::plain) {
    for (const contourseg& s : segs_) {
      if (s.state != seg_taken && (matches(p, s.start) || matches(p, s.end))) return true;
    }
    return false;
  }
  bool hit = false;
  nearby(p, [&](std::int32_t i) {
    const contourseg& s = segs_[static_cast<std::size_t>(i)];
    if (!hit && s.state != seg_taken && (matches(p, s.start) || matches(p, s.end))) hit = true;
  });
  return hit;
}

int segment_pool::first_free() const {
  while (firstfree_ < static_cast<int>(segs_.size()) &&
         segs_[static_cast<std::size_t>(firstfree_)].state != seg_free) {
    ++firstfree_;
  }
  return firstfree_ < static_cast<int>(segs_.size()) ? firstfree_ : -1;
}

void segment_pool::take(int i) {
  contourseg& s = segs_[static_cast<std::size_t>(i)];
  if (s.state == seg_free) --free_;
  s.state = seg_taken;
  taken_.push_back(i);
}

void segment_pool::settle() {
  for (std::int32_t i : taken_) segs_[static_cast<std::size_t>(i)].state = seg_used;
  taken_.clear();
}

// ---- the chain ----------------------------------------------------------------------

int segmentinchain(const edge& candidate, const std::deque<edge>& chain) {
  for (const edge& r : chain) {
    if ((matches(r.a, candidate.a) && matches(r.b, candidate.b)) ||
        (matches(r.b, candidate.a) && matches(r.a, candidate.b))) {
      return 1;
    }
  }
  return 0;
}

void contour_chain::clear() {
  // Only the bands in use are emptied: clearing the whole map would cost its
  // bucket count, which a long chain leaves large, for every short chain after.
  for (const edge& r : records_) bystart_.erase(band_of(r.a.x));
  records_.clear();
}

void contour_chain::index(const edge& e) {
  if (method_ == scan_method::indexed) bystart_[band_of(e.a.x)].push_back(e);
}

void contour_chain::unindex(const edge& e) {
  if (method_ != scan_method::indexed) return;
  std::vector<edge>& band = bystart_[band_of(e.a.x)];
  for (std::size_t i = 0; i < band.size(); ++i) {
    if (same_point(band[i].a, e.a) && same_point(band[i].b, e.b)) {
      band[i] = band.back();
      band.pop_back();
      return;
    }
  }
}

void contour_chain::push_back(const edge& e) {
  records_.push_back(e);
  index(e);
}

void contour_chain::push_front(const edge& e) {
  records_.push_front(e);
  index(e);
}

void contour_chain::pop_back() {
  unindex(records_.back());
  records_.pop_back();
}

void contour_chain::pop_front() {
  unindex(records_.front());
  records_.pop_front();
}

int contour_chain::contains(const edge& candidate) const {
  if (method_ == scan_method::plain) return segmentinchain(candidate, records_);
  // A record equal in the same direction starts at the candidate's start; one
  // equal reversed starts at the candidate's end.
  for (const point3* p : {&candidate.a, &candidate.b}) {
    const std::int64_t lo = band_of(p->x - band_reach);
    const std::int64_t hi = band_of(p->x + band_reach);
    for (std::int64_t k = lo; k <= hi; ++k) {
      auto it = bystart_.find(k);
      if (it == bystart_.end()) continue;
      for (const edge& r : it->second) {
        if ((matches(r.a, candidate.a) && matches(r.b, candidate.b)) ||
            (matches(r.b, candidate.a) && matches(r.a, candidate.b))) {
          return 1;
        }
      }
    }
  }
  return 0;
}

// ---- growth -----------------------------------------------------------------------------

namespace {

bool closed_exactly(const contour_chain& chain) { return same_point(chain.front().a, chain.back().b); }

// Growth at one end of the chain: from its last point, appending, or from its
// first point, prepending. A segment found is oriented to run on from the
// chain's end (or into its start); a near copy of a record is taken but not
// added.
bool grow(contour_chain& chain, segment_pool& pool, bool at_end) {
  for (;;) {
    const point3 p = at_end ? chain.back().b : chain.front().a;
    const int i = pool.find(p);
    if (i < 0) return false;
    const contourseg& s = pool[i];
    const bool forward = matches(s.start, p) == at_end;
    const edge candidate = forward ? edge{s.start, s.end} : edge{s.end, s.start};
    if (chain.contains(candidate) == 0) {
      if (at_end) {
        chain.push_back(candidate);
      } else {
        chain.push_front(candidate);
      }
    }
    pool.take(i);
    if (closed_exactly(chain)) return true;
  }
}

}  // namespace

bool grow_at_end(contour_chain& chain, segment_pool& pool) { return grow(chain, pool, true); }

bool grow_at_start(contour_chain& chain, segment_pool& pool) { return grow(chain, pool, false); }

void growchain(contour_chain& chain, segment_pool& pool) {
  chain.clear();
  const int first = pool.first_free();
  if (first < 0) return;
  chain.push_back({pool[first].start, pool[first].end});
  pool.take(first);
  if (grow_at_end(chain, pool)) return;
  grow_at_start(chain, pool);
}

// ---- the draw decision ---------------------------------------------------------------------

bool on_hull(const point3& p, const std::vector<edge>& hull) {
  for (const edge& e : hull) {
    const double x0 = e.a.x, y0 = e.a.y, x1 = e.b.x, y1 = e.b.y;
    if (x0 != x1) {
      // The distance from the line through the edge, measured across it and
      // taken relative to the edge's first point so that northings of
      // millions keep the 0.001. (Measured along y, the slope of a steep
      // edge would magnify the rounding of the point's x.)
      const double dx = x1 - x0, dy = y1 - y0;
      const double across = dx * (p.y - y0) - dy * (p.x - x0);
      if (std::fabs(across) < 0.001 * std::hypot(dx, dy)) return true;
    } else if (p.x == x0 && p.y >= std::min(y0, y1) && p.y <= std::max(y0, y1)) {
      // A vertical edge holds its end points too: a contour ending at the
      // corner between two vertical hull edges is on the hull.
      return true;
    }
  }
  return false;
}

namespace {

bool closed_by_tolerance(const contour_chain& chain) { return matches(chain.front().a, chain.back().b); }

}  // namespace

bool extendchain(contour_chain& chain, const std::vector<edge>& hull, segment_pool& pool) {
  if (closed_by_tolerance(chain)) return true;
  const bool first_on = on_hull(chain.front().a, hull);
  const bool last_on = on_hull(chain.back().b, hull);
  if (first_on && last_on) return true;
  // A chain of one record has no point left to grow from once its record is
  // dropped: it stays as it is.
  if (!last_on && chain.size() > 1) {
    chain.pop_back();
    grow_at_end(chain, pool);
  }
  if (!first_on && chain.size() > 1) {
    chain.pop_front();
    grow_at_start(chain, pool);
  }
  return false;
}

bool keepchain(const contour_chain& chain, const std::vector<edge>& hull, const segment_pool& pool,
               const contour_variant& variant) {
  if (closed_by_tolerance(chain)) return true;
  if (on_hull(chain.front().a, hull) && on_hull(chain.back().b, hull)) return true;
  if (!variant.touching_test) return false;
  for (const edge& r : chain.records()) {
    if (pool.touches(r.a) || pool.touches(r.b)) return true;
  }
  return false;
}

// ---- ridges at the elevation --------------------------------------------------------

ridge_spurs::ridge_spurs(const std::vector<contourseg>& ridges)
    : ridges_(ridges), used_(ridges.size(), false), left_(ridges.size()) {
  for (std::size_t i = 0; i < ridges_.size(); ++i) {
    at_[key_of(ridges_[i].start)].push_back(static_cast<std::int32_t>(i));
    at_[key_of(ridges_[i].end)].push_back(static_cast<std::int32_t>(i));
  }
}

void ridge_spurs::walk(const point3& p, std::vector<edge>& out) {
  if (left_ == 0) return;
  struct frame {
    point3 at, from;
    bool root;
  };
  std::vector<frame> stack{{p, p, true}};
  while (!stack.empty()) {
    const frame f = stack.back();
    int next = -1;
    if (auto it = at_.find(key_of(f.at)); it != at_.end()) {
      for (std::int32_t i : it->second) {
        if (!used_[static_cast<std::size_t>(i)]) {
          next = i;
          break;
        }
      }
    }
    if (next < 0) {
      if (!f.root) out.push_back({f.at, f.from});
      stack.pop_back();
      continue;
    }
    used_[static_cast<std::size_t>(next)] = true;
    --left_;
    const contourseg& r = ridges_[static_cast<std::size_t>(next)];
    const point3 q = same_point(r.start, f.at) ? r.end : r.start;
    out.push_back({f.at, q});
    stack.push_back({q, f.at, false});
  }
}

std::vector<edge> ridge_spurs::splice(const std::vector<edge>& chain) {
  if (left_ == 0 || chain.empty()) return chain;
  std::vector<edge> out;
  out.reserve(chain.size());
  walk(chain.front().a, out);
  for (const edge& r : chain) {
    out.push_back(r);
    walk(r.b, out);
  }
  return out;
}

std::vector<edge> ridge_spurs::next_alone() {
  std::vector<edge> out;
  for (std::size_t i = 0; i < ridges_.size() && out.empty(); ++i) {
    if (!used_[i]) walk(ridges_[i].start, out);
  }
  return out;
}

ridge_spurs::point_key ridge_spurs::key_of(const point3& p) { return {p.x, p.y, p.z}; }

// ---- one elevation ------------------------------------------------------------------------------

bool chain_segments(std::vector<contourseg>& segs, const std::vector<edge>& hull,
                   const contour_variant& variant, scan_method method,
                   const std::function<bool(const std::vector<edge>&)>& draw,
                   const std::vector<contourseg>& ridges) {
  for (contourseg& s : segs) s.state = seg_free;
  segment_pool pool(segs, method);
  contour_chain chain(method);
  ridge_spurs spurs(ridges);
  while (pool.free_count() > 0) {
    pool.settle();
    growchain(chain, pool);
    for (int pass = 0; pass < variant.repair_passes; ++pass) {
      if (extendchain(chain, hull, pool)) break;
    }
    if (keepchain(chain, hull, pool, variant)) {
      if (!draw(spurs.splice(chain.to_vector()))) return false;
    }
  }
  // Ridges that meet no drawn contour: each group closes on itself.
  for (std::vector<edge> alone = spurs.next_alone(); !alone.empty(); alone = spurs.next_alone()) {
    if (!draw(alone)) return false;
  }
  return true;
}

bool contour_elevation(const contour_tin& tin, double d, const contour_variant& variant,
                      scan_method method, contour_work& work,
                      const std::function<bool(const std::vector<edge>&)>& draw) {
  std::vector<contourseg>& segs = work.segs;
  if (slicetriangles(tin.triangles, d, segs)) {
    // Vertices at the elevation: every contour closes or runs hull to hull,
    // a ridge at the elevation drawn out and back.
    sort_segments_ridges(segs, work.ridges);
    return chain_segments(segs, tin.hull, variant, method, draw, work.ridges);
  }
  if (method == scan_method::plain) {
    sort_segments_bubble(segs);
  } else {
    sortsegments(segs);
  }
  if (segs.size() == 1 && lone_inner_edge(segs[0], tin.triangles)) segs.clear();
  return chain_segments(segs, tin.hull, variant, method, draw);
}

std::vector<std::vector<edge>> contour_chains(const contour_tin& tin, double d,
                                             const contour_variant& variant, scan_method method) {
  std::vector<std::vector<edge>> chains;
  contour_work work;
  contour_elevation(tin, d, variant, method, work, [&](const std::vector<edge>& c) {
    chains.push_back(c);
    return true;
  });
  return chains;
}

}  // namespace terrain
