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
    if ((samepoint(e.a, a) && samepoint(e.b, b)) || (samepoint(e.a, b) && samepoint(e.b, a))) {
      buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  buffer.push_back({a, b});
}

std::size_t EdgeBuffer::KeyHash::operator()(const Key& k) const {
  std::size_t h = 0;
  for (double v : {k.lo.x, k.lo.y, k.lo.z, k.hi.x, k.hi.y, k.hi.z}) {
    // -0 and 0 are equal edges' coordinates: hash them alike.
    h = h * 1000003u ^ std::hash<double>()(v + 0.0);
  }
  return h;
}

void EdgeBuffer::toggle(const point3& a, const point3& b) {
  const Key key = compare3d(a, b) <= 0 ? Key{a, b} : Key{b, a};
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

std::vector<edge> EdgeBuffer::edges() const {
  std::vector<edge> out;
  out.reserve(count_);
  for (const Entry& e : entries_) {
    if (e.alive) out.push_back(e.e);
  }
  return out;
}

triangle supertriangle(const point3& lowest, const point3& highest, double s) {
  const double m = std::max(highest.x - lowest.x, highest.y - lowest.y);
  const double xm = (lowest.x + highest.x) * 0.5;
  const double ym = (lowest.y + highest.y) * 0.5;
  triangle t;
  t.v[0] = {xm - 2 * s * m, ym - s * m, 0};
  t.v[1] = {xm, ym + s * m, 0};
  t.v[2] = {xm + 2 * s * m, ym - s * m, 0};
  return t;
}

bool completedby(const triangle& t, double x) { return circleleftof(t, x); }

// ---- plain scans ----------------------------------------------------------------

namespace {

void appendnew(std::vector<circtriangle>& list, const std::vector<edge>& buffer,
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

bool hassupervertex(const triangle& t, const triangle& super) {
  for (const point3& v : t.v) {
    for (const point3& s : super.v) {
      if (samepoint(v, s)) return true;
    }
  }
  return false;
}

}  // namespace

void insertpoint(std::vector<circtriangle>& open, std::vector<circtriangle>& completed,
                 const point3& p, CircleRule rule) {
  std::vector<edge> buffer;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const circtriangle t = open[i];
    if (completedby(t.t, p.x)) {
      completed.push_back(t);
    } else if (removedby(t.t, p, rule == CircleRule::oncircle)) {
      clear(t, buffer);
    } else {
      open[kept++] = t;
    }
  }
  open.resize(kept);
  appendnew(open, buffer, p);
}

void insertpointall(std::vector<circtriangle>& list, const point3& p, CircleRule rule) {
  std::vector<edge> buffer;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const circtriangle t = list[i];
    if (removedby(t.t, p, rule == CircleRule::oncircle)) {
      clear(t, buffer);
    } else {
      list[kept++] = t;
    }
  }
  list.resize(kept);
  appendnew(list, buffer, p);
}

std::vector<triangle> triangulatebyscan(const triangle& super, CircleRule rule,
                                        bool completedlist, const std::vector<point3>& points) {
  std::vector<circtriangle> open(1), completed;
  circumcircle(super, open[0]);
  for (const point3& p : points) {
    if (completedlist) {
      insertpoint(open, completed, p, rule);
    } else {
      insertpointall(open, p, rule);
    }
  }
  completed.insert(completed.end(), open.begin(), open.end());
  std::vector<triangle> out;
  for (const circtriangle& t : completed) {
    if (!hassupervertex(t.t, super)) out.push_back(t.t);
  }
  return out;
}

// ---- TriangleBuilder ------------------------------------------------------------

namespace {

constexpr double kUnit = 1.1102230246251565e-16;  // 2^-53

// A lower bound of the right end (cx + r) of the triangle's circumcircle, or
// false when rounding leaves it too uncertain (a nearly collinear triangle).
// The scheduling only needs the bound; whether the triangle completes is
// decided exactly (completedby).
bool rightendbound(const triangle& t, double& bound) {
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
  bound = right - error;
  return true;
}

}  // namespace

