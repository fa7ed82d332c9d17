/*
 * Loads the triangle file named after the project's point file, triangulating through `buildtin`
 * and retrying once when it cannot be opened. It then runs the "contours" dialog, preset from the
 * TIN's elevation range and the project settings. OK writes the tiles back into `p.settings` and
 * `t`, and their values drive the drawing. After a complete run the settings are saved when the
 * variant asks for it.
 */
#include "contour_command.h"

#include "hosttypes.h"
#include "project_paths.h"

namespace terrain {

namespace {
// A text of 16 characters, terminator included.
std::string text16(const std::string& s) { return s.size() > 15 ? s.substr(0, 15) : s; }
}  // namespace

int makecontours(terrain_host& host, dialog_host& dialogs, contour_sink& sink,
                 const plan_services& plan, terrain_project& p, dialog_texts& t,
                 const contour_variant& variant, const std::function<void()>& buildtin) {
  if (!p.is_open()) {
    host.alert(terrain_project::no_project_command);
    return RTERROR;
  }
  const std::string path = derived_path(p.settings.dpoints, ".tin");
  contour_tin tin;
  tin_load load = load_contour_tin(host, path, tin);
  if (load == tin_load::cannot_open) {
    host.alert(kTriangleFileMissing);
    buildtin();
    // The TIN is emptied before the retry so nothing read by the failed first load is kept.
    tin = contour_tin{};
    load = load_contour_tin(host, path, tin);
    if (load == tin_load::cannot_open) {
      host.alert(kTriangleFileUnopened);
      return RTERROR;
    }
  }
  // A break or a bad record from either load ends the command here; a second cannot_open has
  // already returned.
  if (load == tin_load::userbreak) return RTCAN;
  if (load == tin_load::bad_record) return RTERROR;

  project_settings& s = p.settings;
  // The start and end texts are also kept in `t`, because the start/end checks of
  // contours_bindings put them back when a typed value is refused.
  auto preset = [&](void* d) {
    std::string start = host.format_real(tin.zmin), end = host.format_real(tin.zmax);
    dialogs.set_tile(d, "start", start);
    t.contour_start = text16(start);
    dialogs.set_tile(d, "end", end);
    t.contour_end = text16(end);
    // Only a stored "0" selects NoRounding; any other dcround value selects SomeRounding.
    bool raw = s.dcround == "0";
    dialogs.set_tile(d, "NoRounding", raw ? "1" : "0");
    dialogs.set_tile(d, "SomeRounding", raw ? "0" : "1");
    dialogs.set_tile(d, "interval", s.dci);
    dialogs.set_tile(d, "iinterval", s.dii);
    dialogs.set_tile(d, "dcw", s.dcw);
    dialogs.set_tile(d, "diw", s.diw);
    dialogs.set_tile(d, "layer", s.dcln);
    dialogs.set_tile(d, "ilayer", s.diln);
  };
  // OK always closes the dialog; it does not look at the error line.
  dialog_action accept = [&](const dialog_packet& pk) {
    // Setting the flag to 1 is what makes run_dialog answer 1.
    p.flags.contours = 1;
    t.contour_start = dialogs.get_tile(pk.dialog, "start", 15);
    t.contour_end = dialogs.get_tile(pk.dialog, "end", 15);
    // When neither radio tile reads "1", dcround keeps its stored value.
    if (dialogs.get_tile(pk.dialog, "NoRounding", 2) == "1") s.dcround = "0";
    if (dialogs.get_tile(pk.dialog, "SomeRounding", 2) == "1") s.dcround = "1";
    // get_tile cuts to capacity - 1, so numbers keep up to 14 characters and layer names up to 30.
    auto store = [&](const char* key, const char* tile, int capacity) {
      assign_setting(s, *find_setting(key), dialogs.get_tile(pk.dialog, tile, capacity));
    };
    store("dci", "interval", 15);
    store("dii", "iinterval", 15);
    store("dcw", "dcw", 15);
    store("diw", "diw", 15);
    store("dcln", "layer", 31);
    store("diln", "ilayer", 31);
    dialogs.done(pk.dialog, 1);
  };
  // run_dialog clears the flag first, so Cancel or a dialog that cannot be opened leaves it 0 and
  // the command answers RTCAN.
  if (!run_dialog(dialogs, "contours", p.flags.contours, preset,
                 [&](void*) { return contours_bindings(dialogs, p, t, accept); }))
    return RTCAN;

  contour_request request;
  request.start = t.contour_start;
  request.end = t.contour_end;
  // The request points at the project's own settings, which stay alive for the whole drawing call.
  request.settings = &s;
  int rc = host_code(draw_contours(host, sink, plan, variant, tin, request));
  // The settings the run used are kept with the project; a file that cannot
  // be written (the alert says which and why) fails the command, the
  // contours drawn staying in the drawing.
  if (rc == RTNORM && variant.savesettings && p.savesettings(host) == RTERROR) rc = RTERROR;
  return rc;
}

}  // namespace terrain
