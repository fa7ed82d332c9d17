#include "tin_pipeline.h"

#include <filesystem>
#include <vector>

#include "boundary.h"
#include "faults.h"
#include "status.h"
#include "number_file.h"
#include "point_sort.h"
#include "project_paths.h"
#include "triangle_file.h"
#include "record_check.h"
#include "triangulate.h"
#include "work_path.h"

namespace terrain {

namespace {

// A copy step of the pipeline; the source was written by the step before.
// none_kept: the message when keep() accepts no triangle. The break is
// polled once a triangle: a break leaves the target as it was.
status copy_step(terrain_host& host, const std::string& source, const std::string& target,
                const std::function<bool(const triangle&)>& keep, fileio::write_mode mode,
                const std::string& none_kept = {}) {
  std::string failure;
  const auto failed = [&](const std::string& alert) {
    host.alert(alert);
    return status::error;
  };
  switch (copy_triangle_file(source, target, keep, mode, &failure,
                             [&] { return host.userbreak(); })) {
    case copy_result::done:
      return status::normal;
    case copy_result::userbreak:
      return status::cancel;
    case copy_result::source_missing:
      return failed("Error opening triangle file.");
    case copy_result::bad_record:
      return failed(failure + "\n");
    case copy_result::target_failed:
      return failed(std::string(kTriangleOutputAlert) + "Cannot write " + failure + ".");
    case copy_result::write_failed:
      return failed(write_failed_alert("triangle file", failure));
    case copy_result::none_kept:
      return failed(none_kept);
  }
  return status::error;
}

// The line that follows the message of a work file that could not be made
// beside the project's files: the folder, and why.
std::string folder_line(const std::string& stem, int error) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(stem).parent_path();
  folder = folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(folder, ec);
  return "\nCannot create a file in the folder " + folder.string() + ": " +
         fileio::error_text(error) + ".";
}

}  // namespace

status build_tin_files(terrain_host& host, const terrain_variant& variant,
                  const triangulate_settings& settings, point_records* read) {
  // The fault and boundary files are checked whole before any work: one
  // that cannot be opened or read, or a bad record, ends the command with
  // the earlier TIN as it was.
  std::string bad, unreadable;
  if (settings.use_faults) {
    bad = check_record_file(settings.faultfile, fault_records(settings.fault_dimension), &unreadable);
    if (!unreadable.empty()) bad = "Error opening fault line file.\n" + unreadable;
  }
  if (bad.empty() && settings.use_boundary) {
    bad = check_record_file(settings.boundary_file, kBoundaryRecords, &unreadable);
    if (!unreadable.empty()) bad = "Could not open boundary file.\n" + unreadable;
  }
  if (bad.empty() && settings.use_boundary)
    bad = check_repeated_segment_file(settings.boundary_file);
  if (!bad.empty()) {
    host.alert(bad + "\n");
    return status::error;
  }
  const std::string tin = derived_path(settings.point_file, ".tin");
  // A boundary file without a segment has no inside: no triangle would be
  // kept, and an empty TIN would only take the place of a good one.
  std::vector<edge> boundary;
  const bool boundary_read = settings.use_boundary && read_boundary(settings.boundary_file, boundary);
  if (boundary_read && boundary.empty()) {
    host.alert("Boundary file " + settings.boundary_file + " holds no segment, so no triangle "
               "lies inside a boundary.  The triangle file " + tin + " is left as it was.  "
               "Command terminates.\n");
    return status::error;
  }
  // The points are sorted in memory (the sort's work files would hold the
  // same values); every file in between is this run's own and goes on every
  // way out: the raw and the faulted triangle files under unique names beside
  // the project's files. Only the project triangle file keeps its name,
  // replaced when complete.
  const sort_settings sort{settings.point_file, settings.use_elevation, settings.mine, settings.maxe,
                          settings.temp_folder};
  sorted_points sorted;
  if (sort_points_in_memory(host, variant, sort, sorted, read) == status::error) return status::error;

  host.print("\nCreating Triangulation...");
  const std::string stem = derived_path(settings.point_file, "") + "-";
  fileio::work_path raw;
  if (!raw.create_file(stem, ".ttin")) {
    host.alert("Error opening triangle file." + folder_line(stem, raw.error()));
    return status::error;
  }
  // Fewer than three points, or all on one line: an empty TIN would only
  // take the place of a good one.
  const auto no_triangle = [&] {
    host.alert(kNoTriangleAlert);
    return status::error;
  };
  // Without fault lines and boundary the .tin would be a copy of the raw
  // triangles: they go straight into the .tin's replacement instead, which
  // takes its place only when complete (the raw file stays empty). Where
  // that replacement cannot be made, the raw file and the copy step say why
  // as ever.
  text_writer direct;
  if (!settings.use_faults && !settings.use_boundary && direct.replace(tin)) {
    std::size_t triangles = 0;
    const status triangulated = triangulate_into(host, variant, std::move(sorted), direct, triangles);
    if (triangulated != status::ok) return triangulated;
    if (triangles == 0) return no_triangle();
    if (!direct.close([&] { return host.userbreak(); })) {
      if (direct.broken()) return status::cancel;
      host.alert(write_failed_alert("triangle file", direct.failure()));
      return status::error;
    }
    return status::normal;
  }
  std::size_t triangles = 0;
  // A write of the work files that fails names the file they are made for.
  const status triangulated =
      triangulatepoints(host, variant, std::move(sorted), raw.path(), &triangles, tin);
  if (triangulated == status::error || triangulated == status::cancel) return triangulated;
  if (triangles == 0) return no_triangle();

  // Without fault lines the raw triangles go straight to the TIN: the faulted
  // file in between would be a copy of them.
  fileio::work_path faulted;
  if (settings.use_faults) {
    host.print("\nApplying Fault Lines...");
    if (!faulted.create_file(stem, ".ftin")) {
      host.alert("Error opening output file." + folder_line(stem, faulted.error()));
      return status::error;
    }
    const fault_settings faults{raw.path(), settings.faultfile, settings.fault_dimension,
                               settings.use_boundary, settings.boundary_file};
    const status applied = applyfaults(host, variant, faults, faulted.path(), tin);
    if (applied == status::error || applied == status::cancel) return applied;
    raw.remove();
  }
  const std::string& last = settings.use_faults ? faulted.path() : raw.path();

  if (settings.use_boundary) {
    if (!boundary_read) {
      host.alert("Could not open boundary file.");
      return status::error;
    }
    const boundary_index index(std::move(boundary));
    const auto keep = [&](const triangle& t) { return !index.crosses(t) && index.inside(t); };
    const std::string none_kept = "No triangle lies inside the boundaries and outside the voids "
                                  "of boundary file " + settings.boundary_file +
                                  ".  The triangle file " + tin +
                                  " is left as it was.  Command terminates.\n";
    return copy_step(host, last, tin, keep, fileio::write_mode::replace, none_kept);
  }
  return copy_step(host, last, tin, {}, fileio::write_mode::replace);
}

}  // namespace terrain
