// Triangulation core: Delaunay triangulation by incremental insertion
// (Bowyer-Watson) inside a large super triangle.
//
// Every triangle is clockwise seen from above: the super triangle is, and each
// new triangle is made of a directed edge of the cleared region's boundary and
// the new point inside that region. The in-circle decision is exact, so no
// rounding makes a collinear, counter-clockwise or overlapping triangle, and a
// point exactly on a circumcircle is treated by the build's rule (circle_rule).
//
// Output order, which the triangle files keep: with a completed list (srf),
// the triangles that the sweep in x left behind, in order of completion, then
// those still open in the order they were made; with one list (SRFsrf2000),
// all in the order they were made. Triangles with a super vertex are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "large_array.h"
#include "number_file.h"
#include "point_sort.h"
#include "terrain_host.h"
#include "records.h"
#include "variant.h"
#include "status.h"

namespace terrain {

// ---- the pieces other steps reuse -------------------------------------------

// Circumcentre and radius by the bisector formula, evaluated relative to the
// source's first vertex so that survey coordinates keep their digits. Not
// finite for collinear vertices; no decision is made with these values.
void circumcircle(const triangle& source, circtriangle& target);

// Adds the edge a-b to the buffer, or removes the first stored edge equal to
// it in either direction (all six coordinates exact). After the three edges of
// every removed triangle, the buffer holds the boundary of the removed region,
// each edge in its triangle's direction.
void toggleedge(const point3& a, const point3& b, std::vector<edge>& buffer);

// The same buffer as a run of toggleedge calls on an empty vector, kept with a
// hash of the edges so that a long run (every triangle of a TIN) stays linear.
class edge_buffer {
 public:
  void toggle(const point3& a, const point3& b);
  // The edges left, in the order toggleedge would hold them.
  std::vector<edge> edges() const;
  std::size_t size() const { return count_; }

 private:
  struct entry {
    edge e;
    bool alive;
  };
  struct edge_key {
    point3 lo, hi;  // the ends in compare3d order
    bool operator==(const edge_key& o) const { return same_point(lo, o.lo) && same_point(hi, o.hi); }
  };
  struct edge_key_hash {
    std::size_t operator()(const edge_key& k) const;
  };
  std::vector<entry> entries_;
  std::unordered_map<edge_key, std::size_t, edge_key_hash> where_;
  std::size_t count_ = 0;
};

// Super triangle around a bounding box: m the larger extent, (xm, ym) the
// centre; (xm - 2s m, ym - s m), (xm, ym + s m), (xm + 2s m, ym - s m) at
// elevation 0, clockwise. s is 8000 for the triangulation, 800 for a fault
// patch.
triangle super_triangle(const point3& lowest, const point3& highest, double s);

// True when no point with x or more can reach the triangle's circumcircle:
// the exact form of "x > cx + r".
bool completed_by(const triangle& t, double x);

// ---- insertion as a plain scan of the lists -----------------------------------
// The direct form: every open triangle is tested for each point. The fast
// builder below gives the same triangles in the same order; these serve as its
// test oracle and for small lists.

// srf's insertion: completes the open triangles that x has passed (moved to
// the end of completed, in list order), removes those whose circumcircle holds
// p, and appends the new triangles.
void insertpoint(std::vector<circtriangle>& open, std::vector<circtriangle>& completed,
                 const point3& p, circle_rule rule);

// The insertion without a completed list: every triangle of the one list is
// tested (insertpointall with strictinside, insertpointarx with on_circle).
void insertpointall(std::vector<circtriangle>& list, const point3& p, circle_rule rule);

// ---- the triangulation of a point sequence ------------------------------------

// Builds the triangulation point by point. Points may come in any order; with
// a completed list they must come in ascending x. Work per point stays near
// constant: the point is located by a walk from a recent triangle nearby, and
// the triangles to remove are found from it through their neighbours. The
// triangles live in flat arrays (vertex and neighbour indices), and a removed
// triangle's slot is reused by the next one made.
//
// The completed list changes no triangle: a triangle whose circle a point has
// passed can be neither removed by it nor by any later point. So it is not
// kept during the insertions; the output order is written afterwards from
// each triangle's making order and the first later point whose x passes its
// circle.
class triangle_builder {
 public:
  // box: bounding box of the points to come (sizes the location hints);
  // expected: the number of points to come (sizes the arrays once).
  triangle_builder(const triangle& super, circle_rule rule, bool completed_list,
                  const point3& box_low, const point3& box_high, std::size_t expected);
  // The points to come given at once and taken over (no copy is made of
  // them); insert_next() then inserts them in their order.
  triangle_builder(const triangle& super, circle_rule rule, bool completed_list,
                  const point3& box_low, const point3& box_high, large_vector<point3>&& points);
  void insert(const point3& p);
  // The next of the points given at construction.
  void insert_next();
  // Completed, then open; super-vertex triangles dropped.
  std::vector<triangle> triangles() const;
  // The same triangles, handed one by one in the same order.
  template <class F>
  void each_triangle(F&& f) const {
    const output_order out = output();
    for (std::uint32_t i : out.order) {
      const std::int32_t* v = out.made[i].v;
      f(triangle{{points_[v[0]], points_[v[1]], points_[v[2]]}});
    }
  }

