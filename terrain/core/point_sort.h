// Point sort: the project's point file becomes the sorted point file that the
// triangulation reads. The sort is an external merge sort through two work
// files in the TEMP folder; the records after the first are taken in chunks,
// each sorted in memory and merged with the points sorted so far.
//
// Sorted point file ("sortwk2.txt"), all lines "%lf %lf %lf\n":
//   xmin ymin zmin    bounding box of every record the sort used, taken
//   xmax ymax zmax    before the elevation filter and the duplicate removal
//   x y z ...         the kept points, ascending by x then y, no two with the
//                     same x and y as printed
#pragma once

#include <string>
#include <vector>

#include "large_array.h"
#include "terrain_host.h"
#include "project_paths.h"
#include "record_check.h"
#include "records.h"
#include "variant.h"
#include "status.h"

namespace terrain {

// The settings of one sort.
struct sort_settings {
  std::string point_file;
  bool use_elevation = false;  // the project setting uelev is exactly "1"
  std::string mine;           // lowest elevation kept, as text
  std::string maxe;           // highest elevation kept, as text
  std::string temp_folder;     // folder of the work files, one of this run's own
};

// Lowest and highest elevation of the point file, formatted by the host, for
// the triangulate dialog's presets: the lowest rounded down and the highest
// up at the shown precision, so that presets accepted unchanged keep every
// point. Every read counts here, also a last record without a line end. Gives
// 0, or status::error after an alert when the file cannot be read or holds no point.
// read (optional) receives the file's records, which the sort then takes
// instead of reading the file again while it is unchanged.
status elevationrange(terrain_host& host, const std::string& point_file, std::string& mine,
                   std::string& maxe, point_records* read = nullptr);

// The host's text of a value, moved one unit of its last shown place outward
// (outward < 0: down, > 0: up) when its rounding went the other way.
std::string preset_text(terrain_host& host, double value, int outward);

// Writes both work files; the sorted point file is complete when it gives
// status::normal. status::error after an alert.
status sortpoints(terrain_host& host, const terrain_variant& variant, const sort_settings& settings);

// What the sorted point file holds, as reading it back gives it.
struct sorted_points {
  point3 lowest, highest;       // the bounding box
  large_vector<point3> points;  // the kept points in order
};

// The same sort without files: out receives what sortpoints writes to the
// sorted point file, value for value (every value as its "%lf" text reads
// back). Gives status::normal, or status::error after the alert sortpoints
// gives for the point file. read (optional): the records elevationrange
// kept; while the point file is unchanged the sort takes them (and leaves
// read empty) instead of reading the file again.
status sort_points_in_memory(terrain_host& host, const terrain_variant& variant,
                          const sort_settings& settings, sorted_points& out,
                          point_records* read = nullptr);

// Writes the sorted point file from the work file: the bounding box, then
// every point that does not repeat the plan position of the point before it.
// Gives 0, or status::error after an alert.
status eliminateduplicates(terrain_host& host, const sort_work_files& files, const point3& lowest,
                        const point3& highest);

// The chunk sorts of the two builds, both by compare3d and stable, so both
// give the order a single stable sort gives (which the sort itself uses).
// mergesort sorts records first..last inclusive; mergeruns merges the sorted
// runs first..middle and middle+1..last in place; bubblesort sorts 0..last.
void mergesort(point3* records, int first, int last);
void mergeruns(point3* records, int first, int middle, int last);
void bubblesort(point3* records, int last);

// Alerts of the sort that are this system's own (the point file is not usable).
inline constexpr const char* kNoPointsAlert = "Point file holds no point.  Command terminates.\n";
inline constexpr const char* kNotNumbersAlert =
    "Point file holds text that is not a number.  Command terminates.\n";
inline constexpr const char* kAllFilteredAlert =
    "No point lies within the elevation range.  Command terminates.\n";

}  // namespace terrain
