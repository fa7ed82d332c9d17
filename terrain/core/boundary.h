// Boundary/void file and the two plan tests of a triangle against it.
//
// The file holds straight segments, six numbers each: x1 y1 z1 x2 y2 z2 (the
// elevations are read and not used). Outer loops and voids are all given as
// segments, in any order; inside is decided by the parity of crossings, so a
// void is a loop within an outer loop and an island within a void is inside
// again. A last record without line end is not used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plan_index.h"
#include "records.h"

namespace terrain {

// Every segment of the file, in file order; false when it cannot be opened.
bool read_boundary(const std::string& path, std::vector<edge>& segments);

// A segment given twice counts twice in the parity of the inside test. Where
// two loops share a side (a void against the outer boundary) that is what
// makes the region between them right; a segment that is simply listed again
// instead leaves its loop open, and every point level with it and to its
// left changes between inside and outside. Empty when no segment repeats an
// earlier one (the same two ends in plan, either way round) with an end met
// by an odd number of segment ends; else the message naming the line
// ("Boundary file line 5 repeats the segment of line 2, ...  Command
// terminates."). Lines that are not one record are passed over: the record
// check names those.
std::string check_repeated_segments(std::string_view text);
// The same for a file; empty also when it cannot be opened.
std::string check_repeated_segment_file(const std::string& path);

// True when a segment passes through the triangle's open inside: it properly
// crosses one of the triangle's edges, has an end strictly inside, or runs
// between two points of the triangle's rim that share no edge (from a vertex
// to the opposite edge, say). A triangle that only touches the boundary from
// outside (a vertex on a side, an edge along a side) does not cross it.
bool crossesboundary(const triangle& t, const std::vector<edge>& segments);

// Parity test of the interior point ((x1 + 2 x2 + x3) / 4, (y1 + 2 y2 + y3) / 4):
// a segment counts when min y < P.y <= max y, P.x <= max x, and the segment is
// vertical or passes at or right of P, or less than 0.001 left of it.
bool insideboundary(const triangle& t, const edge* segments, std::size_t count);

// Both tests against one boundary/void file for many triangles: the segments
// are filed in the plan index along their length, so a triangle meets only
// the segments near it. Same answers as crossesboundary and insideboundary.
class boundary_index {
 public:
  explicit boundary_index(std::vector<edge> segments);
  bool crosses(const triangle& t) const;
  bool inside(const triangle& t) const;
  const std::vector<edge>& segments() const { return segments_; }

 private:
  std::vector<edge> segments_;
  plan_index index_;
  mutable std::vector<std::uint32_t> found_;
};

}  // namespace terrain
