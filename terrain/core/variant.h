// The two builds of the terrain model run the same pipeline and differ in a
// few stated points; each point is a field here, so one code path serves both.
#pragma once

#include <cstddef>

namespace terrain {

// Order used when the points sorted so far are merged with a sorted chunk.
enum class merge_order {
  plan,  // compare2d: on equal x and y the points sorted so far go first (srf)
  full,  // compare3d: the lower z goes first, so it survives the duplicate removal
};

// When a triangle's circumcircle passes exactly through a new point.
enum class circle_rule {
  strictinside,  // the triangle stays (srf)
  on_circle,      // the triangle is removed as well (SRFsrf2000)
};

struct terrain_variant {
  // Point sort. 0 = a chunk takes every record (srf sizes its buffer from a
  // counting pass); otherwise the most records a chunk holds.
  std::size_t sort_chunk = 0;
  merge_order merge_order_value = merge_order::plan;
  bool print_optimizing = true;  // "Optimizing\n" before the first chunk

  // Triangulation.
  circle_rule circumcircle_rule = circle_rule::strictinside;
  // srf keeps a list of completed triangles (those left behind by the sweep in
  // x) and writes them first, in order of completion; SRFsrf2000 keeps one list.
  bool completed_list = true;
  // "Triangulating\n" and the progress meter.
  bool progress_meter = true;
};

// The IntelliCAD-family build.
inline constexpr terrain_variant srf_variant{};

// The AutoCAD release 15 build: merge by compare3d, no "Optimizing" line, one
// triangle list, on-circle removal, no meter. Its fixed sort buffer of 60,000
// records (chunks of 59,999 and the merge's end marker) grows here like srf's:
// merging by compare3d, chunks give the file one chunk gives, and each further
// chunk cost a pass over all points sorted so far.
inline constexpr std::size_t kSrf2000Chunk = 59999;
inline constexpr terrain_variant srf2000_variant{0, merge_order::full, false,
                                               circle_rule::on_circle, false, false};

}  // namespace terrain
