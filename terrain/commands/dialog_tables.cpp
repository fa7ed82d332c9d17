#include "dialog_tables.h"

namespace terrain {

namespace {
Source setting(Project& p, std::string ProjectSettings::*field) {
  return [&p, field] { return p.settings.*field; };
}
Source text(std::string& t) {
  return [&t] { return t; };
}
Source fixed(std::string v) {
  return [v] { return v; };
}
// The folder a browse for a project file starts in.
Source projectfolder(Project& p) {
  return [&p] { return folderof(p.settings.dpoints); };
}
const char* numeric = "Value must be numeric.";
const char* positive = "Value must be a positive number.";
const char* nonneg = "Value must be a nonnegative number.";

// A setting's field in its dialog: the setting's check, putting the stored
// value back.
DialogAction settingcheck(DialogHost& h, Project& p, const char* key) {
  return checkfield(h, *settingrule(key), setting(p, findsetting(key)->field));
}
}  // namespace

const FieldRule* settingrule(const std::string& key) {
  static const std::vector<std::pair<std::string, FieldRule>> rules = {
      {"dcw", {FieldRule::nonneg, nonneg, nonneg}},
      {"diw", {FieldRule::nonneg, nonneg, nonneg}},
      {"dci", {FieldRule::positive, positive, positive}},
      {"dii", {FieldRule::positive, positive, positive}},
      {"dcln", {FieldRule::layername, "", ""}},
      {"diln", {FieldRule::layername, "", ""}},
      {"dxi", {FieldRule::positive, numeric, "Value must be positive"}},
      {"dzi", {FieldRule::positive, numeric, "Value must be positive"}},
      {"dbe", {FieldRule::numeric, numeric, ""}},
      {"dmln", {FieldRule::layername, "", ""}}};
  for (auto& r : rules)
    if (r.first == key) return &r.second;
  return nullptr;
}

std::vector<TileAction> triangulatebindings(DialogHost& h, Project& p, DialogTexts& t,
                                            DialogAction accept) {
  using P = ProjectSettings;
  return {{"uelev", togglemode(h, {"mine", "maxe"})},
          {"mine", checknumeric(h, text(t.mine), numeric)},
          {"maxe", checknumeric(h, text(t.maxe), numeric)},
          {"ufaults", togglemode(h, {"dim2", "dim3", "fault_file", "ffbrowse"})},
          {"fault_file",
           checkfile(h, false, "Fault line file does not exist.\n", setting(p, &P::dfaults))},
          {"ffbrowse", browsefile(h, "Select Fault File", projectfolder(p), "flt", 20, "fault_file")},
          {"ubound", togglemode(h, {"bound_file", "bfbrowse"})},
          {"bound_file",
           checkfile(h, false, "Boundary/void file does not exist.\n", setting(p, &P::dbndry))},
          {"bfbrowse",
           browsefile(h, "Select Boundary/Void File", projectfolder(p), "bnd", 20, "bound_file")},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.triangulate)}};
}

std::vector<TileAction> contoursbindings(DialogHost& h, Project& p, DialogTexts& t,
                                         DialogAction accept) {
  return {{"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.contours)},
          {"start", checknumeric(h, text(t.contourstart), numeric)},
          {"end", checknumeric(h, text(t.contourend), numeric)},
          {"dcw", settingcheck(h, p, "dcw")},
          {"diw", settingcheck(h, p, "diw")},
          {"interval", settingcheck(h, p, "dci")},
          {"iinterval", settingcheck(h, p, "dii")},
          {"layer", settingcheck(h, p, "dcln")},
          {"ilayer", settingcheck(h, p, "diln")}};
}

std::vector<TileAction> meshbindings(DialogHost& h, Project& p, DialogAction accept) {
  return {{"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.mesh)},
          {"dxi", settingcheck(h, p, "dxi")},
          {"dzi", settingcheck(h, p, "dzi")},
          {"dsk", togglemode(h, {"dbe"})},
          {"dbe", settingcheck(h, p, "dbe")},
          {"dmln", settingcheck(h, p, "dmln")}};
}

std::vector<TileAction> showtinbindings(DialogHost& h, Project& p, DialogTexts& t,
                                        DialogAction accept) {
  return {{"tinlayer", checklayername(h, text(t.tinlayer))},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.showtin)}};
}

std::vector<TileAction> volumesbindings(DialogHost& h, Project& p, DialogAction accept) {
  return {{"exist_tin",
           checkfile(h, true, "Existing surface file does not exist.\n", fixed(""))},
          {"proposed_tin",
           checkfile(h, true, "Proposed surface file does not exist.\n", fixed(""))},
          {"esbrowse", browsefile(h, "Select point file", projectfolder(p), "dat", 20, "exist_tin")},
          {"psbrowse",
           browsefile(h, "Select point file", projectfolder(p), "dat", 20, "proposed_tin")},
          {"vol_intrvl", checknonneg(h, fixed("1.0000"), nonneg, nonneg)},
          {"compkt", checknonneg(h, fixed("1.0000"), nonneg, nonneg)},
          {"accept", std::move(accept)},
          {"cancel", canceldialog(h, p.flags.volumes)}};
}

}  // namespace terrain
