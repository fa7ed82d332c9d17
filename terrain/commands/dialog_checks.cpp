#include "dialog_checks.h"

#include <cstdio>
#include <fstream>

namespace terrain {

int rundialog(DialogHost& host, const std::string& name, int& accepted,
              const std::function<void(void* dialog)>& preset,
              const std::function<std::vector<TileAction>(void* dialog)>& bindings) {
  accepted = 0;
  int id = host.load("srf.dcl");
  void* dialog = host.open(name, id);
  if (dialog) {
    if (preset) preset(dialog);
    if (bindings)
      for (auto& b : bindings(dialog)) host.action(dialog, b.key, b.act);
    host.start(dialog);
  }
  host.unload(id);
  return accepted;
}

bool isnumeric(DialogHost& host, const std::string& text, double* value) {
  double v = 0;
  bool ok = host.distof(text, v);
  if (ok && value) *value = v;
  return ok;
}

bool validlayername(const std::string& name) {
  static const std::string allowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_0123456789$";
  for (char c : name)
    if (allowed.find(c) == std::string::npos) return false;
  return true;
}

DialogAction canceldialog(DialogHost& host, int& accepted) {
  return [&host, &accepted](const DialogPacket& p) {
    accepted = 0;
    host.done(p.dialog, 0);
  };
}

std::string fieldcomplaint(DialogHost& host, const FieldRule& rule, const std::string& text) {
  if (rule.test == FieldRule::layername) {
    if (text.empty()) return "Value must be non-blank";
    if (!validlayername(text)) return "Value must contain A-Z,a-z,0-9,-,_,$ only";
    return "";
  }
  double v = 0;
  if (!isnumeric(host, text, &v)) return rule.notnumeric;
  if (rule.test == FieldRule::positive && !(v > 0)) return rule.outofrange;
  if (rule.test == FieldRule::nonneg && !(v >= 0)) return rule.outofrange;
  return "";
}

DialogAction checkfield(DialogHost& host, FieldRule rule, Source back) {
  return [&host, rule, back](const DialogPacket& p) {
    if (p.reason != 2) return;
    // Numbers are read with 15 characters, layer names with 31.
    int capacity = rule.test == FieldRule::layername ? 31 : 15;
    std::string complaint = fieldcomplaint(host, rule, host.gettile(p.dialog, p.key, capacity));
    if (!complaint.empty()) host.settile(p.dialog, p.key, back());
    host.settile(p.dialog, "error", complaint);
  };
}

namespace {

bool opensforreading(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return static_cast<bool>(f);
}

}  // namespace

DialogAction checknumeric(DialogHost& host, Source back, std::string notnumeric) {
  return checkfield(host, {FieldRule::numeric, std::move(notnumeric), ""}, std::move(back));
}

DialogAction checkpositive(DialogHost& host, Source back, std::string notnumeric,
                           std::string outofrange) {
  return checkfield(host, {FieldRule::positive, std::move(notnumeric), std::move(outofrange)},
                    std::move(back));
}

DialogAction checknonneg(DialogHost& host, Source back, std::string notnumeric,
                         std::string outofrange) {
  return checkfield(host, {FieldRule::nonneg, std::move(notnumeric), std::move(outofrange)},
                    std::move(back));
}

DialogAction checklayername(DialogHost& host, Source back) {
  return checkfield(host, {FieldRule::layername, "", ""}, std::move(back));
}

std::string folderof(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string tinfieldpath(const std::string& text) {
  size_t name = text.find_last_of("/\\");
  size_t start = name == std::string::npos ? 0 : name + 1;
  size_t dot = text.rfind('.');
  // A "." in a folder name is no extension: cutting there would check (and
  // later use) a triangle file outside the surface's folder.
  if (dot == std::string::npos || dot < start || dot == 0) return "";
  return text.substr(0, dot) + ".tin";
}

DialogAction checkfile(DialogHost& host, bool tin, std::string message, Source fieldset) {
  return [&host, tin, message, fieldset](const DialogPacket& p) {
    if (p.reason != 2) return;
    std::string text = host.gettile(p.dialog, p.key, 512);
    if (tin) {
      text = tinfieldpath(text);
      if (text.empty()) return;
    }
    if (text.empty()) return;
    if (opensforreading(text)) {
      host.settile(p.dialog, "error", "");
      return;
    }
    host.settile(p.dialog, "error", message);
    host.settile(p.dialog, p.key, fieldset());
  };
}

DialogAction togglemode(DialogHost& host, std::vector<std::string> dependents) {
  return [&host, dependents](const DialogPacket& p) {
    if (p.reason != 1) return;
    std::string v = host.gettile(p.dialog, p.key, 15);
    int mode = v == "1" ? 0 : 1;
    for (auto& d : dependents) host.modetile(p.dialog, d, mode);
  };
}

DialogAction browsefile(DialogHost& host, std::string title, Source def, std::string ext,
                        int flags, std::string target, DialogAction after) {
  return [&host, title, def, ext, flags, target, after](const DialogPacket& p) {
    std::string path;
    if (!host.getfiled(title, def ? def() : std::string(), ext, flags, path)) return;
    host.settile(p.dialog, target, path);
    if (after) {
      DialogPacket left{p.dialog, target, path, 2};
      after(left);
    }
  };
}

}  // namespace terrain
