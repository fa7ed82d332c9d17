#include "triangulate.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "status.h"
#include "number_file.h"
#include "predicates.h"
#include "project_paths.h"

namespace terrain {

void circumcircle(const triangle& source, circtriangle& target) {
  const point3& o = source.v[0];
  const double x1 = 0, y1 = 0;
  const double x2 = source.v[1].x - o.x, y2 = source.v[1].y - o.y;
  const double x3 = source.v[2].x - o.x, y3 = source.v[2].y - o.y;
  const double mx12 = (x1 + x2) / 2, my12 = (y1 + y2) / 2;
  const double mx23 = (x2 + x3) / 2, my23 = (y2 + y3) / 2;
  double cx, cy;
  if (source.v[0].y == source.v[1].y) {
    const double m23 = -(x3 - x2) / (y3 - y2);
    cx = (x1 + x2) / 2;
    cy = m23 * (cx - mx23) + my23;
  } else if (source.v[1].y == source.v[2].y) {
    const double m12 = -(x2 - x1) / (y2 - y1);
    cx = (x2 + x3) / 2;
    cy = m12 * (cx - mx12) + my12;
  } else {
    const double m12 = -(x2 - x1) / (y2 - y1);
    const double m23 = -(x3 - x2) / (y3 - y2);
    cx = (m12 * mx12 - m23 * mx23 + my23 - my12) / (m12 - m23);
    cy = m12 * (cx - mx12) + my12;
  }
  target.t = source;
  target.cx = o.x + cx;
  target.cy = o.y + cy;
  target.cz = 0;
  target.r = std::sqrt((y2 - cy) * (y2 - cy) + (x2 - cx) * (x2 - cx));
}

void toggleedge(const point3& a, const point3& b, std::vector<edge>& buffer) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const edge& e = buffer[i];
    if ((same_point(e.a, a) && same_point(e.b, b)) || (same_point(e.a, b) && same_point(e.b, a))) {
      buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  buffer.push_back({a, b});
}

std::size_t edge_buffer::edge_key_hash::operator()(const edge_key& k) const {
  std::size_t h = 0;
  for (double v : {k.lo.x, k.lo.y, k.lo.z, k.hi.x, k.hi.y, k.hi.z}) {
    // -0 and 0 are equal edges' coordinates: hash them alike.
    h = h * 1000003u ^ std::hash<double>()(v + 0.0);
  }
  return h;
}

void edge_buffer::toggle(const point3& a, const point3& b) {
  const edge_key key = compare3d(a, b) <= 0 ? edge_key{a, b} : edge_key{b, a};
  const auto it = where_.find(key);
  if (it != where_.end()) {
    entries_[it->second].alive = false;
    where_.erase(it);
    --count_;
    return;
  }
  where_.emplace(key, entries_.size());
  entries_.push_back({{a, b}, true});
  ++count_;
}

std::vector<edge> edge_buffer::edges() const {
  std::vector<edge> out;
  out.reserve(count_);
  for (const entry& e : entries_) {
    if (e.alive) out.push_back(e.e);
  }
  return out;
}

triangle super_triangle(const point3& lowest, const point3& highest, double s) {
  const double m = std::max(highest.x - lowest.x, highest.y - lowest.y);
  const double xm = (lowest.x + highest.x) * 0.5;
  const double ym = (lowest.y + highest.y) * 0.5;
  triangle t;
  t.v[0] = {xm - 2 * s * m, ym - s * m, 0};
  t.v[1] = {xm, ym + s * m, 0};
  t.v[2] = {xm + 2 * s * m, ym - s * m, 0};
  return t;
}

bool completed_by(const triangle& t, double x) { return circle_left_of(t, x); }

// ---- plain scans ----------------------------------------------------------------

namespace {

void append_new(std::vector<circtriangle>& list, const std::vector<edge>& buffer,
               const point3& p) {
  for (const edge& e : buffer) {
    circtriangle made;
    circumcircle(triangle{{e.a, e.b, p}}, made);
    list.push_back(made);
  }
}

void clear(const circtriangle& t, std::vector<edge>& buffer) {
  toggleedge(t.t.v[0], t.t.v[1], buffer);
  toggleedge(t.t.v[1], t.t.v[2], buffer);
  toggleedge(t.t.v[2], t.t.v[0], buffer);
}

bool has_super_vertex(const triangle& t, const triangle& super) {
  for (const point3& v : t.v) {
    for (const point3& s : super.v) {
      if (same_point(v, s)) return true;
    }
  }
  return false;
}

}  // namespace

void insertpoint(std::vector<circtriangle>& open, std::vector<circtriangle>& completed,
                 const point3& p, circle_rule rule) {
  std::vector<edge> buffer;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const circtriangle t = open[i];
    if (completed_by(t.t, p.x)) {
      completed.push_back(t);
    } else if (removed_by(t.t, p, rule == circle_rule::on_circle)) {
      clear(t, buffer);
    } else {
      open[kept++] = t;
    }
  }
  open.resize(kept);
  append_new(open, buffer, p);
}

