/*
 * Tables of tile actions for each terrain dialog, and the rules for checking setting values. Each
 * table pairs a tile key with a check, a toggle, a browse button, or the caller's OK action.
 * Checks put back either a stored setting, a dialog text, or a fixed value. The same rules also
 * serve setting_complaint, which judges a setting's text outside any dialog by word choice, by the
 * point file's presence, or by its field rule.
 */
#include "dialog_tables.h"

namespace terrain {

namespace {
// The field is read when the check runs, so a refused text is replaced by the stored value at that
// moment, not the value at binding time.
Source setting(terrain_project& p, std::string project_settings::*field) {
  return [&p, field] { return p.settings.*field; };
}
// Holds a reference into the caller's dialog_texts, which must outlive the dialog.
Source text(std::string& t) {
  return [&t] { return t; };
}
Source fixed(std::string v) {
  return [v] { return v; };
}
// The folder a browse for a project file starts in.
Source project_folder(terrain_project& p) {
  // For example, a point file "C:\s\pts.dat" starts the browse in "C:\s".
  return [&p] { return folder_of(p.settings.dpoints); };
}
const char* numeric = "Value must be numeric.";
const char* positive = "Value must be a positive number.";
const char* nonneg = "Value must be a nonnegative number.";

// A setting's field in its dialog: the setting's check, putting the stored
// value back.
dialog_action setting_check(dialog_host& h, terrain_project& p, const char* key) {
  // Every key passed here has an entry in the rules table of setting_rule.
  return check_field(h, *setting_rule(key), setting(p, find_setting(key)->field));
}
}  // namespace

const field_rule* setting_rule(const std::string& key) {
  // Built once and searched in order; a key not listed answers null. The dxi and dzi range
  // messages have no final period, which setting_complaint adds.
  static const std::vector<std::pair<std::string, field_rule>> rules = {
      {"dcw", {field_rule::nonneg, nonneg, nonneg}},
      {"diw", {field_rule::nonneg, nonneg, nonneg}},
      {"dci", {field_rule::positive, positive, positive}},
      {"dii", {field_rule::positive, positive, positive}},
      {"dcln", {field_rule::layer_name, "", ""}},
      {"diln", {field_rule::layer_name, "", ""}},
      {"dxi", {field_rule::positive, numeric, "Value must be positive"}},
      {"dzi", {field_rule::positive, numeric, "Value must be positive"}},
      {"dbe", {field_rule::numeric, numeric, ""}},
      {"dmln", {field_rule::layer_name, "", ""}}};
  for (auto& r : rules)
    if (r.first == key) return &r.second;
  return nullptr;
}

namespace {
// The settings that take one of a few words: the switches and the fault
// records' dimension. Anything else was read as off (or as 3-D records),
// silently; it is refused with the words the setting takes.
struct choice_rule {
  const char* key;
  std::vector<std::string> values;
  const char* complaint;
};
const char* const on_off = "Value must be 0 (off) or 1 (on).";
const choice_rule* choice_of(const std::string& key) {
  // These word choices are checked before the field rules in setting_complaint, so a key listed
  // here never reaches field_complaint.
  static const std::vector<choice_rule> rules = {
      {"ufaults", {"0", "1"}, on_off},
      {"ubound", {"0", "1"}, on_off},
      {"uelev", {"0", "1"}, on_off},
      {"dsk", {"0", "1"}, on_off},
      {"dcround", {"0", "1"}, on_off},
      {"dimfaults", {"2", "3"},
       "Value must be 2 (fault records x1 y1 x2 y2) or 3 (x1 y1 z1 x2 y2 z2)."}};
  for (auto& r : rules)
    if (key == r.key) return &r;
  return nullptr;
}
}  // namespace

std::string setting_complaint(dialog_host& host, const std::string& key, const std::string& value) {
  // Only an exact match passes: " 1" or "1.0" is refused.
  if (const choice_rule* choice = choice_of(key)) {
    for (const std::string& v : choice->values)
      if (value == v) return "";
    return choice->complaint;
  }
  // The point file names the project: a settings file cannot empty it.
  if (key == "dpoints") return value.empty() ? "Value must name the point file." : "";
  const field_rule* rule = setting_rule(key);
  // A key with no choice and no rule is accepted as it stands.
  if (!rule) return "";
  std::string complaint = field_complaint(host, *rule, value);
  // For example, "Value must be positive" becomes "Value must be positive."; an empty complaint
  // stays empty.
  if (!complaint.empty() && complaint.back() != '.') complaint += '.';
  return complaint;
}

std::vector<tile_action> triangulate_bindings(dialog_host& h, terrain_project& p, dialog_texts& t,
                                            dialog_action accept) {
  using P = project_settings;
  // Toggles enable or disable their dependent tiles. A refused fault or boundary file name is
  // replaced by the stored dfaults or dbndry path.
  return {{"uelev", togglemode(h, {"mine", "maxe"})},
          {"mine", checknumeric(h, text(t.mine), numeric)},
          {"maxe", checknumeric(h, text(t.maxe), numeric)},
          {"ufaults", togglemode(h, {"dim2", "dim3", "fault_file", "ffbrowse"})},
          {"fault_file",
           checkfile(h, false, "Fault line file does not exist.\n", setting(p, &P::dfaults))},
          {"ffbrowse", browsefile(h, "Select Fault File", project_folder(p), "flt", 20, "fault_file")},
          {"ubound", togglemode(h, {"bound_file", "bfbrowse"})},
          {"bound_file",
           checkfile(h, false, "Boundary/void file does not exist.\n", setting(p, &P::dbndry))},
          {"bfbrowse",
           browsefile(h, "Select Boundary/Void File", project_folder(p), "bnd", 20, "bound_file")},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.triangulate)}};
}

