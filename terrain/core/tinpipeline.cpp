/*
 * Runs the triangulate command's file chain: it checks the fault and boundary record files, sorts
 * the points, triangulates them into the raw file, turns that into the faulted file, and copies
 * the faulted file into the .tin. Each step reads the file the step before wrote. copystep turns a
 * copy result into an alert and a bool.
 */
#include "tinpipeline.h"

#include <vector>

#include "boundary.h"
#include "faults.h"
#include "hosttypes.h"
#include "numberfile.h"
#include "pointsort.h"
#include "recordcheck.h"
#include "projectpaths.h"
#include "trianglefile.h"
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
  // Reached only for a result outside the three listed cases, which counts as a failure.
  return false;
}

}  // namespace

int buildtinfiles(TerrainHost& host, const TerrainVariant& variant,
                  const TriangulateSettings& settings) {
  // The fault and boundary files are checked whole before any work: a bad
  // record ends the command with the earlier TIN as it was.
  std::string bad;
  if (settings.usefaults)
    bad = checkrecordfile(settings.faultfile, faultrecords(settings.faultdimension));
  // The boundary file is checked only when the fault check passed, so at most one bad record is
  // alerted.
  if (bad.empty() && settings.useboundary)
    bad = checkrecordfile(settings.boundaryfile, kBoundaryRecords);
  if (!bad.empty()) {
    host.alert(bad + "\n");
    return RTERROR;
  }
  // The work file names are taken before sorting so that they can be removed whether or not the
  // sort fails.
  const SortWorkFiles work = sortworkfiles(settings.tempfolder);
  const SortSettings sort{settings.pointfile, settings.useelevation, settings.mine, settings.maxe,
                          settings.tempfolder};
  if (sortpoints(host, variant, sort) == RTERROR) {
    removefile(work.work);
    removefile(work.sorted);
    return RTERROR;
  }

  host.print("\nCreating Triangulation...");
  const int triangulated = triangulatepoints(host, variant, settings.pointfile, work.sorted);
  // The sort's work files go whatever the triangulation returned; only an error or a break ends
  // the command here.
  removefile(work.work);
  removefile(work.sorted);
  if (triangulated == RTERROR || triangulated == RTCAN) return triangulated;

  const std::string raw = derivedpath(settings.pointfile, ".ttin");
  const std::string faulted = derivedpath(settings.pointfile, ".ftin");
  const std::string tin = derivedpath(settings.pointfile, ".tin");

  if (settings.usefaults) {
    host.print("\nApplying Fault Lines...");
    const FaultSettings faults{raw, settings.faultfile, settings.faultdimension,
                               settings.useboundary, settings.boundaryfile};
    const int applied = applyfaults(host, variant, faults);
    if (applied == RTERROR || applied == RTCAN) return applied;
  } else if (!copystep(host, raw, faulted)) {
    return RTERROR;
  }
  // The raw file is removed only after the faulted file was made; the early returns above leave it
  // in place.
  removefile(raw);

  if (settings.useboundary) {
    std::vector<edge> boundary;
    if (!readboundary(settings.boundaryfile, boundary)) {
      host.alert("Could not open boundary file.");
      return RTERROR;
    }
    const BoundaryIndex index(std::move(boundary));
    // A triangle is kept only if it crosses no boundary edge and lies inside the boundary; index
    // must outlive the copy.
    const auto keep = [&](const triangle& t) { return !index.crosses(t) && index.inside(t); };
    if (!copystep(host, faulted, tin, keep)) return RTERROR;
  } else if (!copystep(host, faulted, tin)) {
    return RTERROR;
  }
  removefile(faulted);
  return RTNORM;
}

}  // namespace terrain
