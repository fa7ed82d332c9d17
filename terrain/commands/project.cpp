#include "project.h"

#include <fstream>

#include "dialog_tables.h"
#include "hosttypes.h"
#include "project_paths.h"

namespace terrain {

std::string Project::settingspath() const { return derivedpath(settings.dpoints, ".set"); }

int Project::savesettings(TerrainHost& host) {
  if (!isopen()) return RTERROR;
  std::string path = settingspath();
  std::string reason;
  if (!writesettingsfile(path, settings, variant.encoding, &reason)) {
    host.alert("Cannot write the settings file " + path + ": " + reason + ".");
    return RTERROR;
  }
  return 0;
}

void Project::acceptsrfopen(DialogHost& dialogs, void* dialog) {
  if (variant.acceptchecksfile) {
    std::string text = dialogs.gettile(dialog, "point_file", 512);
    if (text.empty()) {
      flags.srfopen = 0;
      dialogs.settile(dialog, "error", "You must specify a file or click \"Cancel\"");
      return;
    }
    std::ifstream f(text, std::ios::binary);
    if (!f) {
      flags.srfopen = 0;
      dialogs.settile(dialog, "error", "File does not exist.");
      return;
    }
    flags.srfopen = 1;
    assignsetting(settings, *findsetting("dpoints"), text);
    dialogs.done(dialog, 1);
    return;
  }
  // SRFsrf2000: a complaint in the "error" tile holds OK back.
  if (!dialogs.gettile(dialog, "error", 512).empty()) {
    flags.srfopen = 0;
    return;
  }
  flags.srfopen = 1;
  assignsetting(settings, *findsetting("dpoints"), dialogs.gettile(dialog, "point_file", 512));
  dialogs.done(dialog, 1);
}

std::vector<TileAction> Project::srfopenbindings(DialogHost& dialogs) {
  auto pointfilecheck = checkfile(dialogs, false, "File does not exist.\n", [] { return ""; });
  return {{"point_file", pointfilecheck},
          {"pfbrowse", browsefile(dialogs, "Select Point File", nullptr, variant.browseext, 4,
                                  "point_file", pointfilecheck)},
          {"accept", [this, &dialogs](const DialogPacket& p) { acceptsrfopen(dialogs, p.dialog); }},
          {"cancel", canceldialog(dialogs, flags.srfopen)}};
}

int Project::openproject(TerrainHost& host, DialogHost& dialogs, int flag,
                         const std::string& path) {
  if (isopen()) savesettings(host);
  const ProjectSettings before = settings;
  if (flag == 1) {
    assignsetting(settings, *findsetting("dpoints"), path);
  } else {
    int accepted = rundialog(
        dialogs, "srfopen", flags.srfopen,
        [&](void* d) { dialogs.settile(d, "point_file", settings.dpoints); },
        [&](void*) { return srfopenbindings(dialogs); });
    if (!accepted) return RTCAN;
  }
  SettingsRead read = readsettingsfile(settingspath(), settings, variant.encoding);
  if (read == SettingsRead::otherbuild) {
    // Reading it would leave every setting empty and saving it would turn it
    // into this build's encoding: the file stays as it is, and so does the
    // project open before.
    host.alert("Settings file " + settingspath() + " is " +
               (variant.encoding == SettingsEncoding::utf16
                    ? "8-bit text of the AutoCAD 2000 build, not UTF-16 text of this one."
                    : "UTF-16 text of the IntelliCAD build, not 8-bit text of this one.") +
               "  The file is left unchanged and the project is not opened.");
    settings = before;
    return RTERROR;
  }
  if (read == SettingsRead::read) {
    settings.open = "Y";
  } else {
    host.alert("Settings file not found.  Creating settings file.");
    setdefaults(settings);
    settings.open = "Y";
    if (variant.createmissing) savesettings(host);
  }
  if (variant.printopened) host.print("\nFile " + settings.dpoints + " opened.\n");
  return RTNORM;
}

namespace {
// The string of a LISP argument, or false when it is missing or not a string.
bool stringarg(const resbuf* args, int index, std::string& out) {
  for (int i = 0; args && i < index; ++i) args = args->rbnext;
  if (!args || args->restype != RTSTR) return false;
  out = args->str();
  return true;
}
}  // namespace

int Project::setsettingargs(TerrainHost& host, DialogHost& dialogs, const resbuf* args) {
  std::string key, value;
  if (!stringarg(args, 0, key) || !stringarg(args, 1, value)) {
    host.errorline("srfset needs two strings: (srfset \"key\" \"value\").");
    return 1;
  }
  return setsetting(host, dialogs, key, value);
}

int Project::openprojectargs(TerrainHost& host, DialogHost& dialogs, const resbuf* args) {
  std::string path;
  if (!stringarg(args, 0, path) || path.empty()) {
    host.errorline("srfopen needs the point file's path as a string: (srfopen \"path\").");
    return 0;
  }
  openproject(host, dialogs, 1, path);
  return 0;
}

int Project::setsetting(TerrainHost& host, DialogHost& dialogs, const std::string& key,
                        const std::string& value) {
  if (!isopen()) {
    host.alert(noproject);
    return 1;
  }
  // dpoints and dcround cannot be set this way.
  static const char* keys[] = {"uelev", "dfaults", "dbndry", "ufaults", "ubound", "dimfaults",
                               "dcw",   "diw",     "dci",    "dii",     "dcln",   "diln",
                               "dxi",   "dzi",     "dbe",    "dsk",     "dmln"};
  bool settable = false;
  for (const char* k : keys) settable = settable || key == k;
  if (!settable) {
    if (key == "dpoints")
      host.errorline("srfset cannot set dpoints: the point file names the project, open it "
                     "with srfopen.  Nothing changed.");
    else if (key == "dcround")
      host.errorline("srfset cannot set dcround: choose the rounding in the contours dialog.  "
                     "Nothing changed.");
    else
      host.errorline("srfset: \"" + key + "\" is not a setting.  Nothing changed.");
    return 1;
  }
  const SettingField& field = *findsetting(key);
  // The value is checked as the setting would hold it, by the check of its
  // dialog field.
  ProjectSettings trial = settings;
  assignsetting(trial, field, value);
  if (const FieldRule* rule = settingrule(key)) {
    std::string complaint = fieldcomplaint(dialogs, *rule, trial.*field.field);
    if (!complaint.empty()) {
      if (complaint.back() != '.') complaint += '.';
      host.errorline("srfset " + key + " \"" + value + "\": " + complaint +
                     "  Nothing changed.");
      return 1;
    }
  }
  settings.*field.field = trial.*field.field;
  return 0;
}

bool Project::listsettings(TerrainHost& host, std::vector<std::string>& out) {
  if (!isopen()) {
    host.alert(noproject);
    return false;
  }
  static const char* keys[] = {"dpoints", "dfaults", "dbndry", "uelev", "ufaults", "ubound",
                               "dimfaults", "dcw", "diw", "dci", "dii", "dcln",
                               "diln", "dxi", "dzi", "dbe", "dsk", "dmln"};
  out.clear();
  for (const char* k : keys) {
    out.push_back(k);
    out.push_back(settings.*(findsetting(k)->field));
  }
  return true;
}

}  // namespace terrain