TriangleBuilder::TriangleBuilder(const triangle& super, CircleRule rule, bool completedlist,
                                 const point3& boxlow, const point3& boxhigh,
                                 std::size_t expected)
    : rule_(rule), completedlist_(completedlist) {
  points_.assign(super.v, super.v + 3);
  points_.reserve(expected + 3);
  vertextri_.assign(3, 0);
  vertextri_.reserve(expected + 3);
  startsat_.assign(3, -1);
  endsat_.assign(3, -1);
  tris_.push_back(Tri{{0, 1, 2}, {-1, -1, -1}, nextseq_++, true, false});
  degenerate_ = orient2d(super.v[0], super.v[1], super.v[2]) >= 0;
  if (completedlist_ && !degenerate_) schedule(0);
  std::size_t count = 1;
  while (count * count < expected && count < (1u << 16)) ++count;
  bands_.assign(count, -1);
  bandlow_ = boxlow.y;
  const double height = boxhigh.y - boxlow.y;
  bandscale_ = height > 0 ? static_cast<double>(count) / height : 0;
}

triangle TriangleBuilder::geometry(const Tri& t) const {
  return triangle{{points_[t.v[0]], points_[t.v[1]], points_[t.v[2]]}};
}

bool TriangleBuilder::removes(std::int32_t t, const point3& p) const {
  // Every triangle made here turns clockwise (the super triangle does, or
  // nothing is inserted).
  return removedbyclockwise(geometry(tris_[t]), p, rule_ == CircleRule::oncircle);
}

std::size_t TriangleBuilder::band(double y) const {
  const double b = (y - bandlow_) * bandscale_;
  if (!(b > 0)) return 0;
  return std::min(bands_.size() - 1, static_cast<std::size_t>(b));
}

void TriangleBuilder::schedule(std::int32_t t) {
  double key;
  if (rightendbound(geometry(tris_[t]), key)) {
    heap_.push_back({key, t, tris_[t].seq});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  } else {
    pending_.push_back({t, tris_[t].seq});
  }
}

// Moves to the completed list every open triangle whose circle x has passed,
// in making order (the order of the open list).
void TriangleBuilder::complete(double x) {
  std::vector<std::int32_t>& done = done_;
  done.clear();
  auto current = [&](std::int32_t t, std::uint64_t seq) {
    return tris_[t].alive && !tris_[t].done && tris_[t].seq == seq;
  };
  std::size_t keep = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const auto [t, seq] = pending_[i];
    if (!current(t, seq)) continue;
    if (completedby(geometry(tris_[t]), x)) {
      done.push_back(t);
    } else {
      pending_[keep++] = pending_[i];
    }
  }
  pending_.resize(keep);
  while (!heap_.empty() && heap_.front().key < x) {
    const Scheduled s = heap_.front();
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    heap_.pop_back();
    if (!current(s.tri, s.seq)) continue;
    if (completedby(geometry(tris_[s.tri]), x)) {
      done.push_back(s.tri);
    } else {
      pending_.push_back({s.tri, s.seq});
    }
  }
  std::sort(done.begin(), done.end(),
            [&](std::int32_t a, std::int32_t b) { return tris_[a].seq < tris_[b].seq; });
  for (std::int32_t t : done) {
    tris_[t].done = true;
    completed_.push_back({tris_[t].v[0], tris_[t].v[1], tris_[t].v[2]});
  }
  // Entries of removed triangles wait in the heap until x passes them; drop
  // them whenever the heap has doubled since the last clean-up.
  if (heap_.size() > 2 * heapclean_ + 4096) {
    std::erase_if(heap_, [&](const Scheduled& s) { return !current(s.tri, s.seq); });
    std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
    heapclean_ = heap_.size();
  }
}