std::vector<tile_action> contours_bindings(dialog_host& h, terrain_project& p, dialog_texts& t,
                                         dialog_action accept) {
  // Tile keys differ from setting keys: "interval" checks dci, "iinterval" dii, "layer" dcln and
  // "ilayer" diln. Start and end put back the texts set by the preset.
  return {{"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.contours)},
          {"start", checknumeric(h, text(t.contour_start), numeric)},
          {"end", checknumeric(h, text(t.contour_end), numeric)},
          {"dcw", setting_check(h, p, "dcw")},
          {"diw", setting_check(h, p, "diw")},
          {"interval", setting_check(h, p, "dci")},
          {"iinterval", setting_check(h, p, "dii")},
          {"layer", setting_check(h, p, "dcln")},
          {"ilayer", setting_check(h, p, "diln")}};
}

std::vector<tile_action> mesh_bindings(dialog_host& h, terrain_project& p, dialog_action accept) {
  // The dsk toggle enables or disables the dbe field.
  return {{"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.mesh)},
          {"dxi", setting_check(h, p, "dxi")},
          {"dzi", setting_check(h, p, "dzi")},
          {"dsk", togglemode(h, {"dbe"})},
          {"dbe", setting_check(h, p, "dbe")},
          {"dmln", setting_check(h, p, "dmln")}};
}

std::vector<tile_action> showtin_bindings(dialog_host& h, terrain_project& p, dialog_texts& t,
                                        dialog_action accept) {
  // Only the layer name is checked here; the refused text is replaced by the dialog's stored
  // tin_layer text.
  return {{"tinlayer", checklayername(h, text(t.tin_layer))},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.showtin)}};
}

std::vector<tile_action> volumes_bindings(dialog_host& h, terrain_project& p, dialog_action accept) {
  // The browse buttons pick a point file (.dat) into the field, while the check tests the ".tin"
  // of the same name. A missing file clears the field, and a refused interval or compkt value
  // becomes "1.0000".
  return {{"exist_tin",
           checkfile(h, true, "Existing surface file does not exist.\n", fixed(""))},
          {"proposed_tin",
           checkfile(h, true, "Proposed surface file does not exist.\n", fixed(""))},
          {"esbrowse", browsefile(h, "Select point file", project_folder(p), "dat", 20, "exist_tin")},
          {"psbrowse",
           browsefile(h, "Select point file", project_folder(p), "dat", 20, "proposed_tin")},
          {"vol_intrvl", checknonneg(h, fixed("1.0000"), nonneg, nonneg)},
          {"compkt", checknonneg(h, fixed("1.0000"), nonneg, nonneg)},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.volumes)}};
}

}  // namespace terrain
