#include "grid_volumes.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "status.h"
#include "number_file.h"
#include "planes.h"
#include "project_paths.h"
#include "work_limits.h"

namespace terrain {

namespace {

// A corner's elevation on one surface: the last qualifying triangle in file
// order; no vertical factor.
bool surface_z(const triangle_search& search, const std::vector<triangle>& tin, double x,
              double y, double& z) {
  const std::ptrdiff_t hit = search.last(x, y);
  if (hit == no_hit) return false;
  z = plane_elevation(tin[std::size_t(hit)], x, y);
  return true;
}

// A surface's triangles (surface: "Existing" or "Proposed", as its message
// names it), the break polled once a triangle read: status::ok,
// status::error after an alert or status::cancel.
status load_surface(terrain_host& host, const char* surface, const std::string& path,
                  std::vector<triangle>& tin) {
  std::string fault;
  switch (load_plane_triangles(derived_path(path, ".tin"), tin, &fault,
                               [&] { return host.userbreak(); })) {
    case load_status::loaded:
      return status::ok;
    case load_status::userbreak:
      return status::cancel;
    case load_status::cannot_open:
      host.alert(std::string(surface) +
                 " Surface does not exist.\nTry creating the surface first, or\n"
                 "check the path and filename.\n");
      return status::error;
    case load_status::bad_record:
      host.alert(fault + "\n");
      return status::error;
    case load_status::no_memory:
      break;
  }
  host.alert("Not enough memory for the surfaces.  Command terminates.\n");
  return status::error;
}

enum class walk_outcome { done, cancelled };

// Rows of cells beyond which the volumes look each cell's corners up anew.
constexpr std::size_t kMostNodeRows = std::size_t{1} << 20;

// One cell's volume from its corner elevations (x, y), (x, ys), (xs, y),
// (xs, ys) on each surface.
void add_cell(const volume_settings& settings, const double ez[4], const double pz[4],
             volume_totals& sums) {
  const double s = settings.cell_size;
  const double p = (0 + pz[0] + pz[1] + pz[2] + pz[3]) * 0.25;
  const double ex = (0 + ez[0] + ez[1] + ez[2] + ez[3]) * 0.25;
  double v = s * s * (p - ex);
  if (p > ex) {
    v = v * settings.fill_factor;
    sums.fill += v;
  } else {
    sums.cut += v;
  }
  sums.net += v;
}

// The cells in columns of constant x, each cell's four corners looked up
// anew: the plain form, kept as the oracle of walk_nodes.
walk_outcome walk_cells(terrain_host& host, const volume_settings& settings, const tin_extents& e,
                     const triangle_search& exist, const std::vector<triangle>& existing,
                     const triangle_search& prop, const std::vector<triangle>& proposed,
                     volume_totals& sums) {
  const double s = settings.cell_size;
  // The i-th coordinate is the minimum plus i times s: adding s again and
  // again drifts and loses whole rows. No cell starts on the maximum.
  progress_meter_type meter(host);
  for (std::int64_t i = 0;; ++i) {
    const double x = e.xmin + double(i) * s;
    if (!(x < e.xmax)) break;
    meter.at(x - e.xmin, e.xmax - e.xmin);
    const double xs = e.xmin + double(i + 1) * s;
    for (std::int64_t j = 0;; ++j) {
      const double y = e.ymin + double(j) * s;
      if (!(y < e.ymax)) break;
      if (host.userbreak()) return walk_outcome::cancelled;
      const double ys = e.ymin + double(j + 1) * s;
      const double cx[4] = {x, x, xs, xs};
      const double cy[4] = {y, ys, y, ys};
      double ez[4], pz[4];
      bool all = true;
      for (int k = 0; k < 4 && all; ++k) {
        all = surface_z(exist, existing, cx[k], cy[k], ez[k]) &&
              surface_z(prop, proposed, cx[k], cy[k], pz[k]);
      }
      if (!all) continue;  // a corner off either surface: the cell is left out
      add_cell(settings, ez, pz, sums);
    }
  }
  return walk_outcome::done;
}

// The grid nodes of one line of constant x: at y_j = ymin + j × s for every
// j up to the last cell's far side, whether the node lies on both surfaces
// and its elevations there.
struct node_line {
  std::vector<double> ez, pz;
  std::vector<char> on;

