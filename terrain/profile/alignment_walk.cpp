// Walking an alignment in plan and crossing its segments and arc chords with
// the TIN's edges.
#include <algorithm>
#include <cmath>
#include <string>

#include "entity_data.h"
#include "profile.h"

namespace profile {

namespace {

// The constants of the arc walk, as the profile files were always cut with
// them (a quarter turn, a full turn and a half turn, to nine decimals).
constexpr double quarter_turn = 1.570796327;
constexpr double full_turn = 6.283185308;
constexpr double half_turn = 3.141592654;

// A polyline vertex as the walk uses it: its plan point (stations are plan
// distances, whatever elevation the entity gives its vertices) and the bulge
// of the segment that starts at it.
struct vertex {
  double p[3];
  double bulge;
};

vertex plan_vertex(const double* p, double bulge) { return {{p[0], p[1], 0}, bulge}; }

// LWPOLYLINE data: group 10 (x, y, z) starts a vertex, a following group 42
// is its bulge (0 when the list gives none). Groups 90, 70 (flags: a closed
// polyline is still walked open), 40, 41 and the rest are passed over.
std::vector<vertex> lw_vertices(const resbuf* list) {
  std::vector<vertex> v;
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 10)
      v.push_back(plan_vertex(rb->rpoint(), 0));
    else if (rb->restype == 42 && !v.empty())
      v.back().bulge = rb->rreal();
  }
  return v;
}

// POLYLINE: the VERTEX entities that follow the head, each with its first
// group 10 and first group 42, up to SEQEND. Answers false when the entity
// after the head is not a VERTEX.
bool poly_vertices(profile_host& host, const int64_t head[2], std::vector<vertex>& v) {
  int64_t ent[2];
  if (host.entnext(head, ent) != RTNORM) return false;
  bool first = true;
  for (;;) {
    entity_data d(host, ent);
    if (entity_type(d.list()) != "VERTEX") return !first;
    first = false;
    const resbuf* p = find_group(d.list(), 10);
    const resbuf* b = find_group(d.list(), 42);
    if (p) v.push_back(plan_vertex(p->rpoint(), b ? b->rreal() : 0));
    int64_t next[2];
    if (host.entnext(ent, next) != RTNORM) return true;
    ent[0] = next[0];
    ent[1] = next[1];
  }
}

// Crosses the plan segment p-q with the edges in store order and records each
// crossing at the station that `station` gives for its crossing point.
template <class S>
void crossings(const cut_context& ctx, const double p[3], const double q[3], S station) {
  std::vector<uint32_t> list;
  ctx.edges.candidates(p, q, list);
  const std::vector<terrain::edge>& edges = ctx.edges.edges();
  for (uint32_t i : list) {
    double crossing[3], elevation;
    if (crossedge(ctx.host, p, q, edges[i], crossing, elevation))
      ctx.points.push_back({station(crossing), elevation});
  }
}

}  // namespace

const resbuf* find_group(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

std::string entity_type(const resbuf* list) {
  // entmake lists carry the type as RTDXF0, entget lists as group 0.
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 0 || rb->restype == RTDXF0) return rb->str();
  return {};
}

bool crossedge(profile_host& host, const double s1[3], const double s2[3],
               const terrain::edge& e, double crossing[3], double& elevation) {
  const double e1[3] = {e.a.x, e.a.y, 0}, e2[3] = {e.b.x, e.b.y, 0};
  if (host.inters(s1, s2, e1, e2, 1, crossing) != RTNORM) return false;
  crossing[2] = 0;
  const double a[3] = {e.a.x, e.a.y, e.a.z}, b[3] = {e.b.x, e.b.y, e.b.z};
  const double v1[3] = {crossing[0], crossing[1], 0}, v2[3] = {crossing[0], crossing[1], 1};
  double on_edge[3];
  if (host.inters(a, b, v1, v2, 0, on_edge) != RTNORM) return false;
  elevation = on_edge[2];
  return true;
}

double cutsegment(const cut_context& ctx, const double a[3], const double b[3], double station) {
  const double p[3] = {a[0], a[1], 0}, q[3] = {b[0], b[1], 0};
  crossings(ctx, p, q, [&](const double* i) { return station + ctx.host.distance(i, p); });
  return station + ctx.host.distance(p, q);
}

double arcstation(profile_host& host, const arc_state& arc, const double crossing[3]) {
  double a = host.angle(arc.centre, crossing);
  double a0 = arc.start_angle;
  double f = 0;  // swept angle in degrees, in the arc's direction
  if (arc.bulge > 0) {
    if (a > a0)
      f = (a - a0) / half_turn * 180;
    else if (a < a0)
      f = 360 - (a0 - a) / half_turn * 180;
  } else {
    if (a > a0)
      f = 360 - (a - a0) / half_turn * 180;
    else if (a < a0)
      f = (a0 - a) / half_turn * 180;
  }
  double start = arc.start_station, end = arc.start_station + arc.length;
  double station = start + f * arc.circumference / 360;
  // A crossing on a chord lies within the arc's sweep; an angle outside it
  // comes only from rounding, a hair before the start (which would otherwise
  // count a whole turn) or past the end.
  double sweep = arc.theta / half_turn * 180;
  if (f > sweep) station = 360 - f < f - sweep ? start : end;
  if (station < start) station = start;
  if (station > end) station = end;
  return station;
}

