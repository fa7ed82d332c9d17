#include "triangulate_command.h"

#include <cstdlib>

#include "hosttypes.h"
#include "point_sort.h"
#include "tin_pipeline.h"

namespace terrain {

namespace {

// OK of the triangulate dialog: a complaint in the error line holds it back.
void accepttriangulate(DialogHost& d, Project& p, DialogTexts& t, void* dialog) {
  if (!d.gettile(dialog, "error", 512).empty()) {
    p.flags.triangulate = 0;
    return;
  }
  p.flags.triangulate = 1;
  auto store = [&](const char* key, const char* tile, int capacity) {
    assignsetting(p.settings, *findsetting(key), d.gettile(dialog, tile, capacity));
  };
  store("dpoints", "point_file", 512);
  store("uelev", "uelev", 2);
  t.mine = d.gettile(dialog, "mine", 16);
  t.maxe = d.gettile(dialog, "maxe", 16);
  store("ufaults", "ufaults", 2);
  store("dfaults", "fault_file", 512);
  store("ubound", "ubound", 2);
  store("dbndry", "bound_file", 512);
  d.done(dialog, 1);
}

}  // namespace

int buildtin(TerrainHost& host, DialogHost& dialogs, Project& p, DialogTexts& t,
             const TerrainVariant& variant) {
  if (!p.isopen()) {
    host.alert(Project::noprojectcommand);
    return RTERROR;
  }
  // The point file must be read for the elevation presets; when it cannot
  // be, the alert has said why and nothing else happens.
  if (elevationrange(host, p.settings.dpoints, t.mine, t.maxe) == status::error) return RTERROR;
  const ProjectSettings& s = p.settings;
  auto preset = [&](void* d) {
    dialogs.settile(d, "point_file", s.dpoints);
    dialogs.modetile(d, "point_file", 1);
    bool uelev = s.uelev == "1";
    dialogs.settile(d, "uelev", uelev ? "1" : "0");
    dialogs.modetile(d, "mine", uelev ? 0 : 1);
    dialogs.modetile(d, "maxe", uelev ? 0 : 1);
    dialogs.settile(d, "mine", t.mine);
    dialogs.settile(d, "maxe", t.maxe);
    dialogs.settile(d, "ufaults", s.ufaults);
    int faultmode = s.ufaults == "0" ? 1 : 0;
    dialogs.modetile(d, "fault_file", faultmode);
    dialogs.modetile(d, "ffbrowse", faultmode);
    dialogs.settile(d, "fault_file", s.dfaults);
    dialogs.settile(d, "ubound", s.ubound);
    int boundmode = s.ubound == "0" ? 1 : 0;
    dialogs.modetile(d, "bound_file", boundmode);
    dialogs.modetile(d, "bfbrowse", boundmode);
    dialogs.settile(d, "bound_file", s.dbndry);
  };
  DialogAction accept = [&dialogs, &p, &t](const DialogPacket& pk) {
    accepttriangulate(dialogs, p, t, pk.dialog);
  };
  if (!rundialog(dialogs, "triangulate", p.flags.triangulate, preset,
                 [&](void*) { return triangulatebindings(dialogs, p, t, accept); }))
    return RTCAN;

  TriangulateSettings ts;
  ts.pointfile = s.dpoints;
  ts.useelevation = s.uelev == "1";
  ts.mine = t.mine;
  ts.maxe = t.maxe;
  ts.usefaults = s.ufaults == "1";
  ts.faultfile = s.dfaults;
  ts.faultdimension = static_cast<int>(std::atof(s.dimfaults.c_str()));
  ts.useboundary = s.ubound == "1";
  ts.boundaryfile = s.dbndry;
  ts.tempfolder = sorttempfolder();
  return host_code(buildtinfiles(host, variant, ts));
}

}  // namespace terrain