  void fill(double x, const tin_extents& e, double s, std::size_t rows,
            const triangle_search& exist, const std::vector<triangle>& existing,
            const triangle_search& prop, const std::vector<triangle>& proposed) {
    ez.assign(rows + 1, 0);
    pz.assign(rows + 1, 0);
    on.assign(rows + 1, 0);
    for (std::size_t j = 0; j <= rows; ++j) {
      const double y = e.ymin + double(std::int64_t(j)) * s;
      on[j] = surface_z(exist, existing, x, y, ez[j]) && surface_z(prop, proposed, x, y, pz[j]);
    }
  }
};

// The cells of walk_cells, each grid node looked up once: a cell's corners
// are the nodes j and j + 1 of the lines at x and at xs, and the line at xs
// is the next column's line at x (both x + (i + 1) × s, the same bits).
walk_outcome walk_nodes(terrain_host& host, const volume_settings& settings, const tin_extents& e,
                     const triangle_search& exist, const std::vector<triangle>& existing,
                     const triangle_search& prop, const std::vector<triangle>& proposed,
                     volume_totals& sums) {
  const double s = settings.cell_size;
  std::size_t rows = 0;  // cells in a column
  while (e.ymin + double(std::int64_t(rows)) * s < e.ymax) ++rows;
  progress_meter_type meter(host);
  node_line near, far;
  for (std::int64_t i = 0;; ++i) {
    const double x = e.xmin + double(i) * s;
    if (!(x < e.xmax)) break;
    meter.at(x - e.xmin, e.xmax - e.xmin);
    const double xs = e.xmin + double(i + 1) * s;
    if (i == 0) near.fill(x, e, s, rows, exist, existing, prop, proposed);
    far.fill(xs, e, s, rows, exist, existing, prop, proposed);
    for (std::size_t j = 0; j < rows; ++j) {
      if (host.userbreak()) return walk_outcome::cancelled;
      // A corner off either surface: the cell is left out.
      if (!(near.on[j] && near.on[j + 1] && far.on[j] && far.on[j + 1])) continue;
      const double ez[4] = {near.ez[j], near.ez[j + 1], far.ez[j], far.ez[j + 1]};
      const double pz[4] = {near.pz[j], near.pz[j + 1], far.pz[j], far.pz[j + 1]};
      add_cell(settings, ez, pz, sums);
    }
    std::swap(near, far);
  }
  return walk_outcome::done;
}

}  // namespace

status compute_grid_volumes(terrain_host& host, const volume_settings& settings, volume_totals* totals) {
  // vol_intrvl passes the dialog's check at 0, which would never advance the
  // walk.
  if (!(settings.cell_size > 0) || !std::isfinite(settings.cell_size)) {
    host.alert("Cell size must be greater than 0.  Command terminates.\n");
    return status::error;
  }
  std::vector<triangle> existing, proposed;
  status loaded = load_surface(host, "Existing", settings.existing, existing);
  if (loaded == status::ok) loaded = load_surface(host, "Proposed", settings.proposed, proposed);
  if (loaded != status::ok) return loaded;

  host.print("\nCalculating Volume...");
  volume_totals sums;
  // A surface without any triangle has no corner on it: every cell is left
  // out and the sums stay 0.
  if (!existing.empty() && !proposed.empty()) {
    tin_extents e = extents_of(existing);
    widen_extents(e, proposed);
    const double nodes = grid_nodes(e.xmax - e.xmin, e.ymax - e.ymin, settings.cell_size);
    if (!(nodes <= kMostGridNodes)) {
      host.alert("Volume cells of " + host.format_real(settings.cell_size) +
                 " over the two surfaces make " + count_name(nodes) + " grid nodes, more than " +
                 count_name(kMostGridNodes) +
                 ".  Check the cell size and the extent of the surfaces.  Command terminates.\n");
      return status::error;
    }
    std::optional<triangle_search> exist, prop;
    const auto userbreak = [&] { return host.userbreak(); };
    try {
      exist.emplace(existing, settings.plain_scan, userbreak);
      prop.emplace(proposed, settings.plain_scan, userbreak);
    } catch (const break_taken&) {
      return status::cancel;
    } catch (const std::bad_alloc&) {
      host.alert("Not enough memory for the surfaces.  Command terminates.\n");
      return status::error;
    }
    // The plain scan walks the plain form too, and so does a grid of very
    // many rows, whose node lines would take much memory.
    std::size_t rows = 0;
    while (rows <= kMostNodeRows && e.ymin + double(std::int64_t(rows)) * settings.cell_size < e.ymax)
      ++rows;
    const auto walk = settings.plain_scan || rows > kMostNodeRows ? walk_cells : walk_nodes;
    walk_outcome r = walk_outcome::done;
    try {
      r = walk(host, settings, e, *exist, existing, *prop, proposed, sums);
    } catch (const std::bad_alloc&) {
      host.alert("Not enough memory for the surfaces.  Command terminates.\n");
      return status::error;
    }
    if (r == walk_outcome::cancelled) return status::cancel;
  }

  if (settings.feet) {
    sums.cut = sums.cut / 27;
    sums.fill = sums.fill / 27;
    sums.net = sums.net / 27;
  }
  if (totals) *totals = sums;
  host.print("Done\n");
  host.print("Cut=" + format_lf(std::fabs(sums.cut)) + "\tFill=" + format_lf(std::fabs(sums.fill)) +
             "\tNet=" + (sums.net < 0 ? "Cut" : "Fill") + " " + format_lf(std::fabs(sums.net)) +
             " ");
  host.print(settings.feet ? "Cubic Yards\n" : "Cubic Meters\n");
  return status::normal;
}

}  // namespace terrain
