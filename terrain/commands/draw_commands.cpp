/*
 * Runs the mesh, TIN display and grid volume commands: each presets its dialog's tiles, binds the
 * tile actions from dialog_tables with its own OK action, runs the dialog and, once it is
 * accepted, passes what OK stored to the core's drawing or volume routine. The OK actions set the
 * dialog flags in terrain_project, and also write project settings or session texts, which the
 * work after the dialog then reads. A dialog that is not accepted ends the command with RTCAN.
 */
#include "draw_commands.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "grid_volumes.h"
#include "hosttypes.h"
#include "mesh.h"
#include "tin_display.h"

namespace terrain {

int generategrid(terrain_host& host, dialog_host& dialogs, entity_sink& sink, terrain_project& p,
                 const std::function<void()>& buildtin) {
  if (!p.is_open()) {
    host.alert(terrain_project::no_project_command);
    return RTERROR;
  }
  mesh_tin tin;
  // The TIN is loaded before the dialog because the base elevation preset is taken from it;
  // buildtin lets a missing TIN be built first.
  if (int rc = host_code(load_mesh_tin(host, p.settings.dpoints, buildtin, tin)); rc != 0) return rc;
  project_settings& s = p.settings;
  // The base preset replaces any stored dbe on every run.
  assign_setting(s, *find_setting("dbe"), mesh_base_preset(host, tin));
  auto preset = [&](void* d) {
    dialogs.set_tile(d, "dxi", s.dxi);
    dialogs.set_tile(d, "dzi", s.dzi);
    dialogs.set_tile(d, "dsk", s.dsk);
    dialogs.set_tile(d, "dbe", s.dbe);
    dialogs.set_tile(d, "dmln", s.dmln);
    // The base field is enabled (mode 0) only while skirts are on, and disabled (mode 1)
    // otherwise.
    dialogs.mode_tile(d, "dbe", s.dsk == "1" ? 0 : 1);
  };
  dialog_action accept = [&](const dialog_packet& pk) {
    p.flags.mesh = 1;
    for (const char* key : {"dxi", "dzi", "dsk", "dbe", "dmln"})
      assign_setting(s, *find_setting(key), dialogs.get_tile(pk.dialog, key, 15));
    dialogs.done(pk.dialog, 1);
  };
  if (!run_dialog(dialogs, "mesh", p.flags.mesh, preset,
                 [&](void*) { return mesh_bindings(dialogs, p, accept); }))
    return RTCAN;
  // Text that distof cannot read becomes NaN rather than 0, so an empty dxi reaches draw_grid_mesh
  // as a NaN spacing.
  auto parse = [&](const std::string& text) {
    double v = 0;
    return dialogs.distof(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
  };
  mesh_settings ms;
  ms.spacing = parse(s.dxi);
  ms.factor = parse(s.dzi);
  ms.base = parse(s.dbe);
  ms.skirts = s.dsk == "1";
  ms.layer = s.dmln;
  return host_code(draw_grid_mesh(host, sink, tin, ms));
}

int drawtin(terrain_host& host, dialog_host& dialogs, entity_sink& sink, terrain_project& p,
            dialog_texts& t) {
  if (!p.is_open()) {
    host.alert(terrain_project::no_project);
    return RTERROR;
  }
  // The layer name goes through tin_display_layer here and again on OK, so the preset and the
  // drawn layer take the same form.
  t.tin_layer = tin_display_layer(t.tin_layer);
  auto preset = [&](void* d) { dialogs.set_tile(d, "tinlayer", t.tin_layer); };
  dialog_action accept = [&](const dialog_packet& pk) {
    p.flags.showtin = 1;
    t.tin_layer = tin_display_layer(dialogs.get_tile(pk.dialog, "tinlayer", 512));
    dialogs.done(pk.dialog, 1);
  };
  if (!run_dialog(dialogs, "showtin", p.flags.showtin, preset,
                 [&](void*) { return showtin_bindings(dialogs, p, t, accept); }))
    return RTCAN;
  return host_code(draw_tin_faces(host, sink, p.settings.dpoints, t.tin_layer));
}

int computevolumes(terrain_host& host, dialog_host& dialogs, terrain_project& p) {
  // Unlike the other two commands, this one does not check for an open project, and its settings
  // live only for this run.
  volume_settings vs;
  auto preset = [&](void* d) {
    dialogs.set_tile(d, "vol_intrvl", "1.0000");
    dialogs.set_tile(d, "compkt", "1.0000");
  };
  dialog_action accept = [&](const dialog_packet& pk) {
    // A complaint left in the error tile by a field check holds OK back, and the dialog stays
    // open.
    if (!dialogs.get_tile(pk.dialog, "error", 512).empty()) {
      p.flags.volumes = 0;
      return;
    }
    p.flags.volumes = 1;
    vs.existing = dialogs.get_tile(pk.dialog, "exist_tin", 511);
    vs.proposed = dialogs.get_tile(pk.dialog, "proposed_tin", 511);
    vs.feet = dialogs.get_tile(pk.dialog, "v_u_feet", 2) == "1";
    // atof gives 0 for text it cannot read.
    vs.cell_size = std::atof(dialogs.get_tile(pk.dialog, "vol_intrvl", 15).c_str());
    vs.fill_factor = std::atof(dialogs.get_tile(pk.dialog, "compkt", 15).c_str());
    dialogs.done(pk.dialog, 1);
  };
  if (!run_dialog(dialogs, "volumes", p.flags.volumes, preset,
                 [&](void*) { return volumes_bindings(dialogs, p, accept); }))
    return RTCAN;
  return host_code(compute_grid_volumes(host, vs));
}

}  // namespace terrain
