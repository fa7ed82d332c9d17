// Grid mesh: 3-D polylines along grid lines of constant x and of constant y
// draped over the TIN, elevations times a vertical factor, with optional
// skirts from each line's ends down to a base elevation and a base polyline.
//
// The binding's handler runs, in this order: the open-project check,
// load_mesh_tin (which may run the triangulation), mesh_base_preset into the
// setting dbe, the dialog `mesh`, then draw_grid_mesh with the accepted
// settings. Every failure is reported here; the binding only passes the codes
// on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entity_sink.h"
#include "terrain_host.h"
#include "planes.h"
#include "records.h"
#include "status.h"

namespace terrain {

// The project's TIN prepared for the mesh.
struct mesh_tin {
  std::vector<triangle> triangles;  // file order
  tin_extents extents;                    // over every vertex
};

// Reads the project's triangle file (the point file's path with ".tin").
// When it cannot be opened: the alert "Triangle file does not exist.  You will
// automatically be taken to triangulation.\n", then buildtin (the whole
// triangulate command), then one more try; when that fails too, the alert
// "Could not open triangle file.  Command terminates.\n". Returns 0, or
// status::error after its alert (also for a file without any triangle, which has no
// extents to walk), or status::cancel after a user break, polled once a
// triangle read.
status load_mesh_tin(terrain_host& host, const std::string& point_file,
                const std::function<void()>& buildtin, mesh_tin& tin);

// The preset of the setting dbe: the TIN's lowest z as the host formats a
// 16-character settings text (decimal, current precision).
std::string mesh_base_preset(terrain_host& host, const mesh_tin& tin);

// The accepted settings, parsed by the binding in the current units
// (sds_distof, −1); a text that is not a number is passed as NaN.
struct mesh_settings {
  double spacing = 0;  // dxi: grid spacing s, must be greater than 0
  double factor = 1;   // dzi: vertical factor k
  double base = 0;     // dbe: base elevation before the factor
  bool skirts = false;  // dsk is exactly "1"
  std::string layer;    // dmln
  bool plain_scan = false;  // scan every triangle per grid point (test oracle)
};

// Makes the layer (colour 3), clears it, walks the grid and draws the lines,
// skirts and base polyline. Returns 0 when done, status::error after a message
// (alert for settings and memory, error line for entities), status::cancel after a
// user break; entities made before stay.
status draw_grid_mesh(terrain_host& host, entity_sink& sink, const mesh_tin& tin,
                 const mesh_settings& settings);

// The scaled elevation of one grid point: the first qualifying triangle in
// file order, its plane times the factor; false when none qualifies.
bool grid_elevation(const triangle_search& search, const std::vector<triangle>& tin,
                   double factor, double x, double y, double& z);

}  // namespace terrain
