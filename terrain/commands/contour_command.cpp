#include "contour_command.h"

#include "hosttypes.h"
#include "project_paths.h"

namespace terrain {

namespace {
// A text of 16 characters, terminator included.
std::string text16(const std::string& s) { return s.size() > 15 ? s.substr(0, 15) : s; }
}  // namespace

int makecontours(TerrainHost& host, DialogHost& dialogs, ContourSink& sink,
                 const PlanServices& plan, Project& p, DialogTexts& t,
                 const ContourVariant& variant, const std::function<void()>& buildtin) {
  if (!p.isopen()) {
    host.alert(Project::noprojectcommand);
    return RTERROR;
  }
  const std::string path = derivedpath(p.settings.dpoints, ".tin");
  ContourTin tin;
  TinLoad load = loadcontourtin(host, path, tin);
  if (load == TinLoad::cannotopen) {
    host.alert(kTriangleFileMissing);
    buildtin();
    tin = ContourTin{};
    load = loadcontourtin(host, path, tin);
    if (load == TinLoad::cannotopen) {
      host.alert(kTriangleFileUnopened);
      return RTERROR;
    }
  }
  if (load == TinLoad::userbreak) return RTCAN;
  if (load == TinLoad::badrecord) return RTERROR;

  ProjectSettings& s = p.settings;
  auto preset = [&](void* d) {
    std::string start = host.formatreal(tin.zmin), end = host.formatreal(tin.zmax);
    dialogs.settile(d, "start", start);
    t.contourstart = text16(start);
    dialogs.settile(d, "end", end);
    t.contourend = text16(end);
    bool raw = s.dcround == "0";
    dialogs.settile(d, "NoRounding", raw ? "1" : "0");
    dialogs.settile(d, "SomeRounding", raw ? "0" : "1");
    dialogs.settile(d, "interval", s.dci);
    dialogs.settile(d, "iinterval", s.dii);
    dialogs.settile(d, "dcw", s.dcw);
    dialogs.settile(d, "diw", s.diw);
    dialogs.settile(d, "layer", s.dcln);
    dialogs.settile(d, "ilayer", s.diln);
  };
  // OK always closes the dialog; it does not look at the error line.
  DialogAction accept = [&](const DialogPacket& pk) {
    p.flags.contours = 1;
    t.contourstart = dialogs.gettile(pk.dialog, "start", 15);
    t.contourend = dialogs.gettile(pk.dialog, "end", 15);
    if (dialogs.gettile(pk.dialog, "NoRounding", 2) == "1") s.dcround = "0";
    if (dialogs.gettile(pk.dialog, "SomeRounding", 2) == "1") s.dcround = "1";
    auto store = [&](const char* key, const char* tile, int capacity) {
      assignsetting(s, *findsetting(key), dialogs.gettile(pk.dialog, tile, capacity));
    };
    store("dci", "interval", 15);
    store("dii", "iinterval", 15);
    store("dcw", "dcw", 15);
    store("diw", "diw", 15);
    store("dcln", "layer", 31);
    store("diln", "ilayer", 31);
    dialogs.done(pk.dialog, 1);
  };
  if (!rundialog(dialogs, "contours", p.flags.contours, preset,
                 [&](void*) { return contoursbindings(dialogs, p, t, accept); }))
    return RTCAN;

  ContourRequest request;
  request.start = t.contourstart;
  request.end = t.contourend;
  request.settings = &s;
  int rc = host_code(drawcontours(host, sink, plan, variant, tin, request));
  if (rc == RTNORM && variant.savesettings) p.savesettings(host);
  return rc;
}

}  // namespace terrain
