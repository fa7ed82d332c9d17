// The open project of the terrain model: opening it from a point file (by the
// srfopen dialog or from LISP), saving its settings, and the LISP functions
// that set and list settings.
#pragma once

#include <string>
#include <vector>

#include "dialog_checks.h"
#include "hosttypes.h"
#include "terrain_host.h"
#include "settings.h"

namespace terrain {

// Where the two builds differ in project handling.
struct project_variant {
  settings_encoding encoding = settings_encoding::utf16;
  bool create_missing = true;  // write a missing settings file at once (srf)
  bool print_opened = true;    // "\nFile %s opened.\n"
  bool accept_checks_file = true;  // srf's OK refuses an empty or missing file;
                                 // SRFsrf2000's OK only looks at the "error" tile
  std::string browse_ext = "dat";
};
inline const project_variant srf_project{};
inline const project_variant srf2000_project{settings_encoding::bytes, false, false, false, "*"};

// The accepted flags of the six dialogs, kept at module level.
struct dialog_flags {
  int srfopen = 0, triangulate = 0, contours = 0, mesh = 0, showtin = 0, volumes = 0;
};

struct terrain_project {
  project_settings settings;
  dialog_flags flags;
  project_variant variant;

  bool is_open() const { return settings.open == "Y"; }
  std::string settings_path() const;

  // Handler of "c:srfopen" (flag 0: the dialog) and "srfopen" (flag 1: the
  // path given). RTNORM, RTCAN when the dialog was not accepted, RTERROR
  // when the settings file is refused (the other build's encoding, or it
  // cannot be read): the project open before then stays as it was.
  int openproject(terrain_host& host, dialog_host& dialogs, int flag, const std::string& path);
  // 0 after writing, RTERROR when no project is open or the file cannot be
  // written (with an alert).
  int savesettings(terrain_host& host);
  // (srfset key value): 0, or RTERROR without an open project (with the
  // alert) or when the key is not one srfset sets or the value fails its
  // check (with a message on the error line); nothing changes then.
  int setsetting(terrain_host& host, dialog_host& dialogs, const std::string& key,
                 const std::string& value);
  // srfset and srfopen from their LISP argument lists: a clear message on the
  // error line, nothing changed and RTERROR, when the strings are missing;
  // RTERROR as well when the set or the open is refused.
  int setsetting_args(terrain_host& host, dialog_host& dialogs, const resbuf* args);
  int openproject_args(terrain_host& host, dialog_host& dialogs, const resbuf* args);
  // (srfvar): the 36 strings, key then value; false without an open project.
  bool listsettings(terrain_host& host, std::vector<std::string>& out);
  // The refusal of every command without an open project.
  static constexpr const char* no_project = "You must open a project first!";
  static constexpr const char* no_project_command = "You must open a project first.";
  // The actions of the srfopen dialog, in the order of binding.
  std::vector<tile_action> srfopen_bindings(dialog_host& dialogs);

 private:
  void acceptsrfopen(dialog_host& dialogs, void* dialog);
  // openproject after the settings are saved; `before` is the record to go
  // back to when the settings file is refused.
  int switchproject(terrain_host& host, dialog_host& dialogs, int flag, const std::string& path,
                    const project_settings& before);
  // After the settings file `file` (which set `keys`) was read for the point
  // file `opened`: every setting its check refuses, read from the file or
  // left by the project before (empty on the first), is reported and takes
  // its default.
  void refuse_bad_values(terrain_host& host, dialog_host& dialogs, const std::string& file,
                         const std::string& opened, const std::vector<const setting_field*>& keys);
};

}  // namespace terrain
