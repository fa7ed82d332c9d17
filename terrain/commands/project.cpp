#include "project.h"

#include <algorithm>
#include <fstream>

#include "dialog_tables.h"
#include "hosttypes.h"
#include "project_paths.h"

namespace terrain {

std::string terrain_project::settings_path() const { return derived_path(settings.dpoints, ".set"); }

int terrain_project::savesettings(terrain_host& host) {
  if (!is_open()) return RTERROR;
  std::string path = settings_path();
  std::string reason;
  if (!write_settings_file(path, settings, variant.encoding, &reason)) {
    host.alert("Cannot write the settings file " + path + ": " + reason + ".");
    return RTERROR;
  }
  return 0;
}

void terrain_project::refuse_bad_values(terrain_host& host, dialog_host& dialogs,
                                        const std::string& file, const std::string& opened,
                                        const std::vector<const setting_field*>& keys) {
  // A value that its dialog field or srfset would refuse (a width of inf, an
  // interval of nan or -1, a switch of "yes") would reach the drawing and the
  // files made from it, and so would a setting the file leaves empty (a key
  // it lacks keeps the value of the project open before, empty on the first
  // project): the setting takes its default, as for a new project, and the
  // message says so. The point file's default is the path opened. The file
  // itself is not written here.
  project_settings defaults;
  set_defaults(defaults);
  defaults.dpoints = opened;
  for (const setting_field& f : setting_fields()) {
    std::string& value = settings.*f.field;
    const std::string complaint = setting_complaint(dialogs, f.key, value);
    if (complaint.empty()) continue;
    const std::string& fallback = defaults.*f.field;
    const bool in_file = std::find(keys.begin(), keys.end(), &f) != keys.end();
    const std::string what =
        in_file ? ", line " + std::string(f.key) + "=" + value
                : " has no line for " + std::string(f.key) + ", and the project holds " +
                      (value.empty() ? std::string("no value for it")
                                     : std::string(f.key) + "=" + value);
    host.alert("Settings file " + file + what + ": " + complaint + "  The project uses the default " +
               f.key + "=" + fallback + ".");
    value = fallback;
  }
}

void terrain_project::acceptsrfopen(dialog_host& dialogs, void* dialog) {
  if (variant.accept_checks_file) {
    std::string text = dialogs.get_tile(dialog, "point_file", 512);
    if (text.empty()) {
      flags.srfopen = 0;
      dialogs.set_tile(dialog, "error", "You must specify a file or click \"Cancel\"");
      return;
    }
    std::ifstream f(text, std::ios::binary);
    if (!f) {
      flags.srfopen = 0;
      dialogs.set_tile(dialog, "error", "File does not exist.");
      return;
    }
    flags.srfopen = 1;
    assign_setting(settings, *find_setting("dpoints"), text);
    dialogs.done(dialog, 1);
    return;
  }
  // SRFsrf2000: a complaint in the "error" tile holds OK back.
  if (!dialogs.get_tile(dialog, "error", 512).empty()) {
    flags.srfopen = 0;
    return;
  }
  flags.srfopen = 1;
  assign_setting(settings, *find_setting("dpoints"), dialogs.get_tile(dialog, "point_file", 512));
  dialogs.done(dialog, 1);
}

std::vector<tile_action> terrain_project::srfopen_bindings(dialog_host& dialogs) {
  auto point_file_check = checkfile(dialogs, false, "File does not exist.\n", [] { return ""; });
  return {{"point_file", point_file_check},
          {"pfbrowse", browsefile(dialogs, "Select Point File", nullptr, variant.browse_ext, 4,
                                  "point_file", point_file_check)},
          {"accept", [this, &dialogs](const dialog_packet& p) { acceptsrfopen(dialogs, p.dialog); }},
          {"cancel", canceldialog(dialogs, flags.srfopen)}};
}

int terrain_project::openproject(terrain_host& host, dialog_host& dialogs, int flag,
                         const std::string& path) {
  if (is_open()) savesettings(host);
  const project_settings before = settings;
  try {
    return switchproject(host, dialogs, flag, path, before);
  } catch (...) {
    // Nothing half done stays: the project open before keeps its point file
    // and every setting.
    settings = before;
    throw;
  }
}

int terrain_project::switchproject(terrain_host& host, dialog_host& dialogs, int flag,
                                   const std::string& path, const project_settings& before) {
  if (flag == 1) {
    assign_setting(settings, *find_setting("dpoints"), path);
  } else {
    int accepted = run_dialog(
        dialogs, "srfopen", flags.srfopen,
        [&](void* d) { dialogs.set_tile(d, "point_file", settings.dpoints); },
        [&](void*) { return srfopen_bindings(dialogs); });
    if (!accepted) return RTCAN;
  }
  const std::string opened = settings.dpoints;
  // The file's name as opened: a dpoints line in it may name another point file.
  const std::string settings_file = settings_path();
  std::vector<const setting_field*> keys;
  std::string reason;
  settings_read read =
      read_settings_file(settings_file, settings, variant.encoding, &keys, &reason);
  if (read == settings_read::other_build || read == settings_read::unreadable) {
    // Reading it would leave every setting empty and saving it would turn it
    // into this build's encoding (or write over a file that could not be
    // read): the file stays as it is, and so does the project open before.
    const std::string kept = "  The file is left unchanged and the project is not opened.";
    const bool utf16 = variant.encoding == settings_encoding::utf16;
    if (read == settings_read::unreadable)
      host.alert("Cannot read the settings file " + settings_file + ": " + reason + "." + kept);
    else
      host.alert("Settings file " + settings_file + " is " +
                 (utf16 ? "8-bit text of the AutoCAD 2000 build, not UTF-16 text of this one."
                        : "UTF-16 text of the IntelliCAD build, not 8-bit text of this one.") +
                 kept + "  To open the project here, save the file as " +
                 (utf16 ? "UTF-16 text with" : "8-bit text without") +
                 " a byte-order mark, or delete it to start from the defaults.");
    settings = before;
    return RTERROR;
  }
  if (read == settings_read::read) {
    settings.open = "Y";
    refuse_bad_values(host, dialogs, settings_file, opened, keys);
  } else {
    host.alert("Settings file not found.  Creating settings file.");
    set_defaults(settings);
    settings.open = "Y";
    if (variant.create_missing) savesettings(host);
  }
  if (variant.print_opened) host.print("\nFile " + settings.dpoints + " opened.\n");
  return RTNORM;
}

namespace {
// The string of a LISP argument, or false when it is missing or not a string.
bool string_arg(const resbuf* args, int index, std::string& out) {
  for (int i = 0; args && i < index; ++i) args = args->rbnext;
  if (!args || args->restype != RTSTR) return false;
  out = args->str();
  return true;
}
}  // namespace

int terrain_project::setsetting_args(terrain_host& host, dialog_host& dialogs, const resbuf* args) {
  std::string key, value;
  if (!string_arg(args, 0, key) || !string_arg(args, 1, value)) {
    host.errorline("srfset needs two strings: (srfset \"key\" \"value\").");
    return RTERROR;
  }
  return setsetting(host, dialogs, key, value);
}

int terrain_project::openproject_args(terrain_host& host, dialog_host& dialogs, const resbuf* args) {
  std::string path;
  if (!string_arg(args, 0, path) || path.empty()) {
    host.errorline("srfopen needs the point file's path as a string: (srfopen \"path\").");
    return RTERROR;
  }
  return openproject(host, dialogs, 1, path) == RTERROR ? RTERROR : 0;
}

int terrain_project::setsetting(terrain_host& host, dialog_host& dialogs, const std::string& key,
                        const std::string& value) {
  if (!is_open()) {
    host.alert(no_project);
    return RTERROR;
  }
  // dpoints and dcround cannot be set this way.
  static const char* keys[] = {"uelev", "dfaults", "dbndry", "ufaults", "ubound", "dimfaults",
                               "dcw",   "diw",     "dci",    "dii",     "dcln",   "diln",
                               "dxi",   "dzi",     "dbe",    "dsk",     "dmln"};
  bool set_table = false;
  for (const char* k : keys) set_table = set_table || key == k;
  if (!set_table) {
    if (key == "dpoints")
      host.errorline("srfset cannot set dpoints: the point file names the project, open it "
                     "with srfopen.  Nothing changed.");
    else if (key == "dcround")
      host.errorline("srfset cannot set dcround: choose the rounding in the contours dialog.  "
                     "Nothing changed.");
    else
      host.errorline("srfset: \"" + key + "\" is not a setting.  Nothing changed.");
    return RTERROR;
  }
  const setting_field& field = *find_setting(key);
  // The value is checked as the setting would hold it, by the check of its
  // dialog field.
  project_settings trial = settings;
  assign_setting(trial, field, value);
  const std::string complaint = setting_complaint(dialogs, key, trial.*field.field);
  if (!complaint.empty()) {
    host.errorline("srfset " + key + " \"" + value + "\": " + complaint + "  Nothing changed.");
    return RTERROR;
  }
  settings.*field.field = trial.*field.field;
  return 0;
}

bool terrain_project::listsettings(terrain_host& host, std::vector<std::string>& out) {
  if (!is_open()) {
    host.alert(no_project);
    return false;
  }
  static const char* keys[] = {"dpoints", "dfaults", "dbndry", "uelev", "ufaults", "ubound",
                               "dimfaults", "dcw", "diw", "dci", "dii", "dcln",
                               "diln", "dxi", "dzi", "dbe", "dsk", "dmln"};
  out.clear();
  for (const char* k : keys) {
    out.push_back(k);
    out.push_back(settings.*(find_setting(k)->field));
  }
  return true;
}

}  // namespace terrain