void insertpointall(std::vector<circtriangle>& list, const point3& p, circle_rule rule) {
  std::vector<edge> buffer;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const circtriangle t = list[i];
    if (removed_by(t.t, p, rule == circle_rule::on_circle)) {
      clear(t, buffer);
    } else {
      list[kept++] = t;
    }
  }
  list.resize(kept);
  append_new(list, buffer, p);
}

std::vector<triangle> triangulate_by_scan(const triangle& super, circle_rule rule,
                                        bool completed_list, const std::vector<point3>& points) {
  std::vector<circtriangle> open(1), completed;
  circumcircle(super, open[0]);
  for (const point3& p : points) {
    if (completed_list) {
      insertpoint(open, completed, p, rule);
    } else {
      insertpointall(open, p, rule);
    }
  }
  completed.insert(completed.end(), open.begin(), open.end());
  std::vector<triangle> out;
  for (const circtriangle& t : completed) {
    if (!has_super_vertex(t.t, super)) out.push_back(t.t);
  }
  return out;
}

// ---- triangle_builder ------------------------------------------------------------

namespace {

constexpr double kUnit = 1.1102230246251565e-16;  // 2^-53

// The right end (cx + r) of the triangle's circumcircle lies in [low, high],
// or false when rounding leaves it too uncertain (a nearly collinear
// triangle). Only where a point's x falls inside the interval is the exact
// test (completed_by) needed.
bool right_end_bounds(const triangle& t, double& low, double& high) {
  const point3& a = t.v[0];
  const double bx = t.v[1].x - a.x, by = t.v[1].y - a.y;
  const double cx = t.v[2].x - a.x, cy = t.v[2].y - a.y;
  const double d = bx * cy - by * cx;
  const double ed = 16 * kUnit * (std::fabs(bx * cy) + std::fabs(by * cx));
  if (!(std::fabs(d) > 8 * ed)) return false;
  const double bb = bx * bx + by * by, cc = cx * cx + cy * cy;
  const double nx = bb * cy - cc * by, ny = cc * bx - bb * cx;
  const double enx = 32 * kUnit * (std::fabs(bb * cy) + std::fabs(cc * by));
  const double eny = 32 * kUnit * (std::fabs(cc * bx) + std::fabs(bb * cx));
  const double ux = nx / (2 * d), uy = ny / (2 * d);
  const double eux = (enx + 2 * std::fabs(ux) * ed) / std::fabs(2 * d);
  const double euy = (eny + 2 * std::fabs(uy) * ed) / std::fabs(2 * d);
  const double r = std::sqrt(ux * ux + uy * uy);
  const double right = a.x + ux + r;
  const double error = 4 * (eux + (eux + euy)) + 16 * kUnit * (std::fabs(a.x) + std::fabs(ux) + r);
  if (!std::isfinite(right) || !std::isfinite(error)) return false;
  low = right - error;
  high = right + error;
  return true;
}

}  // namespace

triangle_builder::triangle_builder(const triangle& super, circle_rule rule, bool completed_list,
                                 const point3& box_low, const point3& box_high,
                                 large_vector<point3>&& points)
    : triangle_builder(super, rule, completed_list, box_low, box_high, std::size_t{0}) {
  const std::size_t n = points.size();
  points_ = std::move(points);
  points_.insert(points_.begin(), super.v, super.v + 3);
  vertex_tri_.resize(n + 3, -1);
  starts_at_.assign(n + 3, -1);
  ends_at_.assign(n + 3, -1);
  tris_.reserve(2 * n + 8);
  std::size_t count = 1;
  while (count * count < n && count < (1u << 16)) ++count;
  bands_.assign(count, -1);
  const double height = box_high.y - box_low.y;
  band_scale_ = height > 0 ? static_cast<double>(count) / height : 0;
}

