// Running the terrain model's dialogs and the actions that guard their
// fields. The dialog services come through dialog_host, which each binding
// fills with its family's calls (dlg_* with wide text, ads_* with 8-bit).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace terrain {

// What an action receives: the dialog, the tile's key and value, and the
// reason (1 the tile was selected, 2 the user left an edit field).
struct dialog_packet {
  void* dialog = nullptr;
  std::string key;
  std::string value;
  int reason = 0;
};
using dialog_action = std::function<void(const dialog_packet&)>;

class dialog_host {
 public:
  virtual ~dialog_host() = default;
  virtual int load(const std::string& file) = 0;  // dialog file id
  virtual void* open(const std::string& name, int id) = 0;  // null when it cannot be shown
  virtual void set_tile(void* dialog, const std::string& key, const std::string& value) = 0;
  // The tile's text cut to capacity - 1 characters.
  virtual std::string get_tile(void* dialog, const std::string& key, int capacity) = 0;
  virtual void mode_tile(void* dialog, const std::string& key, int mode) = 0;
  virtual void action(void* dialog, const std::string& key, dialog_action act) = 0;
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
struct tile_action {
  std::string key;
  dialog_action act;
};

// Runs a dialog of srf.dcl: load, open by name, preset, bind, start, unload.
// `accepted` is set to 0 first; the OK action sets it to 1. Answers the flag.
int run_dialog(dialog_host& host, const std::string& name, int& accepted,
              const std::function<void(void* dialog)>& preset,
              const std::function<std::vector<tile_action>(void* dialog)>& bindings);

// The text a check puts back into its field: read when the check runs.
using Source = std::function<std::string()>;

bool isnumeric(dialog_host& host, const std::string& text, double* value = nullptr);
bool validlayername(const std::string& name);

// What a field check demands of a text: a number (any, above 0, or at least
// 0) or a layer name, with the messages it shows when the text fails.
struct field_rule {
  enum Test { numeric, positive, nonneg, layer_name };
  Test test = numeric;
  std::string not_numeric;  // not a number (a layer name: empty)
  std::string outside_range;  // the number fails the range test (a layer name: bad characters)
};
// The complaint a field check makes about a text; empty when the text passes.
std::string field_complaint(dialog_host& host, const field_rule& rule, const std::string& text);
// The check of a field under a rule, on reason 2: a failing text gets the
// rule's complaint in the "error" tile and the previous value back.
dialog_action check_field(dialog_host& host, field_rule rule, Source back);

dialog_action canceldialog(dialog_host& host, int& accepted);
dialog_action checknumeric(dialog_host& host, Source back, std::string not_numeric);
dialog_action checkpositive(dialog_host& host, Source back, std::string not_numeric,
                           std::string outside_range);
dialog_action checknonneg(dialog_host& host, Source back, std::string not_numeric,
                         std::string outside_range);
dialog_action checklayername(dialog_host& host, Source back);
// File check. With `tin` the field's text first gets the extension ".tin".
dialog_action checkfile(dialog_host& host, bool tin, std::string message, Source field_set);
dialog_action togglemode(dialog_host& host, std::vector<std::string> dependents);
// Browse button: the host's file dialog; the chosen path goes into `target`,
// then `after` (when given) runs as if the field had been left.
dialog_action browsefile(dialog_host& host, std::string title, Source def, std::string ext,
                        int flags, std::string target, dialog_action after = nullptr);

// The ".tin" name a volumes field stands for: the text up to the last "."
// of its file name, plus ".tin". Empty when the file name has no "." to cut
// at (the check then changes nothing).
std::string tin_field_path(const std::string& text);

// The folder of a path: the text up to, not including, its last separator
// ("/" or "\").
std::string folder_of(const std::string& path);

}  // namespace terrain
