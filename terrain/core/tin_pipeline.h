// The file pipeline of the triangulate command: point file -> sorted point
// file -> raw (.ttin) -> faulted (.ftin) -> project triangle file (.tin).
// The command's binding runs elevationrange (pointsort.h) for the dialog's
// presets, shows the dialog, and then calls buildtinfiles.
#pragma once

#include <string>

#include "terrain_host.h"
#include "variant.h"
#include "status.h"

namespace terrain {

struct TriangulateSettings {
  std::string pointfile;      // dpoints
  bool useelevation = false;  // uelev is exactly "1"
  std::string mine;           // the mine text (lowest elevation kept)
  std::string maxe;           // the maxe text (highest elevation kept)
  bool usefaults = false;     // ufaults is exactly "1"
  std::string faultfile;      // dfaults
  int faultdimension = 3;     // dimfaults read as a number, truncated
  bool useboundary = false;   // ubound is exactly "1"
  std::string boundaryfile;   // dbndry
  std::string tempfolder;     // folder of the sort's work files (sorttempfolder())
};

// Runs the pipeline. status::normal when the project triangle file was written;
// status::error after an alert; status::cancel after a user break. Work files are deleted
// once the triangulation has run (or the sort failed); the .ttin once the
// .ftin is written; the .ftin once the .tin is written. A failure or break
// leaves an earlier .tin untouched.
status buildtinfiles(TerrainHost& host, const TerrainVariant& variant,
                  const TriangulateSettings& settings);

// This system's own alert for a faulted or project triangle file that cannot
// be written.
inline constexpr const char* kTriangleOutputAlert =
    "Could not open triangle file for output.  Command terminates.\n";

}  // namespace terrain
