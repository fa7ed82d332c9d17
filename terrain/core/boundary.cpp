#include "boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "number_file.h"
#include "predicates.h"
#include "record_check.h"

namespace terrain {

bool read_boundary(const std::string& path, std::vector<edge>& segments) {
  number_reader in;
  if (!in.open(path)) return false;
  edge e;
  while (in.read_edge(e) == number_read_status::complete) segments.push_back(e);
  return true;
}

namespace {

template <class Lines>
std::string first_repeated_segment(Lines& lines) {
  using plan_point = std::pair<double, double>;
  struct segment {
    plan_point a, b;  // a before b
    long line;
  };
  std::vector<segment> segments;
  std::map<plan_point, long> ends;  // how many segment ends lie at a point
  double v[6];
  long number = 0;
  std::string_view line;
  while (lines.next(line)) {
    ++number;
    if (blank_line(line) || check_line(line, kBoundaryRecords, v).fault != line_fault::none) continue;
    plan_point a{v[0], v[1]}, b{v[3], v[4]};
    // A segment of no length never counts in the inside test.
    if (a == b) continue;
    if (b < a) std::swap(a, b);
    segments.push_back({a, b, number});
    ++ends[a];
    ++ends[b];
  }
  std::map<std::pair<plan_point, plan_point>, long> first;  // the line each segment came on first
  for (const segment& s : segments) {
    const auto [at, added] = first.try_emplace({s.a, s.b}, s.line);
    if (added || (ends[s.a] % 2 == 0 && ends[s.b] % 2 == 0)) continue;
    return "Boundary file line " + std::to_string(s.line) + " repeats the segment of line " +
           std::to_string(at->second) +
           ", which leaves a loop open at its ends.  Delete one of the two lines.  Command "
           "terminates.";
  }
  return "";
}

}  // namespace

std::string check_repeated_segments(std::string_view text) {
  text_lines lines(text);
  return first_repeated_segment(lines);
}

std::string check_repeated_segment_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  block_lines lines(f);
  std::string message = first_repeated_segment(lines);
  std::fclose(f);
  return message;
}

