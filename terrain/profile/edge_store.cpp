// The edge store: edges in insertion order, an exact hash lookup for the
// repeats of a TIN's shared edges, and a plan index that lists the edges a
// segment may cross.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "plan_index.h"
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
  terrain::plan_index index;
  std::vector<terrain::plan_box> boxes;   // each edge's plan box, widened by its reach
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
    std::vector<terrain::plan_segment> segments;
    segments.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const terrain::point3 &a = edges_[i].a, &b = edges_[i].b;
      // An edge with a coordinate that is not finite is listed for every
      // segment; a long edge only in the cells along it, not in all of its box.
      if (!finite4(a.x, a.y, b.x, b.y)) {
        g.boxes.push_back(terrain::plan_box::none());
        segments.push_back({a.x, a.y, b.x, b.y});
        continue;
      }
      double m = reach(a.x, a.y, b.x, b.y);
      g.boxes.push_back({std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m,
                         std::max(a.y, b.y) + m});
      segments.push_back({a.x, a.y, b.x, b.y, m});
    }
    g.index.build(segments);
  }
  const grid& g = *grid_;
  double m = reach(p[0], p[1], q[0], q[1]);
  terrain::plan_box whole{std::min(p[0], q[0]) - m, std::min(p[1], q[1]) - m,
                          std::max(p[0], q[0]) + m, std::max(p[1], q[1]) + m};
  g.index.query(terrain::plan_segment{p[0], p[1], q[0], q[1], m}, out);
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](uint32_t i) {
                             const terrain::plan_box& b = g.boxes[i];
                             return b.valid() && !b.meets(whole);
                           }),
            out.end());
}

}  // namespace profile
