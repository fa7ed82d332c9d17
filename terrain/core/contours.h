// Contour slicing and chaining over a TIN.
//
// For one elevation every triangle gives at most one contour segment; the
// segments are oriented, sorted and cleared of duplicates, then linked into
// chains, and each chain is either drawn or dropped. Both builds of the terrain
// model run this code; where they differ (how a chain is finished and what
// makes a chain worth drawing) the difference is a contour_variant.
//
// Matching of chain points uses compare2dtol (plan, tolerance 0.00001): the
// crossing of one TIN edge is computed by two triangles from different anchor
// vertices and may differ in its last digits. Closure during growth is exact
// (compare3d); closure in the draw decision is by tolerance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "terrain_host.h"
#include "records.h"

namespace terrain {

// ---- the TIN as contouring sees it -----------------------------------------

struct contour_tin {
  std::vector<triangle> triangles;  // file order
  // Edges that belong to exactly one triangle (an odd number of them, as
  // toggling each triangle's edges leaves them): the outer rim and the rims
  // of voids, in no particular order.
  std::vector<edge> hull;
  // Lowest and highest vertex elevation; both 0 for an empty file.
  double zmin = 0;
  double zmax = 0;
};

enum class tin_load {
  loaded,
  cannot_open,
  userbreak,  // the break was seen while the triangles were read
  bad_record,  // a line of the file is no triangle (alerted)
};

// Reads every complete triangle of a triangle file, toggling its edges
// (p1 p2), (p2 p3), (p3 p1) into the hull list (toggleedge's list, kept by
// edge_buffer) and widening the elevation range. The user break is polled once
// per triangle.
tin_load load_contour_tin(terrain_host& host, const std::string& path, contour_tin& tin);

// The hull of contour_tin: the edges an odd number of the triangles hold,
// points compared exactly. A flat table holds only the edges not yet matched,
// so the memory is that of the open rim, not of every edge.
std::vector<edge> hull_edges(const std::vector<triangle>& triangles);

// ---- segments of one elevation ---------------------------------------------

enum segment_state : std::int32_t {
  seg_free = 0,   // not yet in any chain
  seg_taken = 1,  // found by the chain being built
  seg_used = 2,   // found by an earlier chain of this elevation
};

struct contourseg {
  point3 start;  // both points at the contour elevation
  point3 end;
  std::int32_t state = seg_free;
};

// Cuts every triangle at elevation d, in file order, appending at most one
// segment per triangle (segs is cleared first). Flat triangles and those not
// reaching d give nothing. A triangle with a vertex exactly at d is cut as if
// that vertex lay above d (an edge at d belongs to the triangle that falls
// away from it, and flat ground at d is closed round). True when some vertex
// lies at d.
bool slicetriangles(const std::vector<triangle>& triangles, double d,
                    std::vector<contourseg>& segs);

// Orients every segment so that its start precedes its end (compare3d), sorts
// by start and then end, and removes exact duplicates. The stable sort gives
// the order of the bubble sort below, which stays as its oracle.
void sortsegments(std::vector<contourseg>& segs);
void sort_segments_bubble(std::vector<contourseg>& segs);

// The same order for an elevation through vertices, where a segment cut by
// both triangles of its edge is a ridge at the elevation (both fall away from
// it): each such pair leaves the list and one copy goes to ridges.
void sort_segments_ridges(std::vector<contourseg>& segs, std::vector<contourseg>& ridges);

// True when a single remaining segment lies on an inner TIN edge: it equals
// (exactly, either direction) a triangle edge exactly twice. Such a segment is
// the boundary between two triangles rising away on both sides, and is
// dropped.
bool lone_inner_edge(const contourseg& seg, const std::vector<triangle>& triangles);

// The number of free segments.
int countfreesegs(const std::vector<contourseg>& segs);

// ---- chaining ---------------------------------------------------------------

// How the segment list is searched while chains grow: by scans from the first
// record, as the rules are written, or through an index of the segment ends
// by narrow bands of x that finds the same segment. The scans are the oracle
// of the index.
enum class scan_method { plain, indexed };

// Where the two builds differ in chaining.
struct contour_variant {
  // After growth, chains that neither close nor reach the hull at both ends
  // are repaired up to this many times: the outermost record at a dead end is
  // dropped and growth tried again from the point before it (SRFsrf2000: 10).
  int repair_passes = 0;
  // A chain that meets a segment of its elevation outside itself (a chain
  // drawn earlier, or a segment still free) is drawn (srf).
  bool touching_test = true;
  // The contour and index layers are cleared before they are made
  // (SRFsrf2000); srf makes them first.
  bool erase_layers_first = false;
  // The project settings are saved after a complete run (srf).
  bool savesettings = true;
};

inline constexpr contour_variant srf_contours{};
inline constexpr contour_variant srf2000_contours{10, false, true, false};

// The segments of one elevation with the searches chaining makes in them.
class segment_pool {
 public:
  segment_pool(std::vector<contourseg>& segs, scan_method method);

  // Lowest index of a free segment whose start or end matches p, -1 when none.
  int find(const point3& p) const;
  // True when p matches the start or end of a segment not taken by the chain
  // being built.
  bool touches(const point3& p) const;
  int first_free() const;
  int free_count() const { return free_; }
  void take(int i);
  // Every segment taken by the finished chain becomes used.
  void settle();
  const contourseg& operator[](int i) const { return segs_[static_cast<std::size_t>(i)]; }