namespace {

bool clear_of(const edge& s, double xlo, double xhi, double ylo, double yhi) {
  return std::max(s.a.x, s.b.x) < xlo || std::min(s.a.x, s.b.x) > xhi ||
         std::max(s.a.y, s.b.y) < ylo || std::min(s.a.y, s.b.y) > yhi;
}

// True when p lies on the closed plan segment a-b.
bool on_segment(const point3& a, const point3& b, const point3& p) {
  return orient2d(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// The segment reaches the triangle's open inside without crossing any of
// its edges properly: an end strictly inside, or two points of the segment
// on the triangle's rim (its ends there, or vertices it runs through) that
// share no edge, so that the chord between them runs through the inside, as
// a boundary from a TIN vertex to the opposite edge does.
bool enters_inside(const triangle& t, const edge& s) {
  const int turn = orient2d(t.v[0], t.v[1], t.v[2]);
  if (turn == 0) return false;  // no inside
  unsigned rims[4];  // edges (bit k: v[k]-v[k+1]) of each rim point found
  int found = 0;
  auto rim_of = [&](const point3& p) {
    unsigned bits = 0;
    for (int k = 0; k < 3; ++k) {
      if (on_segment(t.v[k], t.v[(k + 1) % 3], p)) bits |= 1u << k;
    }
    return bits;
  };
  for (const point3* end : {&s.a, &s.b}) {
    int inside = 0;
    for (int k = 0; k < 3; ++k) inside += orient2d(t.v[k], t.v[(k + 1) % 3], *end) == turn;
    if (inside == 3) return true;
    if (const unsigned bits = rim_of(*end)) rims[found++] = bits;
  }
  for (const point3& v : t.v) {
    if (on_segment(s.a, s.b, v) && !same_plan(v, s.a) && !same_plan(v, s.b)) rims[found++] = rim_of(v);
  }
  for (int i = 0; i < found; ++i) {
    for (int j = i + 1; j < found; ++j) {
      if ((rims[i] & rims[j]) == 0) return true;
    }
  }
  return false;
}

bool crosses_one(const triangle& t, const edge& s) {
  for (int k = 0; k < 3; ++k) {
    if (segments_cross(t.v[k], t.v[(k + 1) % 3], s.a, s.b)) return true;
  }
  return enters_inside(t, s);
}

// The interior point ((x1 + 2 x2 + x3) / 4, (y1 + 2 y2 + y3) / 4) as the
// inside test computes it.
point3 interior_point(const triangle& t) {
  const point3& p1 = t.v[0];
  const point3& p2 = t.v[1];
  const point3& p3 = t.v[2];
  return {((p2.x + p3.x) * 0.5 + (p2.x + p1.x) * 0.5) * 0.5,
          ((p2.y + p3.y) * 0.5 + (p2.y + p1.y) * 0.5) * 0.5, 0};
}

bool counts_for(const edge& segment, const point3& p) {
  const point3& s1 = segment.a;
  const point3& s2 = segment.b;
  if (!(std::min(s1.y, s2.y) < p.y && p.y <= std::max(s1.y, s2.y))) return false;
  if (!(p.x <= std::max(s1.x, s2.x))) return false;
  if (s1.x != s2.x) {
    const double xi = (p.y - s1.y) * (s2.x - s1.x) / (s2.y - s1.y) + s1.x;
    if (!(xi >= p.x || std::fabs(p.x - xi) < 0.001)) return false;
  }
  return true;
}

}  // namespace

bool crossesboundary(const triangle& t, const std::vector<edge>& segments) {
  const double xlo = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
  const double xhi = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
  const double ylo = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
  const double yhi = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
  for (const edge& s : segments) {
    // A segment clear of the triangle's extent crosses none of its edges.
    if (!clear_of(s, xlo, xhi, ylo, yhi) && crosses_one(t, s)) return true;
  }
  return false;
}

bool insideboundary(const triangle& t, const edge* segments, std::size_t count) {
  const point3 p = interior_point(t);
  int crossings = 0;
  for (std::size_t i = 0; i < count; ++i) crossings += counts_for(segments[i], p) ? 1 : 0;
  return crossings % 2 == 1;
}

boundary_index::boundary_index(std::vector<edge> segments) : segments_(std::move(segments)) {
  std::vector<plan_segment> plan;
  plan.reserve(segments_.size());
  for (const edge& s : segments_) plan.push_back({s.a.x, s.a.y, s.b.x, s.b.y});
  index_.build(plan);
}

bool boundary_index::crosses(const triangle& t) const {
  if (segments_.empty()) return false;
  const double xlo = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
  const double xhi = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
  const double ylo = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
  const double yhi = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
  // A segment that crosses the triangle has a point in its extent; a NaN
  // vertex leaves no extent to narrow by.
  bool nan = false;
  for (const point3& v : t.v) nan = nan || std::isnan(v.x) || std::isnan(v.y);
  index_.query(nan ? plan_box::none() : plan_box{xlo, ylo, xhi, yhi}, found_);
  for (std::uint32_t i : found_) {
    if (!clear_of(segments_[i], xlo, xhi, ylo, yhi) && crosses_one(t, segments_[i])) return true;
  }
  return false;
}

bool boundary_index::inside(const triangle& t) const {
  if (segments_.empty()) return false;
  const point3 p = interior_point(t);
  // A segment that counts passes through the level of p.y at or right of p,
  // or less than 0.001 left of it.
  index_.query(plan_box{p.x - 0.002, p.y, INFINITY, p.y}, found_);
  int crossings = 0;
  for (std::uint32_t i : found_) crossings += counts_for(segments_[i], p) ? 1 : 0;
  return crossings % 2 == 1;
}

}  // namespace terrain
