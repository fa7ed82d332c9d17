// The file pipeline of the triangulate command: point file -> sorted point
// file -> raw (.ttin) -> faulted (.ftin) -> project triangle file (.tin).
// The command's binding runs elevationrange (pointsort.h) for the dialog's
// presets, shows the dialog, and then calls build_tin_files.
#pragma once

#include <string>

#include "record_check.h"
#include "terrain_host.h"
#include "variant.h"
#include "status.h"

namespace terrain {

struct triangulate_settings {
  std::string point_file;      // dpoints
  bool use_elevation = false;  // uelev is exactly "1"
  std::string mine;           // the mine text (lowest elevation kept)
  std::string maxe;           // the maxe text (highest elevation kept)
  bool use_faults = false;     // ufaults is exactly "1"
  std::string faultfile;      // dfaults
  int fault_dimension = 3;     // dimfaults read as a number, truncated
  bool use_boundary = false;   // ubound is exactly "1"
  std::string boundary_file;   // dbndry
  std::string temp_folder;     // the sort's work folder (sort_temp_folder()); the pipeline sorts in memory
};

// Runs the pipeline. status::normal when the project triangle file was written;
// status::error after an alert; status::cancel after a user break. The points
// are sorted in memory (the values the sort's work files would hold); the raw
// and, with fault lines, the faulted triangle files are written under unique
// names beside the point file (base-XXXXXX.ttin, .ftin) and deleted on every
// way out; without fault lines and boundary the triangles go straight into
// the .tin's own replacement. The .tin is replaced only when it
// is complete: a failure or break leaves an earlier .tin untouched, and so
// does a triangulation that forms no triangle or a clipping that keeps none.
// A boundary file without a segment, or with a segment repeated so that a
// loop is left open, is refused before any work. A failed write of a work
// file names the .tin it is made for; a work file that cannot be made, its
// folder and why. read (optional): the point file's records as
// elevationrange kept them for the sort.
status build_tin_files(terrain_host& host, const terrain_variant& variant,
                  const triangulate_settings& settings, point_records* read = nullptr);

// This system's own alert for a faulted or project triangle file that cannot
// be written.
inline constexpr const char* kTriangleOutputAlert =
    "Could not open triangle file for output.  Command terminates.\n";
// This system's own alert for points from which no triangle can be formed.
inline constexpr const char* kNoTriangleAlert =
    "No triangle can be formed: fewer than three points, or all on one line.  "
    "Command terminates.\n";

}  // namespace terrain