triangle_builder::triangle_builder(const triangle& super, circle_rule rule, bool completed_list,
                                 const point3& box_low, const point3& box_high,
                                 std::size_t expected)
    : rule_(rule), completed_list_(completed_list) {
  // n points make at most 2n + 1 triangles at a time (the super triangle's
  // included), and one insertion frees its slots before it takes new ones.
  points_.reserve(expected + 3);
  points_.assign(super.v, super.v + 3);
  vertex_tri_.reserve(expected + 3);
  vertex_tri_.assign(3, 0);
  starts_at_.assign(expected + 3, -1);
  ends_at_.assign(expected + 3, -1);
  tris_.reserve(2 * expected + 8);
  tris_.push_back(tri_slot{{0, 1, 2}, {-1, -1, -1}, 0, 0});
  degenerate_ = orient2d(super.v[0], super.v[1], super.v[2]) >= 0;
  std::size_t count = 1;
  while (count * count < expected && count < (1u << 16)) ++count;
  bands_.assign(count, -1);
  band_low_ = box_low.y;
  const double height = box_high.y - box_low.y;
  band_scale_ = height > 0 ? static_cast<double>(count) / height : 0;
}

bool triangle_builder::removes(std::int32_t t, const point3& p) const {
  // Every triangle made here turns clockwise (the super triangle does, or
  // nothing is inserted).
  const tri_slot& tri = tris_[t];
  return removed_by_clockwise(points_[tri.v[0]], points_[tri.v[1]], points_[tri.v[2]], p,
                            rule_ == circle_rule::on_circle);
}

std::size_t triangle_builder::band(double y) const {
  const double b = (y - band_low_) * band_scale_;
  if (!(b > 0)) return 0;
  return std::min(bands_.size() - 1, static_cast<std::size_t>(b));
}