 private:
  // Segments listed by the 0.0001-wide band of plan x that holds their start
  // or end; a match within the tolerance lies in a neighbouring band.
  using band_map = std::unordered_map<std::int64_t, std::vector<std::int32_t>>;
  template <class F>
  void nearby(const point3& p, F&& visit) const;

  std::vector<contourseg>& segs_;
  scan_method method_;
  int free_ = 0;
  mutable int firstfree_ = 0;
  std::vector<std::int32_t> taken_;  // indices of state 1
  band_map starts_;
  band_map ends_;
};

// A chain under construction: records R[0] .. R[L-1], each record's end
// meeting the next one's start.
class contour_chain {
 public:
  explicit contour_chain(scan_method method) : method_(method) {}
  void clear();
  std::size_t size() const { return records_.size(); }
  const edge& front() const { return records_.front(); }
  const edge& back() const { return records_.back(); }
  const std::deque<edge>& records() const { return records_; }
  void push_back(const edge& e);
  void push_front(const edge& e);
  void pop_back();
  void pop_front();
  // 1 when a record equals the candidate in either direction (compare2dtol on
  // both points), else 0.
  int contains(const edge& candidate) const;
  std::vector<edge> to_vector() const { return {records_.begin(), records_.end()}; }

 private:
  void index(const edge& e);
  void unindex(const edge& e);
  scan_method method_;
  std::deque<edge> records_;
  std::unordered_map<std::int64_t, std::vector<edge>> bystart_;
};

// The rule as written: 1 when some record of the chain equals the candidate
// in either direction, by compare2dtol on both points.
int segmentinchain(const edge& candidate, const std::deque<edge>& chain);

// Grows the chain at its end from its last point; stops when nothing matches
// or the chain closes exactly. True when it closed.
bool grow_at_end(contour_chain& chain, segment_pool& pool);
// The same at the start, from the chain's first point.
bool grow_at_start(contour_chain& chain, segment_pool& pool);
// Starts a chain with the first free segment and grows it at the end and,
// unless it closed, at the start.
void growchain(contour_chain& chain, segment_pool& pool);

// True when the point lies on some hull edge: within 0.001 of the line
// through a non-vertical edge, measured across it (no range check), or on a
// vertical edge's x with y between its ends, the ends included.
bool on_hull(const point3& p, const std::vector<edge>& hull);

// One repair pass (SRFsrf2000): true when the chain is closed or ends on the
// hull at both ends; otherwise drops the record at each end that is off the
// hull and grows again from there. A chain of one record is left as it is.
bool extendchain(contour_chain& chain, const std::vector<edge>& hull, segment_pool& pool);

// The draw decision: closed (compare2dtol), both ends on the hull, or, with
// the touching test, meeting a segment of the elevation that is not the
// chain's own.
bool keepchain(const contour_chain& chain, const std::vector<edge>& hull, const segment_pool& pool,
               const contour_variant& variant);

// Scratch of one elevation, reused from one elevation to the next.
struct contour_work {
  std::vector<contourseg> segs;
  std::vector<contourseg> ridges;
};

// The ridges of one elevation, drawn as spurs: the contour of an elevation a
// hair lower runs up one side of a ridge and back down the other, so a ridge
// is walked out and back from the point where it meets a contour.
class ridge_spurs {
 public:
  explicit ridge_spurs(const std::vector<contourseg>& ridges);
  // The chain with every ridge not yet drawn that meets one of its points
  // (or meets such a ridge) walked out and back there.
  std::vector<edge> splice(const std::vector<edge>& chain);
  // A closed walk over a group of ridges that met no chain; empty when every
  // ridge is drawn.
  std::vector<edge> next_alone();

 private:
  using point_key = std::tuple<double, double, double>;
  static point_key key_of(const point3& p);
  void walk(const point3& p, std::vector<edge>& out);
  const std::vector<contourseg>& ridges_;
  std::vector<bool> used_;
  std::size_t left_;
  std::map<point_key, std::vector<std::int32_t>> at_;
};

// Chains the ordered segments of one elevation (all states are reset to free)
// and hands every chain to be drawn to draw(), in order, each before the next
// chain is built, with the ridges of the elevation spliced in (then those
// that met no chain). Stops and answers false as soon as draw() answers
// false.
bool chain_segments(std::vector<contourseg>& segs, const std::vector<edge>& hull,
                   const contour_variant& variant, scan_method method,
                   const std::function<bool(const std::vector<edge>&)>& draw,
                   const std::vector<contourseg>& ridges = {});

// Slices, orders and chains one elevation and hands every chain to be drawn to
// draw(), in order, each before the next chain is built. Stops and answers
// false as soon as draw() answers false.
bool contour_elevation(const contour_tin& tin, double d, const contour_variant& variant,
                      scan_method method, contour_work& work,
                      const std::function<bool(const std::vector<edge>&)>& draw);

// The chains drawn at one elevation (for tests and tools).
std::vector<std::vector<edge>> contour_chains(const contour_tin& tin, double d,
                                             const contour_variant& variant,
                                             scan_method method = scan_method::indexed);

}  // namespace terrain
