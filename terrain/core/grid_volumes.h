// Grid volumes: cut, fill and net between an existing and a proposed TIN on
// a grid of square cells. A cell counts only when all four corners lie on
// both surfaces; its volume is the cell area times the difference of the
// surfaces' mean corner elevations (proposed minus existing), fill scaled by
// a factor.
//
// The binding's handler shows the dialog `volumes` (no open project needed)
// and calls compute_grid_volumes with what OK read.
#pragma once

#include <string>

#include "terrain_host.h"
#include "status.h"

namespace terrain {

struct volume_settings {
  // Surface paths as chosen; each surface's triangle file is the path with
  // its extension replaced by ".tin", so a point file may be chosen.
  std::string existing;
  std::string proposed;
  bool feet = false;       // v_u_feet is exactly "1": report cubic yards
  double cell_size = 0;     // vol_intrvl, parsed as a decimal number
  double fill_factor = 1;   // compkt
  bool plain_scan = false;  // scan every triangle per corner (test oracle)
};

// The sums of one run, before the feet rule.
struct volume_totals {
  double cut = 0;   // cells where the proposed surface is on or below
  double fill = 0;  // cells where it is above, times the factor
  double net = 0;
};

// Loads both surfaces, walks the cells and prints "\nCalculating Volume...",
// "Done\n" and the report lines. Returns status::normal when the report is printed,
// status::error after an alert (a surface file that cannot be opened, a cell size
// that is not greater than 0), status::cancel after a user break (no report).
// totals (optional) receives the sums.
status compute_grid_volumes(terrain_host& host, const volume_settings& settings,
                       volume_totals* totals = nullptr);

}  // namespace terrain