std::int32_t triangle_builder::locate_by_scan(const point3& p) const {
  for (std::size_t i = 0; i < tris_.size(); ++i) {
    const tri_slot& t = tris_[i];
    if (t.v[0] < 0) continue;
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
      inside = orient2d(points_[t.v[k]], points_[t.v[(k + 1) % 3]], p) <= 0;
    }
    if (inside) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Visibility walk: from a triangle near p, step over an edge that has p
// strictly on its outer side until none has. It ends in a Delaunay
// triangulation; the scan is the safeguard. The edge just crossed has p on
// its inner side, so it is not tested again.
std::int32_t triangle_builder::locate(const point3& p) const {
  std::int32_t t = -1;
  const std::int32_t hint = bands_[band(p.y)];
  if (hint >= 0) {
    const std::int32_t h = vertex_tri_[hint];
    if (h >= 0 && tris_[h].v[0] >= 0) t = h;
  }
  if (t < 0) t = tris_[last_tri_].v[0] >= 0 ? last_tri_ : locate_by_scan(p);
  const std::size_t limit = tris_.size() + 16;
  std::int32_t from = -1;
  for (std::size_t steps = 0; t >= 0 && steps < limit; ++steps) {
    const tri_slot& tri = tris_[t];
    std::int32_t next = -2;
    for (int k = 0; k < 3; ++k) {
      // Clockwise: the inside is right of every edge.
      if (tri.nb[k] == from && from >= 0) continue;
      if (orient2d(points_[tri.v[k]], points_[tri.v[k == 2 ? 0 : k + 1]], p) > 0) {
        next = tri.nb[k];
        break;
      }
    }
    if (next == -2) return t;
    from = t;
    t = next;
  }
  return locate_by_scan(p);
}

void triangle_builder::insert(const point3& p) {
  const auto pi = static_cast<std::int32_t>(points_.size());
  points_.push_back(p);
  vertex_tri_.push_back(-1);
  if (starts_at_.size() < points_.size()) {
    starts_at_.resize(points_.size() * 2, -1);
    ends_at_.resize(points_.size() * 2, -1);
  }
  inserted_ = points_.size();
  insert_at(pi);
}

void triangle_builder::insert_next() { insert_at(static_cast<std::int32_t>(inserted_++)); }

void triangle_builder::insert_at(std::int32_t pi) {
  if (degenerate_) return;
  const point3& p = points_[static_cast<std::size_t>(pi)];

  // The triangles to remove: connected to the one holding p, through
  // neighbours that are removed too. A triangle whose circle lies left of p
  // (a completed one) is never among them: p is outside its circle.
  cavity_.clear();
  const std::int32_t start = locate(p);
  if (start < 0 || !removes(start, p)) return;
  if (stamp_ >= 0xFFFFFFF0u) {
    for (tri_slot& t : tris_) t.stamp = 0;
    stamp_ = 0;
  }
  stamp_ += 2;
  const std::uint32_t tested = stamp_, removed = stamp_ + 1;
  tris_[start].stamp = removed;
  cavity_.push_back(start);
  for (std::size_t i = 0; i < cavity_.size(); ++i) {
    const tri_slot& t = tris_[cavity_[i]];
    for (std::int32_t n : t.nb) {
      if (n < 0 || tris_[n].stamp >= tested) continue;
      if (removes(n, p)) {
        tris_[n].stamp = removed;
        cavity_.push_back(n);
      } else {
        tris_[n].stamp = tested;
      }
    }
  }
  // The list scan meets them in making order and toggles their edges so: an
  // edge between two of them goes in and out again, so the buffer ends with
  // the region's boundary edges in the order they were first put in.
  if (cavity_.size() > 1) {
    std::sort(cavity_.begin(), cavity_.end(),
              [&](std::int32_t a, std::int32_t b) { return seq(tris_[a]) < seq(tris_[b]); });
  }
  boundary_.clear();
  for (std::int32_t c : cavity_) {
    const tri_slot& t = tris_[c];
    for (int k = 0; k < 3; ++k) {
      const std::int32_t n = t.nb[k];
      if (n < 0 || tris_[n].stamp != removed) boundary_.push_back({t.v[k], t.v[k == 2 ? 0 : k + 1], n});
    }
  }
  for (std::int32_t c : cavity_) {
    tris_[c].v[0] = -1;
    free_.push_back(c);
  }

  // One new triangle per boundary edge, in buffer order.
  made_.clear();
  for (const cavity_edge& e : boundary_) {
    std::int32_t t;
    if (!free_.empty()) {
      t = free_.back();
      free_.pop_back();
    } else {
      t = static_cast<std::int32_t>(tris_.size());
      tris_.push_back({});
    }
    tris_[t] = tri_slot{{e.a, e.b, pi}, {e.outside, -1, -1}, static_cast<std::uint32_t>(made_.size()), 0};
    if (e.outside >= 0) {
      tri_slot& o = tris_[e.outside];
      for (int k = 0; k < 3; ++k) {
        if (o.v[k] == e.b && o.v[k == 2 ? 0 : k + 1] == e.a) o.nb[k] = t;
      }
    }
    // The boundary is one closed loop around p: each of its vertices starts
    // one edge and ends one.
    starts_at_[e.a] = t;
    ends_at_[e.b] = t;
    vertex_tri_[e.a] = vertex_tri_[e.b] = t;
    made_.push_back(t);
  }
  for (std::int32_t t : made_) {
    tri_slot& n = tris_[t];
    n.nb[1] = starts_at_[n.v[1]];  // edge b -> p meets p -> b of the next
    n.nb[2] = ends_at_[n.v[0]];    // edge p -> a meets a -> p of the one before
  }
  if (!made_.empty()) {
    vertex_tri_[pi] = made_.back();
    last_tri_ = made_.back();
    bands_[band(p.y)] = pi;
  }
}

// The position, among the points given, of the first point after the one
// that made the triangle v whose x passes its circle (the point at which the
// list scan moves it to the completed list), or the number of points given
// when none does. The points come in ascending x, and a circle left of x is
// left of every greater x, so the points before that one are those with x up
// to the circle's right end.
std::size_t triangle_builder::completion(const std::int32_t* v) const {
  const std::size_t end = points_.size();
  const std::size_t first = static_cast<std::size_t>(v[2]) + 1;
  if (first >= end) return end - 3;
  const triangle g{{points_[v[0]], points_[v[1]], points_[v[2]]}};
  double low = 0, high = 0;
  const bool bounded = right_end_bounds(g, low, high);
  auto passes = [&](std::size_t q) {
    const double x = points_[q].x;
    if (bounded) {
      if (x <= low) return false;
      if (x > high) return true;
    }
    return completed_by(g, x);
  };
  // The least q in [first, end) that passes: a galloping search from first,
  // then halving; passes(lo) is false and passes(hi) true.
  if (passes(first)) return first - 3;
  std::size_t lo = first, hi = 0;
  for (std::size_t step = 1;; step *= 2) {
    if (lo + step >= end - 1) {
      if (!passes(end - 1)) return end - 3;
      hi = end - 1;
      break;
    }
    if (passes(lo + step)) {
      hi = lo + step;
      break;
    }
    lo += step;
  }
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    (passes(mid) ? hi : lo) = mid;
  }
  return hi - 3;
}

