#include "draw_commands.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "grid_volumes.h"
#include "hosttypes.h"
#include "mesh.h"
#include "tin_display.h"

namespace terrain {

int generategrid(TerrainHost& host, DialogHost& dialogs, EntitySink& sink, Project& p,
                 const std::function<void()>& buildtin) {
  if (!p.isopen()) {
    host.alert(Project::noprojectcommand);
    return RTERROR;
  }
  meshtin tin;
  if (int rc = host_code(loadmeshtin(host, p.settings.dpoints, buildtin, tin)); rc != 0) return rc;
  ProjectSettings& s = p.settings;
  assignsetting(s, *findsetting("dbe"), meshbasepreset(host, tin));
  auto preset = [&](void* d) {
    dialogs.settile(d, "dxi", s.dxi);
    dialogs.settile(d, "dzi", s.dzi);
    dialogs.settile(d, "dsk", s.dsk);
    dialogs.settile(d, "dbe", s.dbe);
    dialogs.settile(d, "dmln", s.dmln);
    dialogs.modetile(d, "dbe", s.dsk == "1" ? 0 : 1);
  };
  DialogAction accept = [&](const DialogPacket& pk) {
    p.flags.mesh = 1;
    for (const char* key : {"dxi", "dzi", "dsk", "dbe", "dmln"})
      assignsetting(s, *findsetting(key), dialogs.gettile(pk.dialog, key, 15));
    dialogs.done(pk.dialog, 1);
  };
  if (!rundialog(dialogs, "mesh", p.flags.mesh, preset,
                 [&](void*) { return meshbindings(dialogs, p, accept); }))
    return RTCAN;
  auto parse = [&](const std::string& text) {
    double v = 0;
    return dialogs.distof(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
  };
  meshsettings ms;
  ms.spacing = parse(s.dxi);
  ms.factor = parse(s.dzi);
  ms.base = parse(s.dbe);
  ms.skirts = s.dsk == "1";
  ms.layer = s.dmln;
  return host_code(drawgridmesh(host, sink, tin, ms));
}

int drawtin(TerrainHost& host, DialogHost& dialogs, EntitySink& sink, Project& p,
            DialogTexts& t) {
  if (!p.isopen()) {
    host.alert(Project::noproject);
    return RTERROR;
  }
  t.tinlayer = tindisplaylayer(t.tinlayer);
  auto preset = [&](void* d) { dialogs.settile(d, "tinlayer", t.tinlayer); };
  DialogAction accept = [&](const DialogPacket& pk) {
    p.flags.showtin = 1;
    t.tinlayer = tindisplaylayer(dialogs.gettile(pk.dialog, "tinlayer", 512));
    dialogs.done(pk.dialog, 1);
  };
  if (!rundialog(dialogs, "showtin", p.flags.showtin, preset,
                 [&](void*) { return showtinbindings(dialogs, p, t, accept); }))
    return RTCAN;
  return host_code(drawtinfaces(host, sink, p.settings.dpoints, t.tinlayer));
}

int computevolumes(TerrainHost& host, DialogHost& dialogs, Project& p) {
  volumesettings vs;
  auto preset = [&](void* d) {
    dialogs.settile(d, "vol_intrvl", "1.0000");
    dialogs.settile(d, "compkt", "1.0000");
  };
  DialogAction accept = [&](const DialogPacket& pk) {
    if (!dialogs.gettile(pk.dialog, "error", 512).empty()) {
      p.flags.volumes = 0;
      return;
    }
    p.flags.volumes = 1;
    vs.existing = dialogs.gettile(pk.dialog, "exist_tin", 511);
    vs.proposed = dialogs.gettile(pk.dialog, "proposed_tin", 511);
    vs.feet = dialogs.gettile(pk.dialog, "v_u_feet", 2) == "1";
    vs.cellsize = std::atof(dialogs.gettile(pk.dialog, "vol_intrvl", 15).c_str());
    vs.fillfactor = std::atof(dialogs.gettile(pk.dialog, "compkt", 15).c_str());
    dialogs.done(pk.dialog, 1);
  };
  if (!rundialog(dialogs, "volumes", p.flags.volumes, preset,
                 [&](void*) { return volumesbindings(dialogs, p, accept); }))
    return RTCAN;
  return host_code(computegridvolumes(host, vs));
}

}  // namespace terrain
