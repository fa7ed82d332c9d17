// Cut and fill between two TINs by overlaying their triangles: the plan of
// every existing triangle is clipped to every proposed triangle, each piece
// is fanned into triangles, and each of these becomes a prism whose height
// at a corner is the proposed minus the existing elevation there. No grid,
// so no grid error. Host-free: plain records in, prisms and totals out.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "profile.h"

namespace overlay {

using terrain::triangle;

struct plan_point {
  double x, y;
};

// The piece of one existing triangle while it is clipped. A triangle clipped
// by three half-planes has at most 6 corners; rounding can add more, so the
// polygon grows rather than drop any.
struct clippoly {
  std::vector<plan_point> v;
};

// Three plan corners, each with dz = proposed minus existing elevation.
struct prism {
  double x1, y1, dz1, x2, y2, dz2, x3, y3, dz3;
};

// Cut (0 or negative) and fill (0 or positive) volumes.
struct totals {
  double cut = 0, fill = 0;
};

// Side of p against the directed line a->b: (c - a)(py - b) - (d - b)(px - a)
// for a = (a, b), b = (c, d). Negative is strictly to the right, the inside
// of a clockwise triangle.
double side(plan_point a, plan_point b, plan_point p);

// The crossing of the line a->b with the segment p-n whose ends lie on
// different sides of it (sp, sn their sides: one negative, the other not),
// taken along the segment: p + t (n - p) with t = sp / (sp - sn). Exact at an
// end that lies on the line. It replaces the crossing of two infinite lines
// from products of absolute coordinates, which throws the point far off where
// the lines are nearly parallel, as along an edge the surfaces share.
plan_point intersect_xy(plan_point p, plan_point n, double sp, double sn);

// Keeps the part of the polygon strictly right of a->b (a point on the line
// is outside); `work` is scratch space, kept between calls to save allocations.
void clipbyedge(clippoly& poly, plan_point a, plan_point b, clippoly& work);

// dz at (x, y): the proposed plane minus the existing plane.
double planediff(const triangle& proposed, const triangle& existing, double x, double y);

// Appends the fan of prisms (V0 V1 V2), (V0 V2 V3), ... of a piece of 3 or
// more corners, each corner with its own dz.
void fanprisms(const clippoly& poly, const triangle& proposed, const triangle& existing,
               std::vector<prism>& store);

// Scratch polygons of the clip, reused from pair to pair.
struct clip_work {
  clippoly poly, work;
};

// Clips the plan of `existing` by the directed edges 1->2, 2->3, 3->1 of the
// (clockwise) `proposed` triangle and fans what remains into the store.
void clipbytriangle(const triangle& existing, const triangle& proposed, std::vector<prism>& store,
                    clip_work& w);

// Every proposed triangle in file order against every existing triangle in
// file order: the plain form, and the oracle of `overlay_tins`.
void overlay_plain(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                  std::vector<prism>& store);

// The same prisms in the same order, from a plan grid of the existing
// triangles that passes over only pairs whose clip is empty. `after` (when
// given) runs after each proposed triangle, and the overlay stops when it
// answers false; it may take the prisms out of the store.
void overlay_tins(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                 std::vector<prism>& store, const std::function<bool()>& after = nullptr);

// The number of pairs `overlay_tins` clips, counted up to just past `limit`:
// the work of an overlay, known before it starts. `after` (when given) runs
// after each proposed triangle, and the counting stops when it answers false
// (a user break): the count is then that of the triangles before.
double overlay_pairs(const std::vector<triangle>& proposed, const std::vector<triangle>& existing,
                    double limit, const std::function<bool()>& after = nullptr);

// The totals sumprisms gives for the prisms of overlay_tins, to the last bit,
// without keeping them: the prisms of one proposed triangle are summed as
// soon as it has been clipped against the existing index, so the memory held
// is the two surfaces and the index, whatever the overlay's size.
totals overlay_volumes(const std::vector<triangle>& proposed, const std::vector<triangle>& existing);

// For a prism whose corners' dz have both signs: the volume on the side of
// the corner whose sign no other corner shares (negative: cut), cut off by
// the line where dz = 0; `area` is the prism's plan area.
double split_corner(double dz1, double dz2, double dz3, double area);

// Running sums of prisms in the order they come: mean dz times the plan
// area by Heron's rule. A prism whose corners lie on both sides of dz = 0 is
// split there, each side adding to its own total; any other prism of mean dz
// 0 is passed over, and one whose Heron product rounds below 0 (a sliver)
// adds nothing.
struct prism_sum {
  totals sums;
  void add(const prism& p);
};

// The sums of the prisms in store order.
totals sumprisms(const std::vector<prism>& store);

}  // namespace overlay