std::int32_t TriangleBuilder::locatebyscan(const point3& p) const {
  for (std::size_t i = 0; i < tris_.size(); ++i) {
    const Tri& t = tris_[i];
    if (!t.alive) continue;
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
// triangulation; the scan is the safeguard.
std::int32_t TriangleBuilder::locate(const point3& p) const {
  std::int32_t t = -1;
  const std::int32_t hint = bands_[band(p.y)];
  if (hint >= 0) {
    const std::int32_t h = vertextri_[hint];
    if (h >= 0 && tris_[h].alive) t = h;
  }
  if (t < 0) t = tris_[lasttri_].alive ? lasttri_ : locatebyscan(p);
  const std::size_t limit = tris_.size() + 16;
  for (std::size_t steps = 0; t >= 0 && steps < limit; ++steps) {
    const Tri& tri = tris_[t];
    std::int32_t next = -2;
    for (int k = 0; k < 3; ++k) {
      // Clockwise: the inside is right of every edge.
      if (orient2d(points_[tri.v[k]], points_[tri.v[(k + 1) % 3]], p) > 0) {
        next = tri.nb[k];
        break;
      }
    }
    if (next == -2) return t;
    t = next;
  }
  return locatebyscan(p);
}

void TriangleBuilder::insert(const point3& p) {
  const auto pi = static_cast<std::int32_t>(points_.size());
  points_.push_back(p);
  vertextri_.push_back(-1);
  startsat_.push_back(-1);
  endsat_.push_back(-1);
  if (degenerate_) return;
  if (completedlist_) complete(p.x);

  // The triangles to remove: connected to the one holding p, through
  // neighbours that are removed too.
  cavity_.clear();
  const std::int32_t start = locate(p);
  if (start < 0 || tris_[start].done || !removes(start, p)) return;
  if (mark_.size() < tris_.size()) mark_.resize(tris_.size(), 0);
  ++stamp_;
  mark_[start] = stamp_;
  cavity_.push_back(start);
  for (std::size_t i = 0; i < cavity_.size(); ++i) {
    const Tri& t = tris_[cavity_[i]];
    for (std::int32_t n : t.nb) {
      if (n < 0 || mark_[n] == stamp_) continue;
      mark_[n] = stamp_;
      if (!tris_[n].done && removes(n, p)) cavity_.push_back(n);
    }
  }
  // The list scan meets them in making order and toggles their edges so: an
  // edge between two of them goes in and out again, so the buffer ends with
  // the region's boundary edges in the order they were first put in.
  std::sort(cavity_.begin(), cavity_.end(),
            [&](std::int32_t a, std::int32_t b) { return tris_[a].seq < tris_[b].seq; });
  if (incavity_.size() < tris_.size()) incavity_.resize(tris_.size(), 0);
  ++cavitystamp_;
  for (std::int32_t c : cavity_) incavity_[c] = cavitystamp_;
  boundary_.clear();
  for (std::int32_t c : cavity_) {
    const Tri& t = tris_[c];
    for (int k = 0; k < 3; ++k) {
      const std::int32_t n = t.nb[k];
      if (n < 0 || incavity_[n] != cavitystamp_) boundary_.push_back({t.v[k], t.v[(k + 1) % 3], n});
    }
  }
  for (std::int32_t c : cavity_) {
    tris_[c].alive = false;
    free_.push_back(c);
  }

  // One new triangle per boundary edge, in buffer order.
  made_.clear();
  for (const BoundaryEdge& e : boundary_) {
    std::int32_t t;
    if (!free_.empty()) {
      t = free_.back();
      free_.pop_back();
    } else {
      t = static_cast<std::int32_t>(tris_.size());
      tris_.push_back({});
    }
    tris_[t] = Tri{{e.a, e.b, pi}, {e.outside, -1, -1}, nextseq_++, true, false};
    if (e.outside >= 0) {
      Tri& o = tris_[e.outside];
      for (int k = 0; k < 3; ++k) {
        if (o.v[k] == e.b && o.v[(k + 1) % 3] == e.a) o.nb[k] = t;
      }
    }
    // The boundary is one closed loop around p: each of its vertices starts
    // one edge and ends one.
    startsat_[e.a] = t;
    endsat_[e.b] = t;
    vertextri_[e.a] = vertextri_[e.b] = vertextri_[pi] = t;
    made_.push_back(t);
  }
  for (std::int32_t t : made_) {
    Tri& n = tris_[t];
    n.nb[1] = startsat_[n.v[1]];  // edge b -> p meets p -> b of the next
    n.nb[2] = endsat_[n.v[0]];    // edge p -> a meets a -> p of the one before
    if (completedlist_) schedule(t);
  }
  if (!made_.empty()) {
    lasttri_ = made_.back();
    bands_[band(p.y)] = pi;
  }
}

std::vector<triangle> TriangleBuilder::triangles() const {
  std::vector<std::int32_t> open;
  for (std::size_t i = 0; i < tris_.size(); ++i) {
    if (tris_[i].alive && !tris_[i].done) open.push_back(static_cast<std::int32_t>(i));
  }
  std::sort(open.begin(), open.end(),
            [&](std::int32_t a, std::int32_t b) { return tris_[a].seq < tris_[b].seq; });
  std::vector<triangle> out;
  out.reserve(completed_.size() + open.size());
  auto add = [&](const std::int32_t* v) {
    if (v[0] < 3 || v[1] < 3 || v[2] < 3) return;
    out.push_back(triangle{{points_[v[0]], points_[v[1]], points_[v[2]]}});
  };
  for (const auto& v : completed_) add(v.data());
  for (std::int32_t t : open) add(tris_[t].v);
  return out;
}

// ---- the raw triangle file ------------------------------------------------------

status triangulatepoints(TerrainHost& host, const TerrainVariant& variant,
                      const std::string& pointfile, const std::string& sortedfile,
                      const std::string& rawfile, std::size_t* triangles) {
  if (triangles) *triangles = 0;
  NumberReader in;
  if (!in.open(sortedfile)) {
    host.alert("Error opening sorted point file.");
    return status::error;
  }
  SortedPoints sorted;
  point3 p;
  if (in.readpoint(sorted.lowest) == ReadStatus::complete &&
      in.readpoint(sorted.highest) == ReadStatus::complete) {
    while (in.readpoint(p) == ReadStatus::complete) sorted.points.push_back(p);
  } else {
    sorted.lowest = sorted.highest = point3{};
  }
  in.close();
  return triangulatepoints(host, variant, sorted,
                           rawfile.empty() ? derivedpath(pointfile, ".ttin") : rawfile, triangles);
}

status triangulatepoints(TerrainHost& host, const TerrainVariant& variant,
                         const SortedPoints& sorted, const std::string& rawfile,
                         std::size_t* triangles) {
  if (triangles) *triangles = 0;
  TextWriter out;
  if (!out.open(rawfile)) {
    host.alert("Error opening triangle file.");
    return status::error;
  }
  const point3& lowest = sorted.lowest;
  const point3& highest = sorted.highest;
  const std::vector<point3>& points = sorted.points;
  // The meter's divisor counts the read that met the end as well, so the
  // percentage never reaches 100.
  const double divisor = static_cast<double>(points.size() + 1);

  TriangleBuilder builder(supertriangle(lowest, highest, 8000), variant.circlerule,
                          variant.completedlist, lowest, highest, points.size());
  if (variant.progressmeter) {
    host.print("Triangulating\n");
    host.progressstart();
  }
  std::size_t k = 0;
  for (const point3& q : points) {
    if (host.userbreak()) {
      if (variant.progressmeter) host.progressstop();
      out.close();
      return status::cancel;
    }
    ++k;
    if (variant.progressmeter) {
      host.progresspercent(static_cast<int>(std::trunc(static_cast<double>(k) / divisor * 100)));
    }
    builder.insert(q);
  }
  if (variant.progressmeter) host.progressstop();
  host.print("Done\n");
  const std::vector<triangle> made = builder.triangles();
  for (const triangle& t : made) out.tri(t);
  if (!out.close()) {
    host.alert(writefailedalert("triangle file", out.failure()));
    return status::error;
  }
  if (triangles) *triangles = made.size();
  return status::ok;
}

}  // namespace terrain
