// ztexpro: the profile of a TIN along an alignment (a LWPOLYLINE or POLYLINE
// picked in the drawing), written as a profile file. Shared by ZTQXptdump and
// ZTptdumpa, which differ only in how they read the triangle file.
//
// Header only, compiled into each plug-in: the profile library is linked
// into the plug-ins, not into points_common.
#pragma once

#include <cstdint>
#include <string>

#include "entity_data.h"
#include "profile.h"

namespace points {

enum class tin_reading {
  // Release 18: the triangles are kept, so the profile begins and ends with
  // the TIN's elevation at the alignment's first and last vertex.
  triangles,
  // Release 15: only the edges are used, so no start and end lines.
  edgesonly,
};

namespace profilecommand {

// The edge store of the triangle file and its triangles. Answers RTNORM, or
// RTERROR after its message.
inline int readtin(profile::profile_host& host, const std::string& path,
                   profile::tin_store& tin, profile::edge_store& edges) {
  profile::read_result r = profile::readtriangles(path, tin);
  if (!r.ok()) {
    host.print(profile::read_failure_message(r));
    return RTERROR;
  }
  profile::buildedges(host, tin, edges);
  return RTNORM;
}

}  // namespace profilecommand

// Asks for the alignment, the start station and the triangle file, then
// walks the alignment over the TIN's edges and writes the profile file.
// Answers the status of profile::command_status's rule: RTERROR when the
// triangle file cannot be opened or holds text that is not numbers, or the
// profile file cannot be created or written; RTNORM in every other case
// (nothing picked, not a polyline, a dialog dismissed, no crossing, the
// profile written).
inline int extractprofile(profile::profile_host& host, tin_reading reading) {
  int64_t ent[2] = {0, 0};
  double picked[3] = {0, 0, 0};
  if (host.entsel("\nSelect an alignment: ", ent, picked) != RTNORM) {
    host.print("\nNothing selected!");
    return RTNORM;
  }
  {
    profile::entity_data data(host, ent);
    std::string type = profile::entity_type(data.list());
    if (type != "LWPOLYLINE" && type != "POLYLINE") {
      host.print("\nYou must select a polyline!");
      return RTNORM;
    }
  }
  double start_station = 0;
  if (host.getreal("Enter starting station: ", start_station) != RTNORM) start_station = 0;

  // flags 4: any extension accepted.
  std::string path;
  if (host.getfiled("Select a TIN file", "", "tin", 4, path) != RTNORM) return RTNORM;

  profile::tin_store tin;
  profile::edge_store edges;
  if (int rc = profilecommand::readtin(host, path, tin, edges); rc != RTNORM)
    return rc;
  return profile::command_status(profile::profile_alignment(
      host, ent, start_station, edges, reading == tin_reading::triangles ? &tin : nullptr));
}

}  // namespace points
