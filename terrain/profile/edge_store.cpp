// The edge store: edges in insertion order, an exact hash lookup for the
// repeats of a TIN's shared edges, and a plan grid that lists the edges a
// segment may cross.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "plan_grid.h"
#include "profile.h"

namespace profile {

namespace {

uint64_t mix(uint64_t h) {
  // splitmix64 finaliser.
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h;
}

uint64_t hash_coord(double v) {
  // -0 and 0 are equal points, so they must hash alike.
  v += 0.0;
  return std::bit_cast<uint64_t>(v);
}

uint64_t hash_point(double x, double y, double z) {
  return mix(hash_coord(x) ^ mix(hash_coord(y) ^ mix(hash_coord(z))));
}

uint64_t hash_point(const terrain::point3& p) { return hash_point(p.x, p.y, p.z); }

// The same for an edge in either direction.
uint64_t hash_edge(const terrain::edge& e) { return hash_point(e.a) + hash_point(e.b); }

constexpr uint32_t empty_slot = UINT32_MAX;

}  // namespace

bool sameedge(const terrain::edge& a, const terrain::edge& b) {
  // Exact equality of x, y and z (so -0 equals 0), as hash_point makes it.
  auto same = [](const terrain::point3& p, const terrain::point3& q) {
    return p.x == q.x && p.y == q.y && p.z == q.z;
  };
  return (same(a.a, b.a) && same(a.b, b.b)) || (same(a.a, b.b) && same(a.b, b.a));
}

// Open addressing over store positions; equality is sameedge itself, so the
// lookup answers exactly what a scan of the store with sameedge would.
struct edge_store::lookup {
  std::vector<uint32_t> slots;
  size_t used = 0;

  size_t find(const std::vector<terrain::edge>& edges, const terrain::edge& e, bool& found) const {
    size_t mask = slots.size() - 1;
    size_t i = hash_edge(e) & mask;
    while (slots[i] != empty_slot) {
      if (sameedge(edges[slots[i]], e)) {
        found = true;
        return i;
      }
      i = (i + 1) & mask;
    }
    found = false;
    return i;
  }

