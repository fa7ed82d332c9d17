// ztexsec, the profile cutter of srf: a profile along a picked polyline from
// the TIN edge file zttin.asc in the drawing's folder.
//
// The edge file is written outside the suite before the command is called:
// one edge a line, x1 y1 z1 x2 y2 z2, an edge possibly listed
// more than once in either direction. Once read, it is replaced by a one-line
// marker, so a later call needs a fresh one.
#include <cstring>

#include "entity_data.h"
#include "output_file.h"
#include "profile.h"

namespace profile {

const char* const edge_file_marker = "This file was created by Profile Cutter and may be deleted.";

namespace {

// True when the file starts with the marker line of an earlier cut.
bool holds_marker(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  size_t n = std::strlen(edge_file_marker);
  std::string head(n, '\0');
  bool marked = std::fread(head.data(), 1, n, f) == n && head == edge_file_marker;
  std::fclose(f);
  return marked;
}

// A file that cannot be opened or holds a bad line; the marker of an
// earlier cut gets a message of its own.
void report_unread(profile_host& host, const std::string& path, const read_result& r) {
  if (r.status == read_status::bad_record && holds_marker(path))
    host.print("\nThe edge file zttin.asc was used by an earlier cut: write a fresh one. "
               "Command Terminates.");
  else
    host.print(read_failure_message(r));
}

}  // namespace

int cut_profile(profile_host& host) {
  std::string folder;
  if (host.getvar("DWGPREFIX", folder) != RTNORM) folder.clear();
  std::string path = folder + "zttin.asc";

  int64_t ent[2];
  double picked[3];
  if (host.entsel("\nSelect a polyline to cut a section: ", ent, picked) != RTNORM) {
    host.print("\nNothing selected!");
    return RTNORM;
  }
  {
    entity_data d(host, ent);
    std::string type = entity_type(d.list());
    if (type != "LWPOLYLINE" && type != "POLYLINE") {
      host.print("\nYou must select a polyline!");
      return RTNORM;
    }
  }
  double start_station = 0;
  if (host.getreal("\nEnter starting station: ", start_station) != RTNORM) start_station = 0;

  // The file is read whole before anything is said of it: a bad line (the
  // marker of an earlier cut, most often) ends the command with nothing cut
  // and the file left as it is.
  edge_store edges;
  read_result r = read_edge_file(path, edges);
  if (!r.ok()) {
    report_unread(host, path, r);
    return RTERROR;
  }
  host.print("\nGetting elevations ....");
  host.print(".... Done!");

  // The edge file is consumed, whatever the walk finds; the marker replaces
  // it whole or not at all.
  fileio::output_file marker;
  if (marker.open(path) && marker.write(edge_file_marker)) marker.commit();

  return command_status(profile_alignment(host, ent, start_station, edges, nullptr));
}

}  // namespace profile
