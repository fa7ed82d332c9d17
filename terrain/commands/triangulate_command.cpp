#include "triangulate_command.h"

#include "hosttypes.h"
#include "point_sort.h"
#include "record_check.h"
#include "tin_pipeline.h"

namespace terrain {

namespace {

// OK of the triangulate dialog: a complaint in the error line holds it back.
void accepttriangulate(dialog_host& d, terrain_project& p, dialog_texts& t, void* dialog) {
  if (!d.get_tile(dialog, "error", 512).empty()) {
    p.flags.triangulate = 0;
    return;
  }
  p.flags.triangulate = 1;
  auto store = [&](const char* key, const char* tile, int capacity) {
    assign_setting(p.settings, *find_setting(key), d.get_tile(dialog, tile, capacity));
  };
  store("dpoints", "point_file", 512);
  store("uelev", "uelev", 2);
  t.mine = d.get_tile(dialog, "mine", 16);
  t.maxe = d.get_tile(dialog, "maxe", 16);
  store("ufaults", "ufaults", 2);
  store("dfaults", "fault_file", 512);
  store("ubound", "ubound", 2);
  store("dbndry", "bound_file", 512);
  d.done(dialog, 1);
}

}  // namespace

int buildtin(terrain_host& host, dialog_host& dialogs, terrain_project& p, dialog_texts& t,
             const terrain_variant& variant) {
  if (!p.is_open()) {
    host.alert(terrain_project::no_project_command);
    return RTERROR;
  }
  // The point file must be read for the elevation presets; when it cannot
  // be, the alert has said why and nothing else happens. Its records are
  // kept for the sort, which reads the file again only if it has changed.
  point_records read;
  if (elevationrange(host, p.settings.dpoints, t.mine, t.maxe, &read) == status::error) return RTERROR;
  const project_settings& s = p.settings;
  auto preset = [&](void* d) {
    dialogs.set_tile(d, "point_file", s.dpoints);
    dialogs.mode_tile(d, "point_file", 1);
    bool uelev = s.uelev == "1";
    dialogs.set_tile(d, "uelev", uelev ? "1" : "0");
    dialogs.mode_tile(d, "mine", uelev ? 0 : 1);
    dialogs.mode_tile(d, "maxe", uelev ? 0 : 1);
    dialogs.set_tile(d, "mine", t.mine);
    dialogs.set_tile(d, "maxe", t.maxe);
    dialogs.set_tile(d, "ufaults", s.ufaults);
    int fault_mode = s.ufaults == "0" ? 1 : 0;
    dialogs.mode_tile(d, "fault_file", fault_mode);
    dialogs.mode_tile(d, "ffbrowse", fault_mode);
    dialogs.set_tile(d, "fault_file", s.dfaults);
    dialogs.set_tile(d, "ubound", s.ubound);
    int bound_mode = s.ubound == "0" ? 1 : 0;
    dialogs.mode_tile(d, "bound_file", bound_mode);
    dialogs.mode_tile(d, "bfbrowse", bound_mode);
    dialogs.set_tile(d, "bound_file", s.dbndry);
  };
  dialog_action accept = [&dialogs, &p, &t](const dialog_packet& pk) {
    accepttriangulate(dialogs, p, t, pk.dialog);
  };
  if (!run_dialog(dialogs, "triangulate", p.flags.triangulate, preset,
                 [&](void*) { return triangulate_bindings(dialogs, p, t, accept); }))
    return RTCAN;

  triangulate_settings ts;
  ts.point_file = s.dpoints;
  ts.use_elevation = s.uelev == "1";
  ts.mine = t.mine;
  ts.maxe = t.maxe;
  ts.use_faults = s.ufaults == "1";
  ts.faultfile = s.dfaults;
  ts.fault_dimension = fault_dimension(s.dimfaults);
  ts.use_boundary = s.ubound == "1";
  ts.boundary_file = s.dbndry;
  ts.temp_folder = sort_temp_folder();
  return host_code(build_tin_files(host, variant, ts, &read));
}

}  // namespace terrain