  void grow(const std::vector<terrain::edge>& edges, size_t want) {
    size_t n = 64;
    while (n < 2 * want) n *= 2;
    if (n <= slots.size()) return;
    slots.assign(n, empty_slot);
    for (uint32_t k = 0; k < used; ++k) {
      size_t mask = n - 1;
      size_t i = hash_edge(edges[k]) & mask;
      while (slots[i] != empty_slot) i = (i + 1) & mask;
      slots[i] = k;
    }
  }
};

struct edge_store::grid {
  terrain::plan_grid cells;
  std::vector<terrain::plan_box> boxes;   // each edge's plan box, widened by its reach
  std::vector<uint32_t> always;  // edges with a coordinate that is not finite
  std::vector<uint32_t> stamp;
  uint32_t round = 0;
};

edge_store::edge_store() : lookup_(new lookup), grid_(nullptr) { lookup_->grow(edges_, 0); }

edge_store::~edge_store() {
  delete lookup_;
  delete grid_;
}

void edge_store::reserve(size_t n) {
  edges_.reserve(n);
  lookup_->grow(edges_, n);
}

bool edge_store::contains(const terrain::edge& e) const {
  bool found;
  lookup_->find(edges_, e, found);
  return found;
}

void edge_store::append(const terrain::edge& e) {
  edges_.push_back(e);
  lookup_->grow(edges_, edges_.size());
  bool found;
  // A repeat appended on purpose (append does no lookup) keeps the first
  // one's slot; it is found through either.
  size_t slot = lookup_->find(edges_, e, found);
  if (!found) lookup_->slots[slot] = static_cast<uint32_t>(edges_.size() - 1);
  lookup_->used = edges_.size();
  delete grid_;
  grid_ = nullptr;
}

bool edge_store::add_unique(const terrain::edge& e) {
  if (contains(e)) return false;
  append(e);
  return true;
}

namespace {

// How far a host's bounded intersection may reach beyond a segment's ends:
// a margin above any tolerance a host applies to "lies on the segment", so
// that the grid never leaves out an edge the host would report crossed.
double reach(double x1, double y1, double x2, double y2) {
  double len = std::hypot(x2 - x1, y2 - y1);
  double big = std::max(std::max(std::fabs(x1), std::fabs(y1)),
                        std::max(std::fabs(x2), std::fabs(y2)));
  return 1e-6 * (1 + len) + 1e-9 * big;
}

bool finite4(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Calls f(box) for the pieces of the plan segment (x1, y1)-(x2, y2), each
// no longer than step and widened by m. Neighbouring pieces overlap by the
// margin, so the rounding of the split points leaves no gap.
template <class F>
void pieces(double x1, double y1, double x2, double y2, double m, double step, F f) {
  double len = std::hypot(x2 - x1, y2 - y1);
  long count = 1;
  if (step > 0 && len > step) count = static_cast<long>(std::min(len / step, 1e7)) + 1;
  for (long k = 0; k < count; ++k) {
    double t0 = double(k) / double(count), t1 = double(k + 1) / double(count);
    double ax = k == 0 ? x1 : x1 + (x2 - x1) * t0;
    double ay = k == 0 ? y1 : y1 + (y2 - y1) * t0;
    double bx = k + 1 == count ? x2 : x1 + (x2 - x1) * t1;
    double by = k + 1 == count ? y2 : y1 + (y2 - y1) * t1;
    f(terrain::plan_box{std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m,
               std::max(ay, by) + m});
  }
}

// Clips the plan segment to the box (Liang-Barsky); false when it misses.
bool clip(double& x1, double& y1, double& x2, double& y2, const terrain::plan_box& b) {
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - b.x0, b.x1 - x1, y1 - b.y0, b.y1 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
  if (t0 > 0) x1 = ax, y1 = ay;
  if (t1 < 1) x2 = bx, y2 = by;
  return true;
}

}  // namespace

void edge_store::candidates(const double p[3], const double q[3],
                           std::vector<uint32_t>& out) const {
  out.clear();
  size_t n = edges_.size();
  if (plain_scan_ || !finite4(p[0], p[1], q[0], q[1])) {
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint32_t>(i);
    return;
  }
  if (!grid_) {
    grid_ = new grid;
    grid& g = *grid_;
    g.boxes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const terrain::point3 &a = edges_[i].a, &b = edges_[i].b;
      if (!finite4(a.x, a.y, b.x, b.y)) {
        g.always.push_back(static_cast<uint32_t>(i));
        g.boxes.push_back(terrain::plan_box::none());
        continue;
      }
      double m = reach(a.x, a.y, b.x, b.y);
      g.boxes.push_back({std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m,
                         std::max(a.y, b.y) + m});
    }
    g.cells.setup(g.boxes);
    // A long edge is listed only in the cells along it, not in all of its box.
    for (size_t i = 0; i < n; ++i) {
      if (!g.boxes[i].valid()) continue;
      const terrain::point3 &a = edges_[i].a, &b = edges_[i].b;
      double m = reach(a.x, a.y, b.x, b.y);
      pieces(a.x, a.y, b.x, b.y, m, g.cells.cell_size(),
             [&](const terrain::plan_box& piece) { g.cells.add(static_cast<uint32_t>(i), piece); });
    }
    g.stamp.assign(n, 0);
  }
  grid& g = *grid_;
  if (++g.round == 0) {
    std::fill(g.stamp.begin(), g.stamp.end(), 0);
    g.round = 1;
  }
  double m = reach(p[0], p[1], q[0], q[1]);
  terrain::plan_box whole{std::min(p[0], q[0]) - m, std::min(p[1], q[1]) - m,
                 std::max(p[0], q[0]) + m, std::max(p[1], q[1]) + m};
  // Only the part of the segment near the edges' extent can meet one: a
  // segment far longer than the TIN is not cut into pieces outside it. The
  // clip box is widened by the margin and a rounding allowance.
  terrain::plan_box ext = g.cells.extent();
  double slack = m + 1e-12 * (std::fabs(ext.x0) + std::fabs(ext.x1) + std::fabs(ext.y0) +
                              std::fabs(ext.y1) + std::hypot(q[0] - p[0], q[1] - p[1]));
  ext = {ext.x0 - slack, ext.y0 - slack, ext.x1 + slack, ext.y1 + slack};
  double x1 = p[0], y1 = p[1], x2 = q[0], y2 = q[1];
  bool near = clip(x1, y1, x2, y2, ext);
  auto take = [&](uint32_t i) {
    if (g.stamp[i] == g.round) return;
    g.stamp[i] = g.round;
    const terrain::plan_box& b = g.boxes[i];
    if (b.x0 <= whole.x1 && whole.x0 <= b.x1 && b.y0 <= whole.y1 && whole.y0 <= b.y1)
      out.push_back(i);
  };
  if (near) {
    // The margin grows with the segment's length: for a segment far longer
    // than the cells (a vertex at a wild coordinate) each piece covers many
    // cells, and the pieces together would visit the grid many times over.
    // Then one visit of the cells under the segment's box costs less and
    // lists every edge the pieces would.
    const double step = g.cells.cell_size();
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double count = step > 0 && len > step ? std::min(len / step, 1e7) + 1 : 1;
    const terrain::plan_box piece{x1 - m, y1 - m, x1 + step + m, y1 + step + m};
    if (count * double(g.cells.cells_of(piece)) > double(g.cells.cells_of(ext)))
      g.cells.visit({std::max(whole.x0, ext.x0), std::max(whole.y0, ext.y0),
                     std::min(whole.x1, ext.x1), std::min(whole.y1, ext.y1)},
                    take);
    else
      pieces(x1, y1, x2, y2, m, step, [&](const terrain::plan_box& b) { g.cells.visit(b, take); });
  }
  for (uint32_t i : g.always) out.push_back(i);
  std::sort(out.begin(), out.end());
}

}  // namespace profile
