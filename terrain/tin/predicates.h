// Exact plan predicates. Each gives the sign the formula has in exact
// arithmetic on the double inputs: a floating-point evaluation with an error
// bound decides the ordinary cases, and expansion arithmetic (sums of
// non-overlapping doubles) the rest. Being exact, the answers do not depend on
// where the coordinates' origin lies.
#pragma once

#include <cstddef>

#include "records.h"

namespace terrain {

// > 0 when a, b, c turn counter-clockwise, < 0 clockwise, 0 collinear (plan).
int orient2d(const point3& a, const point3& b, const point3& c);

// For a triangle a, b, c that is not collinear: > 0 when d lies strictly
// inside its circumcircle, 0 on it, < 0 outside (either turning sense).
// For collinear a, b, c: 0.
int in_circle(const point3& a, const point3& b, const point3& c, const point3& d);

// The in-circle decision of an insertion: true when p lies strictly inside the
// circumcircle of t, or on it when on_circle is set. A collinear t has no
// circle and is never removed.
bool removed_by(const triangle& t, const point3& p, bool on_circle);

// The same decision for a triangle known to turn clockwise (every triangle a
// triangulation makes), without testing its turn again.
bool removed_by_clockwise(const triangle& t, const point3& p, bool on_circle);
bool removed_by_clockwise(const point3& a, const point3& b, const point3& c, const point3& p,
                        bool on_circle);

// True when the whole circumcircle of a non-collinear triangle lies strictly
// left of the vertical line through x (no point with that x or more can be on
// or inside it). False for a collinear triangle.
bool circle_left_of(const triangle& t, double x);

// Closed plan segments pq and rs share at least one point.
bool segments_meet(const point3& p, const point3& q, const point3& r, const point3& s);

// Plan segments pq and rs cross at one point inside both (touching at an end,
// and collinear overlap, do not count).
bool segments_cross(const point3& p, const point3& q, const point3& r, const point3& s);

// Parity of the point (a + 2b + c) / 4 against a set of segments, decided
// exactly: true when an odd number of segments pass at or right of it
// (half-open in y, horizontal segments never count).
bool inside_segments(const triangle& t, const edge* segments, std::size_t count);

}  // namespace terrain
