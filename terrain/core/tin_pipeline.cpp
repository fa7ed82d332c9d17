#include "tin_pipeline.h"

#include <vector>

#include "boundary.h"
#include "faults.h"
#include "status.h"
#include "number_file.h"
#include "point_sort.h"
#include "project_paths.h"
#include "triangle_file.h"
#include "triangulate.h"

namespace terrain {

namespace {

// A copy step of the pipeline; the source was written by the step before.
bool copystep(TerrainHost& host, const std::string& source, const std::string& target,
              const std::function<bool(const triangle&)>& keep = {}) {
  switch (copytrianglefile(source, target, keep)) {
    case CopyResult::done:
      return true;
    case CopyResult::sourcemissing:
      host.alert("Error opening triangle file.");
      return false;
    case CopyResult::targetfailed:
      host.alert(kTriangleOutputAlert);
      return false;
  }
  return false;
}

}  // namespace

status buildtinfiles(TerrainHost& host, const TerrainVariant& variant,
                  const TriangulateSettings& settings) {
  const SortWorkFiles work = sortworkfiles(settings.tempfolder);
  const SortSettings sort{settings.pointfile, settings.useelevation, settings.mine, settings.maxe,
                          settings.tempfolder};
  if (sortpoints(host, variant, sort) == status::error) {
    removefile(work.work);
    removefile(work.sorted);
    return status::error;
  }

  host.print("\nCreating Triangulation...");
  const status triangulated = triangulatepoints(host, variant, settings.pointfile, work.sorted);
  removefile(work.work);
  removefile(work.sorted);
  if (triangulated == status::error || triangulated == status::cancel) return triangulated;

  const std::string raw = derivedpath(settings.pointfile, ".ttin");
  const std::string faulted = derivedpath(settings.pointfile, ".ftin");
  const std::string tin = derivedpath(settings.pointfile, ".tin");

  if (settings.usefaults) {
    host.print("\nApplying Fault Lines...");
    const FaultSettings faults{raw, settings.faultfile, settings.faultdimension,
                               settings.useboundary, settings.boundaryfile};
    const status applied = applyfaults(host, variant, faults);
    if (applied == status::error || applied == status::cancel) return applied;
  } else if (!copystep(host, raw, faulted)) {
    return status::error;
  }
  removefile(raw);

  if (settings.useboundary) {
    std::vector<edge> boundary;
    if (!readboundary(settings.boundaryfile, boundary)) {
      host.alert("Could not open boundary file.");
      return status::error;
    }
    const BoundaryIndex index(std::move(boundary));
    const auto keep = [&](const triangle& t) { return !index.crosses(t) && index.inside(t); };
    if (!copystep(host, faulted, tin, keep)) return status::error;
  } else if (!copystep(host, faulted, tin)) {
    return status::error;
  }
  removefile(faulted);
  return status::normal;
}

}  // namespace terrain
