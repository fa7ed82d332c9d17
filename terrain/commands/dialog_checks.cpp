/*
 * Runs one dialog of srf.dcl and builds the tile actions that guard its fields. The actions are
 * closures over the host and their captured rules, and every field check runs only when the user
 * leaves an edit field (reason 2). A failing text is replaced by a value read at that moment, and
 * the "error" tile is set to the complaint; a passing text clears it. The file and path helpers
 * serve the checks and the browse buttons.
 */
#include "dialog_checks.h"

#include <cstdio>
#include <fstream>

namespace terrain {

int run_dialog(dialog_host& host, const std::string& name, int& accepted,
              const std::function<void(void* dialog)>& preset,
              const std::function<std::vector<tile_action>(void* dialog)>& bindings) {
  accepted = 0;
  // The dialog file is loaded on every run and unloaded afterwards, even when the dialog cannot be
  // opened.
  int id = host.load("srf.dcl");
  void* dialog = host.open(name, id);
  if (dialog) {
    // The order matters: preset, then bind, then start. `accepted` is read only after start
    // returns, once an action has called done.
    if (preset) preset(dialog);
    if (bindings)
      for (auto& b : bindings(dialog)) host.action(dialog, b.key, b.act);
    host.start(dialog);
  }
  host.unload(id);
  return accepted;
}

bool isnumeric(dialog_host& host, const std::string& text, double* value) {
  double v = 0;
  bool ok = host.distof(text, v);
  // `value` is written only on success and may be null when only the test is wanted.
  if (ok && value) *value = v;
  return ok;
}

bool validlayername(const std::string& name) {
  // Accepts letters, digits, "-", "_" and "$". An empty name passes here, so field_complaint tests
  // emptiness first.
  static const std::string allowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_0123456789$";
  for (char c : name)
    if (allowed.find(c) == std::string::npos) return false;
  return true;
}

dialog_action canceldialog(dialog_host& host, int& accepted) {
  return [&host, &accepted](const dialog_packet& p) {
    accepted = 0;
    host.done(p.dialog, 0);
  };
}

std::string field_complaint(dialog_host& host, const field_rule& rule, const std::string& text) {
  // Layer names never reach the distance parser.
  if (rule.test == field_rule::layer_name) {
    if (text.empty()) return "Value must be non-blank";
    if (!validlayername(text)) return "Value must contain A-Z,a-z,0-9,-,_,$ only";
    return "";
  }
  double v = 0;
  if (!isnumeric(host, text, &v)) return rule.not_numeric;
  // For example, 0 fails positive but passes nonneg, and -0.5 fails both.
  if (rule.test == field_rule::positive && !(v > 0)) return rule.outside_range;
  if (rule.test == field_rule::nonneg && !(v >= 0)) return rule.outside_range;
  return "";
}

dialog_action check_field(dialog_host& host, field_rule rule, Source back) {
  return [&host, rule, back](const dialog_packet& p) {
    // Selecting the tile does nothing; only leaving the edit field runs the check.
    if (p.reason != 2) return;
    // Numbers are read with 15 characters, layer names with 31.
    int capacity = rule.test == field_rule::layer_name ? 31 : 15;
    std::string complaint = field_complaint(host, rule, host.get_tile(p.dialog, p.key, capacity));
    // The field is restored before the error tile is written. On a pass, the empty complaint
    // clears any earlier message.
    if (!complaint.empty()) host.set_tile(p.dialog, p.key, back());
    host.set_tile(p.dialog, "error", complaint);
  };
}

namespace {

bool opens_for_reading(const std::string& path) {
  // Opening in binary only tests that the file exists and is readable; the stream closes when it
  // leaves scope.
  std::ifstream f(path, std::ios::binary);
  return static_cast<bool>(f);
}

}  // namespace

dialog_action checknumeric(dialog_host& host, Source back, std::string not_numeric) {
  return check_field(host, {field_rule::numeric, std::move(not_numeric), ""}, std::move(back));
}

dialog_action checkpositive(dialog_host& host, Source back, std::string not_numeric,
                           std::string outside_range) {
  return check_field(host, {field_rule::positive, std::move(not_numeric), std::move(outside_range)},
                    std::move(back));
}

dialog_action checknonneg(dialog_host& host, Source back, std::string not_numeric,
                         std::string outside_range) {
  return check_field(host, {field_rule::nonneg, std::move(not_numeric), std::move(outside_range)},
                    std::move(back));
}

dialog_action checklayername(dialog_host& host, Source back) {
  return check_field(host, {field_rule::layer_name, "", ""}, std::move(back));
}

std::string folder_of(const std::string& path) {
  // For example, "C:\s\pts.dat" gives "C:\s", and "pts.dat" gives an empty folder.
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// For example, "pts.dat" gives "pts.tin" and "a.b.dat" gives "a.b.tin". "C:\x.y\pts" and ".dat"
// give an empty answer.
std::string tin_field_path(const std::string& text) {
  size_t name = text.find_last_of("/\\");
  size_t start = name == std::string::npos ? 0 : name + 1;
  size_t dot = text.rfind('.');
  // A "." in a folder name is no extension: cutting there would check (and
  // later use) a triangle file outside the surface's folder.
  if (dot == std::string::npos || dot < start || dot == 0) return "";
  return text.substr(0, dot) + ".tin";
}

dialog_action checkfile(dialog_host& host, bool tin, std::string message, Source field_set) {
  return [&host, tin, message, field_set](const dialog_packet& p) {
    if (p.reason != 2) return;
    // Paths are read with up to 511 characters.
    std::string text = host.get_tile(p.dialog, p.key, 512);
    if (tin) {
      text = tin_field_path(text);
      // With `tin`, a file name with no extension leaves both the field and the error tile as they
      // were.
      if (text.empty()) return;
    }
    if (text.empty()) return;
    if (opens_for_reading(text)) {
      host.set_tile(p.dialog, "error", "");
      return;
    }
    host.set_tile(p.dialog, "error", message);
    host.set_tile(p.dialog, p.key, field_set());
  };
}

dialog_action togglemode(dialog_host& host, std::vector<std::string> dependents) {
  return [&host, dependents](const dialog_packet& p) {
    if (p.reason != 1) return;
    std::string v = host.get_tile(p.dialog, p.key, 15);
    // A checked toggle ("1") gives mode 0 to each dependent; any other value gives mode 1.
    int mode = v == "1" ? 0 : 1;
    for (auto& d : dependents) host.mode_tile(p.dialog, d, mode);
  };
}

dialog_action browsefile(dialog_host& host, std::string title, Source def, std::string ext,
                        int flags, std::string target, dialog_action after) {
  return [&host, title, def, ext, flags, target, after](const dialog_packet& p) {
    std::string path;
    // An empty default reaches the family's file dialog as no default name. A cancelled file
    // dialog leaves the target tile unchanged.
    if (!host.getfiled(title, def ? def() : std::string(), ext, flags, path)) return;
    host.set_tile(p.dialog, target, path);
    if (after) {
      // The follow-up action sees the target tile as if its edit field had been left, with the
      // chosen path as its value.
      dialog_packet left{p.dialog, target, path, 2};
      after(left);
    }
  };
}

}  // namespace terrain
