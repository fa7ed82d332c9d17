// Running the terrain model's dialogs and the actions that guard their
// fields. The dialog services come through DialogHost, which each binding
// fills with its family's calls (dlg_* with wide text, ads_* with 8-bit).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace terrain {

// What an action receives: the dialog, the tile's key and value, and the
// reason (1 the tile was selected, 2 the user left an edit field).
struct DialogPacket {
  void* dialog = nullptr;
  std::string key;
  std::string value;
  int reason = 0;
};
using DialogAction = std::function<void(const DialogPacket&)>;

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual int load(const std::string& file) = 0;  // dialog file id
  virtual void* open(const std::string& name, int id) = 0;  // null when it cannot be shown
  virtual void settile(void* dialog, const std::string& key, const std::string& value) = 0;
  // The tile's text cut to capacity - 1 characters.
  virtual std::string gettile(void* dialog, const std::string& key, int capacity) = 0;
  virtual void modetile(void* dialog, const std::string& key, int mode) = 0;
  virtual void action(void* dialog, const std::string& key, DialogAction act) = 0;
  virtual void start(void* dialog) = 0;
  virtual void done(void* dialog, int status) = 0;
  virtual void unload(int id) = 0;
  // The host's file dialog: true with the chosen path when it answers RTNORM.
  virtual bool getfiled(const std::string& title, const std::string& def,
                        const std::string& ext, int flags, std::string& path) = 0;
  // The host's distance parser in the current units: true when numeric.
  virtual bool distof(const std::string& text, double& value) = 0;
};

// A tile's action as bound when the dialog is set up.
struct TileAction {
  std::string key;
  DialogAction act;
};

// Runs a dialog of srf.dcl: load, open by name, preset, bind, start, unload.
// `accepted` is set to 0 first; the OK action sets it to 1. Answers the flag.
int rundialog(DialogHost& host, const std::string& name, int& accepted,
              const std::function<void(void* dialog)>& preset,
              const std::function<std::vector<TileAction>(void* dialog)>& bindings);

// The text a check puts back into its field: read when the check runs.
using Source = std::function<std::string()>;

bool isnumeric(DialogHost& host, const std::string& text, double* value = nullptr);
bool validlayername(const std::string& name);

// What a field check demands of a text: a number (any, above 0, or at least
// 0) or a layer name, with the messages it shows when the text fails.
struct FieldRule {
  enum Test { numeric, positive, nonneg, layername };
  Test test = numeric;
  std::string notnumeric;  // not a number (a layer name: empty)
  std::string outofrange;  // the number fails the range test (a layer name: bad characters)
};
// The complaint a field check makes about a text; empty when the text passes.
std::string fieldcomplaint(DialogHost& host, const FieldRule& rule, const std::string& text);
// The check of a field under a rule, on reason 2: a failing text gets the
// rule's complaint in the "error" tile and the previous value back.
DialogAction checkfield(DialogHost& host, FieldRule rule, Source back);

DialogAction canceldialog(DialogHost& host, int& accepted);
DialogAction checknumeric(DialogHost& host, Source back, std::string notnumeric);
DialogAction checkpositive(DialogHost& host, Source back, std::string notnumeric,
                           std::string outofrange);
DialogAction checknonneg(DialogHost& host, Source back, std::string notnumeric,
                         std::string outofrange);
DialogAction checklayername(DialogHost& host, Source back);
// File check. With `tin` the field's text first gets the extension ".tin".
DialogAction checkfile(DialogHost& host, bool tin, std::string message, Source fieldset);
DialogAction togglemode(DialogHost& host, std::vector<std::string> dependents);
// Browse button: the host's file dialog; the chosen path goes into `target`,
// then `after` (when given) runs as if the field had been left.
DialogAction browsefile(DialogHost& host, std::string title, Source def, std::string ext,
                        int flags, std::string target, DialogAction after = nullptr);

// The ".tin" name a volumes field stands for: the text up to the last "."
// of its file name, plus ".tin". Empty when the file name has no "." to cut
// at (the check then changes nothing).
std::string tinfieldpath(const std::string& text);

// The folder of a path: the text up to, not including, its last separator
// ("/" or "\").
std::string folderof(const std::string& path);

}  // namespace terrain