  // The end of the insertions: the output order is made once and the
  // insertion's own arrays are released. Then each_output hands the same
  // triangles as each_triangle as their vertices' positions in points(),
  // until f answers false; false when f ended the handing.
  void finish();
  template <class F>
  bool each_output(F&& f) const {
    for (std::uint32_t i : finished_.order) {
      if (!f(finished_.made[i].v)) return false;
    }
    return true;
  }
  // The super vertices (0..2), then every point given.
  const large_vector<point3>& points() const { return points_; }

 private:
  struct tri_slot {
    std::int32_t v[3];   // v[0] < 0: a free slot; v[2] is the point that made it
    std::int32_t nb[3];  // across edge v[i] -> v[i+1]; -1 outside the super triangle
    std::uint32_t rank;  // position among the triangles its point made
    std::uint32_t stamp; // of the last insertion that tested it (see stamp_)
  };
  // Making order: by the point that made it, then by rank.
  static std::uint64_t seq(const tri_slot& t) {
    return static_cast<std::uint64_t>(t.v[2]) << 32 | t.rank;
  }
  triangle geometry(const tri_slot& t) const {
    return triangle{{points_[t.v[0]], points_[t.v[1]], points_[t.v[2]]}};
  }
  bool removes(std::int32_t t, const point3& p) const;
  std::int32_t locate(const point3& p) const;
  std::int32_t locate_by_scan(const point3& p) const;
  std::size_t band(double y) const;
  // A triangle to write: its vertices and its rank among the triangles its
  // point made.
  struct made_triangle {
    std::int32_t v[3];
    std::uint32_t rank;
  };
  struct output_order {
    large_vector<made_triangle> made;            // in making order
    large_vector<std::uint32_t> order;  // positions in made, in output order
  };
  std::size_t completion(const std::int32_t* v) const;
  output_order output() const;
  void insert_at(std::int32_t pi);

  circle_rule rule_;
  bool completed_list_;
  bool degenerate_ = false;  // super triangle of no extent: nothing is inserted
  large_vector<point3> points_;  // 0..2 the super vertices, then every point given
  std::size_t inserted_ = 3;      // points_ before this have been inserted
  output_order finished_;
  large_vector<tri_slot> tris_;
  std::vector<std::int32_t> free_;
  large_vector<std::int32_t> vertex_tri_;
  std::int32_t last_tri_ = 0;
  // Location hints: the last vertex inserted in each horizontal band.
  double band_low_ = 0;
  double band_scale_ = 0;
  std::vector<std::int32_t> bands_;
  // Scratch of one insertion.
  struct cavity_edge {
    std::int32_t a, b, outside;
  };
  std::vector<std::int32_t> cavity_;
  std::vector<cavity_edge> boundary_;
  std::vector<std::int32_t> made_;
  large_vector<std::int32_t> starts_at_;  // by vertex: the new triangle whose edge starts there
  large_vector<std::int32_t> ends_at_;
  // A triangle's stamp is stamp_ when tested in this insertion and kept,
  // stamp_ + 1 when removed.
  std::uint32_t stamp_ = 0;
};

// The same triangulation as plain scans of the lists (the oracle of
// triangle_builder); points in ascending x when completed_list is set.
std::vector<triangle> triangulate_by_scan(const triangle& super, circle_rule rule,
                                        bool completed_list, const std::vector<point3>& points);

// ---- the raw triangle file ------------------------------------------------------

// Triangulates the sorted point file into the raw triangle file: raw_file, or
// when that is empty the point file's path with ".ttin". Gives 0, status::error
// after an alert (also when the raw file could not be written whole), or
// status::cancel after a user break (the raw file is then left empty). triangles
// (optional) receives the number of triangles written.
status triangulatepoints(terrain_host& host, const terrain_variant& variant,
                      const std::string& point_file, const std::string& sorted_file,
                      const std::string& raw_file = {}, std::size_t* triangles = nullptr);

// The same from the sorted points in memory (taken over), into raw_file. A
// failed write names named_as (the project triangle file the raw one is made
// for), or raw_file when that is empty.
status triangulatepoints(terrain_host& host, const terrain_variant& variant,
                         sorted_points&& sorted, const std::string& raw_file,
                         std::size_t* triangles = nullptr, const std::string& named_as = {});

// The same into a writer the caller has opened and closes: the triangles
// are handed to out and counted in triangles. Gives 0, or status::cancel
// after a user break, polled once a point inserted and once a triangle
// written (what was written is then to be given up).
status triangulate_into(terrain_host& host, const terrain_variant& variant, sorted_points&& sorted,
                       text_writer& out, std::size_t& triangles);

}  // namespace terrain
