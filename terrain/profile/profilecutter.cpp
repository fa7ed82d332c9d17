// ztexsec, the profile cutter of srf: a profile along a picked polyline from
// the TIN edge file zttin.asc in the drawing's folder.
//
// The edge file is written outside the suite before the command is called:
// one edge a line, x1 y1 z1 x2 y2 z2, an edge possibly listed
// more than once in either direction. Once read, it is replaced by a one-line
// marker, so a later call needs a fresh one.
#include <cstring>

#include "entitydata.h"
#include "output_file.h"
#include "profile.h"

namespace profile {

const char* const edgefilemarker = "This file was created by Profile Cutter and may be deleted.";

namespace {

const char* const cantopen = "\nCan't open point file. Command Terminates.";

// True when the file starts with the marker line of an earlier cut.
bool holdsmarker(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  size_t n = std::strlen(edgefilemarker);
  std::string head(n, '\0');
  bool marked = std::fread(head.data(), 1, n, f) == n && head == edgefilemarker;
  std::fclose(f);
  return marked;
}

void reportbadrecord(const profilehost& host, const std::string& path, const std::string& fault) {
  if (holdsmarker(path))
    host.print("\nThe edge file zttin.asc was used by an earlier cut: write a fresh one. "
               "Command Terminates.");
  else
    host.print("\n" + fault);
}

}  // namespace

void cutprofile(const profilehost& host) {
  std::string folder;
  if (host.getvar("DWGPREFIX", folder) != RTNORM) folder.clear();
  std::string path = folder + "zttin.asc";

  int64_t ent[2];
  double picked[3];
  if (host.entsel("\nSelect a polyline to cut a section: ", ent, picked) != RTNORM) {
    host.print("\nNothing selected!");
    return;
  }
  {
    entitydata d(host, ent);
    std::string type = entitytype(d.list());
    if (type != "LWPOLYLINE" && type != "POLYLINE") {
      host.print("\nYou must select a polyline!");
      return;
    }
  }
  double startstation = 0;
  if (host.getreal("\nEnter starting station: ", startstation) != RTNORM) startstation = 0;

  // The file is read whole before anything is said of it: a bad line (the
  // marker of an earlier cut, most often) ends the command with nothing cut
  // and the file left as it is.
  edgestore edges;
  readresult r = readedgefile(path, edges);
  if (r.status == readstatus::cannotopen) {
    host.print(cantopen);
    return;
  }
  if (!r.ok()) {
    reportbadrecord(host, path, r.fault);
    return;
  }
  host.print("\nGetting elevations ....");
  host.print(".... Done!");

  // The edge file is consumed, whatever the walk finds; the marker replaces
  // it whole or not at all.
  fileio::output_file marker;
  if (marker.open(path) && marker.write(edgefilemarker)) marker.commit();

  profilealignment(host, ent, startstation, edges, nullptr);
}

}  // namespace profile