namespace {

// Below this bulge the walk from the centre loses digits: the centre lies
// about chord / (4 bulge) away, so its coordinates, the angles seen from it
// and the nine-decimal quarter turn that places it carry errors of that size
// into every chord point.
constexpr double flat_bulge = 1e-2;
// Below this bulge the arc's sagitta (bulge x chord / 2) is under a ten-
// billionth of the chord: the arc cannot be told from its chord.
constexpr double chord_bulge = 2e-10;

// An arc of small bulge walked without its centre: every point is reached
// from the start vertex along its chord, whose direction turns by half the
// swept angle, and a crossing's station is its radial projection on the arc
// worked within its own chord. Same chords as the walk from the centre.
double cut_flat_arc(const cut_context& ctx, const double pa[3], const double pb[3], double bulge,
                  double station) {
  profile_host& host = ctx.host;
  const double theta = 4 * std::atan(std::fabs(bulge));
  const double h = 0.5 * host.distance(pa, pb);
  const double r = h / std::sin(theta * 0.5);
  const double length = r * theta;
  const double alpha = host.angle(pa, pb);
  const double turn = bulge > 0 ? -1 : 1;
  // The point at arc length s from the start.
  auto at = [&](double s, double q[3]) {
    const double phi = s / r;
    host.polar(pa, alpha + turn * 0.5 * (theta - phi), 2 * r * std::sin(0.5 * phi), q);
  };
  auto chord = [&](const double* p, const double* q, double s0, double s1) {
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    const double dd = dx * dx + dy * dy;
    const double half = 0.5 * (s1 - s0) / r;
    crossings(ctx, p, q, [&](const double* i) {
      double t = dd > 0 ? ((i[0] - p[0]) * dx + (i[1] - p[1]) * dy) / dd : 0;
      t = std::clamp(t, 0.0, 1.0);
      return station + s0 + r * (half + std::atan((2 * t - 1) * std::tan(half)));
    });
  };
  double from[3] = {pa[0], pa[1], pa[2]};
  double s0 = 0;
  for (long k = 1; double(k) < length; ++k) {
    double q[3];
    at(double(k), q);
    chord(from, q, s0, double(k));
    std::copy(q, q + 3, from);
    s0 = double(k);
  }
  chord(from, pb, s0, length);
  return station + length;
}

}  // namespace

double cutarc(const cut_context& ctx, const double a[3], const double b[3], double bulge,
              double station) {
  profile_host& host = ctx.host;
  const double pa[3] = {a[0], a[1], 0}, pb[3] = {b[0], b[1], 0};
  if (std::fabs(bulge) < chord_bulge) return cutsegment(ctx, a, b, station);
  if (std::fabs(bulge) < flat_bulge) return cut_flat_arc(ctx, pa, pb, bulge, station);
  arc_state arc;
  arc.bulge = bulge;
  arc.start_station = station;
  arc.theta = 4 * std::atan(std::fabs(bulge));
  double h = 0.5 * host.distance(pa, pb);
  arc.radius = h / std::sin(arc.theta * 0.5);
  arc.length = arc.radius * arc.theta;
  double r = arc.radius;
  double alpha = host.angle(pa, pb);
  double centre_dir;
  if (bulge > 0 && bulge <= 1)
    centre_dir = alpha + quarter_turn;
  else if (bulge > 1)
    centre_dir = alpha - quarter_turn;
  else if (bulge >= -1)
    centre_dir = alpha - quarter_turn;
  else
    centre_dir = alpha + quarter_turn;
  double mid[3];
  host.polar(pa, alpha, h, mid);
  host.polar(mid, centre_dir, std::sqrt(r * r - h * h), arc.centre);
  arc.start_angle = host.angle(arc.centre, pa);
  arc.circumference = r * full_turn;
  // The angle that subtends one drawing unit of arc.
  double delta = (1 / arc.circumference) * 360 / 180 * half_turn;
  double w = bulge > 0 ? arc.start_angle + delta : arc.start_angle - delta;

  auto chord = [&](const double* p, const double* q) {
    crossings(ctx, p, q, [&](const double* i) { return arcstation(host, arc, i); });
  };
  double from[3] = {pa[0], pa[1], pa[2]};
  long k = 1;
  // Chords end at arc lengths 1, 2, 3 ... below L; the last one runs to B.
  if (arc.length > 1) {
    do {
      double q[3];
      host.polar(arc.centre, w, r, q);
      w = bulge > 0 ? w + delta : w - delta;
      chord(from, q);
      std::copy(q, q + 3, from);
      k = k + 1;
    } while (double(k) < arc.length);
  }
  chord(from, pb);
  return station + arc.length;
}

walk_result walkalignment(const cut_context& ctx, const int64_t ent[2], double start_station) {
  walk_result w;
  w.final_station = start_station;
  std::vector<vertex> v;
  {
    entity_data d(ctx.host, ent);
    std::string type = entity_type(d.list());
    if (type == "LWPOLYLINE")
      v = lw_vertices(d.list());
    else if (type != "POLYLINE" || !poly_vertices(ctx.host, ent, v))
      return w;
  }
  w.walked = true;
  double station = start_station;
  for (size_t i = 1; i < v.size(); ++i) {
    const vertex& a = v[i - 1];
    const vertex& b = v[i];
    if (a.bulge == 0)
      station = cutsegment(ctx, a.p, b.p, station);
    else
      station = cutarc(ctx, a.p, b.p, a.bulge, station);
    if (!w.have_ends) {
      w.have_ends = true;
      w.start_x = a.p[0];
      w.start_y = a.p[1];
    }
    w.end_x = b.p[0];
    w.end_y = b.p[1];
  }
  w.final_station = station;
  return w;
}

}  // namespace profile