// Completed triangles first, by the point that completed them, then the open
// ones; within each, making order. Two counting sorts: by the making point
// (then by rank within one point's few triangles), then stably by the point
// of completion.
triangle_builder::output_order triangle_builder::output() const {
  const std::size_t points = points_.size() - 3;
  output_order out;
  large_vector<std::uint32_t> at(points + 2, 0);
  auto kept = [](const tri_slot& t) { return t.v[0] >= 3 && t.v[1] >= 3 && t.v[2] >= 3; };
  for (const tri_slot& t : tris_) {
    if (kept(t)) ++at[static_cast<std::size_t>(t.v[2] - 3) + 1];  // free slots have v[0] < 0
  }
  for (std::size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
  out.made.resize(at.back());
  for (const tri_slot& t : tris_) {
    if (kept(t)) {
      out.made[at[static_cast<std::size_t>(t.v[2] - 3)]++] = made_triangle{{t.v[0], t.v[1], t.v[2]}, t.rank};
    }
  }
  large_vector<made_triangle>& made = out.made;
  for (std::size_t i = 0; i < made.size();) {
    std::size_t j = i + 1;
    while (j < made.size() && made[j].v[2] == made[i].v[2]) ++j;
    if (j - i > 1) {
      std::sort(made.begin() + static_cast<std::ptrdiff_t>(i),
                made.begin() + static_cast<std::ptrdiff_t>(j),
                [](const made_triangle& a, const made_triangle& b) { return a.rank < b.rank; });
    }
    i = j;
  }
  out.order.resize(made.size());
  if (!completed_list_) {
    for (std::size_t i = 0; i < made.size(); ++i) out.order[i] = static_cast<std::uint32_t>(i);
    return out;
  }
  large_vector<std::uint32_t> key(made.size());
  std::fill(at.begin(), at.end(), 0);
  for (std::size_t i = 0; i < made.size(); ++i) {
    key[i] = static_cast<std::uint32_t>(completion(made[i].v));
    ++at[key[i] + 1];
  }
  for (std::size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
  for (std::size_t i = 0; i < made.size(); ++i) out.order[at[key[i]]++] = static_cast<std::uint32_t>(i);
  return out;
}

namespace {

// Gives a vector's memory back (assigning {} would keep it).
template <class V>
void release(V& v) {
  v = V();
}

}  // namespace

void triangle_builder::finish() {
  // What only the insertions use goes first, the slots once the order is made.
  release(vertex_tri_);
  release(bands_);
  release(starts_at_);
  release(ends_at_);
  release(cavity_);
  release(boundary_);
  release(made_);
  finished_ = output();
  release(tris_);
  release(free_);
}

std::vector<triangle> triangle_builder::triangles() const {
  const output_order order = output();
  std::vector<triangle> out;
  out.reserve(order.order.size());
  for (std::uint32_t i : order.order) {
    const std::int32_t* v = order.made[i].v;
    out.push_back(triangle{{points_[v[0]], points_[v[1]], points_[v[2]]}});
  }
  return out;
}

// ---- the raw triangle file ------------------------------------------------------

status triangulatepoints(terrain_host& host, const terrain_variant& variant,
                      const std::string& point_file, const std::string& sorted_file,
                      const std::string& raw_file, std::size_t* triangles) {
  if (triangles) *triangles = 0;
  number_reader in;
  if (!in.open(sorted_file)) {
    host.alert("Error opening sorted point file.");
    return status::error;
  }
  sorted_points sorted;
  point3 p;
  if (in.read_point(sorted.lowest) == number_read_status::complete &&
      in.read_point(sorted.highest) == number_read_status::complete) {
    while (in.read_point(p) == number_read_status::complete) sorted.points.push_back(p);
  } else {
    sorted.lowest = sorted.highest = point3{};
  }
  in.close();
  return triangulatepoints(host, variant, std::move(sorted),
                           raw_file.empty() ? derived_path(point_file, ".ttin") : raw_file, triangles);
}

namespace {

// The "%lf %lf %lf" text of every point, each made once: a vertex is written
// in some six triangles.
class vertex_texts {
 public:
  // The break is polled once a point; a break leaves the texts unfinished
  // (broken()).
  vertex_texts(const large_vector<point3>& points, terrain_host& host)
      : start_(points.size() + 1, 0) {
    // Room for values within a survey's range (at most 17 characters each),
    // which the point file's are; the rest grows.
    text_.reserve(points.size() * 54);
    char line[kPointTextRoom];
    for (std::size_t i = 3; i < points.size(); ++i) {
      if (host.userbreak()) {
        broken_ = true;
        return;
      }
      start_[i] = text_.size();
      text_.insert(text_.end(), line, put_point_text(line, points[i]));
    }
    start_[points.size()] = text_.size();
  }
  std::string_view operator[](std::int32_t i) const {
    const auto k = static_cast<std::size_t>(i);
    return {text_.data() + start_[k], static_cast<std::size_t>(start_[k + 1] - start_[k])};
  }
  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
  large_vector<char> text_;
  large_vector<std::uint64_t> start_;  // by point; the texts of the super vertices are empty
};

}  // namespace

status triangulatepoints(terrain_host& host, const terrain_variant& variant,
                         sorted_points&& sorted, const std::string& raw_file,
                         std::size_t* triangles, const std::string& named_as) {
  if (triangles) *triangles = 0;
  text_writer out;
  if (!out.open(raw_file)) {
    host.alert("Error opening triangle file.");
    return status::error;
  }
  std::size_t written = 0;
  const status done = triangulate_into(host, variant, std::move(sorted), out, written);
  if (done != status::ok) {
    // A break while the triangles were written leaves the file empty, as one
    // during the insertions does.
    give_up_emptied(out);
    return done;
  }
  if (!out.close()) {
    host.alert(write_failed_alert("triangle file", out.failure(named_as)));
    return status::error;
  }
  if (triangles) *triangles = written;
  return status::ok;
}

status triangulate_into(terrain_host& host, const terrain_variant& variant, sorted_points&& sorted,
                       text_writer& out, std::size_t& triangles) {
  triangles = 0;
  const std::size_t count = sorted.points.size();
  // The meter's divisor counts the read that met the end as well, so the
  // percentage never reaches 100.
  const double divisor = static_cast<double>(count + 1);

  triangle_builder builder(super_triangle(sorted.lowest, sorted.highest, 8000),
                          variant.circumcircle_rule, variant.completed_list, sorted.lowest,
                          sorted.highest, std::move(sorted.points));
  sorted = {};
  if (variant.progress_meter) {
    host.print("Triangulating\n");
    host.progressstart();
  }
  for (std::size_t k = 1; k <= count; ++k) {
    if (host.userbreak()) {
      if (variant.progress_meter) host.progressstop();
      return status::cancel;
    }
    if (variant.progress_meter) {
      host.progresspercent(static_cast<int>(std::trunc(static_cast<double>(k) / divisor * 100)));
    }
    builder.insert_next();
  }
  if (variant.progress_meter) host.progressstop();
  host.print("Done\n");
  // The writing polls the break as the insertions did, once a triangle.
  builder.finish();
  if (host.userbreak()) return status::cancel;
  const vertex_texts text(builder.points(), host);
  if (text.broken()) return status::cancel;
  const bool written = builder.each_output([&](const std::int32_t* v) {
    if (host.userbreak()) return false;
    out.tri(text[v[0]], text[v[1]], text[v[2]]);
    ++triangles;
    return true;
  });
  return written ? status::ok : status::cancel;
}

}  // namespace terrain
