// The DCL dialog engine of the stand-in host: dlg_* (wide text) and ads_*
// (8-bit text) share it.
//
// dlg_load_dialog reads a dialog file once (dcl_parser.h); a file that
// names an unknown tile type fails to load like a syntax error.
// dlg_new_dialog copies a dialog's expanded tree into a live dialog whose
// tiles the plug-in presets, reads, enables and binds; dlg_start_dialog runs
// the dialog loop, in which each line of the host's input is one user action:
//
//   key=value   types into an edit box (its action runs with reason 2), or
//               sets a toggle or radio button to 1 or 0 (reason 1); a radio
//               button set to 1 clears the other buttons of its group
//   key         presses a button or selects a radio button (reason 1); on a
//               toggle it flips the toggle
//   (empty)     Enter: presses the dialog's default button
//   *cancel*    Esc: presses the dialog's cancel button
//   ?           lists every keyed tile with its value
//
// The dialog ends only through dlg_done_dialog, or with status 0 at the end
// of input. Without a bound action, "accept" ends the dialog with status 1
// and "cancel" (or any is_cancel tile) with status 0.
//
// Transcript lines, all marked as dialog events:
//   open: NAME                    the dialog is shown
//   error: TEXT                   the tile "error" was set to a non-empty text
//   done: NAME, status N          the dialog ended (" (end of input)" added
//                                 when the input ran out)
// and the complaints about input the dialog cannot take (disabled or unknown
// tile, a line that is no action). Load failures are the host's own lines.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "aced.h"
#include "dcl_parser.h"
#include "hostcore.h"

namespace cadhost {
namespace {

using dcl::expanded;
using dcl::syntax_error;

// ---- live dialogs -----------------------------------------------------------

using action = std::variant<std::monostate, CLIENTFUNC, ADS_CLIENTFUNC>;

struct tile {
  std::string kind;
  std::map<std::string, std::wstring> attrs;
  std::wstring key;
  std::wstring value;
  bool enabled = true;
  int parent = -1;
  std::vector<int> children;
  action act;
};

bool is_radio_cluster(const std::string& kind) {
  return kind == "radio_row" || kind == "radio_column" || kind == "boxed_radio_row" ||
         kind == "boxed_radio_column";
}

// How the user changes a tile.
enum class input { none, text, check, radio, press, choice };

input input_of(const std::string& kind) {
  if (kind == "edit_box") return input::text;
  if (kind == "toggle") return input::check;
  if (kind == "radio_button") return input::radio;
  if (kind == "button" || kind == "image_button") return input::press;
  if (kind == "list_box" || kind == "popup_list" || kind == "slider") return input::choice;
  return input::none;
}

struct dialog_file {
  std::string name;  // as the plug-in named it, for messages
  std::map<std::string, expanded> dialogs;
};

struct dialog {
  void* handle = nullptr;
  std::string name;
  int dcl_id = 0;
  std::vector<tile> tiles;  // tree order; never resized after creation, so packets may point in
  action default_action;
  bool running = false;
  bool done = false;
  int status = 0;
};

struct engine {
  std::map<int, dialog_file> files;
  int next_id = 1;
  // Handles are numbers never given out twice, so a handle kept after its
  // dialog ended cannot reach a newer dialog.
  std::map<void*, std::unique_ptr<dialog>> dialogs;
  uintptr_t next_handle = 0x100;
};

engine& state() {
  static engine e;
  return e;
}

dialog* find_dialog(void* h) {
  auto it = state().dialogs.find(h);
  return it == state().dialogs.end() ? nullptr : it->second.get();
}

std::wstring attr_or(const tile& t, const std::string& name, const std::wstring& fallback) {
  auto it = t.attrs.find(name);
  return it == t.attrs.end() ? fallback : it->second;
}

bool attr_true(const tile& t, const std::string& name) { return attr_or(t, name, L"") == L"true"; }

int add_tiles(dialog& d, const expanded& e, int parent) {
  int index = static_cast<int>(d.tiles.size());
  tile t;
  t.kind = e.kind;
  t.attrs = e.attrs;
  t.key = attr_or(t, "key", L"");
  std::wstring initial = (t.kind == "toggle" || t.kind == "radio_button") ? L"0" : L"";
  if (t.kind == "text" || t.kind == "text_part") initial = attr_or(t, "label", L"");
  t.value = attr_or(t, "value", initial);
  t.enabled = attr_or(t, "is_enabled", L"true") != L"false";
  t.parent = parent;
  d.tiles.push_back(std::move(t));
  std::vector<int> kids;
  for (const auto& c : e.children) kids.push_back(add_tiles(d, c, index));
  d.tiles[index].children = std::move(kids);
  return index;
}

int find_tile(const dialog& d, const std::wstring& key) {
  if (key.empty()) return -1;
  for (size_t i = 0; i < d.tiles.size(); ++i)
    if (d.tiles[i].key == key) return static_cast<int>(i);
  return -1;
}

// A tile is disabled when it or any cluster around it is.
bool is_disabled(const dialog& d, int i) {
  for (; i >= 0; i = d.tiles[i].parent)
    if (!d.tiles[i].enabled) return true;
  return false;
}

// The value a plug-in reads: a radio cluster's is the key of its chosen button.
std::wstring value_of(const dialog& d, int i) {
  const tile& t = d.tiles[i];
  if (!is_radio_cluster(t.kind)) return t.value;
  for (int c : t.children)
    if (d.tiles[c].kind == "radio_button" && d.tiles[c].value == L"1") return d.tiles[c].key;
  return L"";
}

// Radio buttons that share a parent form one group: choosing one clears the others.
void set_value(dialog& d, int i, const std::wstring& v) {
  tile& t = d.tiles[i];
  if (is_radio_cluster(t.kind)) {
    for (int c : t.children)
      if (d.tiles[c].kind == "radio_button") d.tiles[c].value = (d.tiles[c].key == v) ? L"1" : L"0";
    return;
  }
  t.value = v;
  if (t.kind == "radio_button" && v == L"1" && t.parent >= 0) {
    for (int c : d.tiles[t.parent].children)
      if (c != i && d.tiles[c].kind == "radio_button") d.tiles[c].value = L"0";
  }
}

// Text for one transcript line: line ends and tabs shown as escapes.
std::string one_line(const std::wstring& w) {
  std::string s = narrow(w);
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

void note(const std::string& text) { transcript(mark::dialog, text); }

// A line the dialog cannot take as an action. A script stops there (the
// message names its line); at a terminal the dialog notes it and waits.
void refuse(const std::string& text) {
  static const std::string ignored = ": input ignored";
  std::string why = text;
  if (why.size() > ignored.size() && why.compare(why.size() - ignored.size(), ignored.size(), ignored) == 0)
    why.erase(why.size() - ignored.size());
  if (!stop_input(why)) note(text);
}

// Complaints shown in an "error" tile so far: an action that adds one
// refused what the user gave it.
unsigned long complaints_shown = 0;

void set_tile_value(dialog& d, int i, const std::wstring& v) {
  set_value(d, i, v);
  if (d.tiles[i].key == L"error" && !v.empty()) {
    ++complaints_shown;
    std::wstring shown = v;
    while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r')) shown.pop_back();
    note("error: " + one_line(shown));
  }
}

void list_tiles(const dialog& d, bool for_person) {
  if (for_person) {
    std::wstring label = d.tiles.empty() ? L"" : attr_or(d.tiles[0], "label", L"");
    note(d.name + (label.empty() ? "" : ": " + one_line(label)));
  }
  for (size_t i = 0; i < d.tiles.size(); ++i) {
    const tile& t = d.tiles[i];
    if (t.key.empty()) continue;
    std::string line = narrow(t.key) + "=" + one_line(value_of(d, static_cast<int>(i)));
    if (for_person) {
      std::wstring label = attr_or(t, "label", L"");
      line = "  " + line + "   [" + t.kind + (label.empty() ? "" : " \"" + one_line(label) + "\"") + "]";
    }
    if (is_disabled(d, static_cast<int>(i))) line += " (disabled)";
    note(line);
  }
}

// Runs an action; an exception thrown by a plug-in's action must not unwind
// through the dialog loop into the host.
void fire(dialog& d, int i, const action& a, const std::wstring& value, int reason) {
  try {
    if (auto f = std::get_if<CLIENTFUNC>(&a)) {
      std::wstring buf = value;
      sds_callback_packet p{};
      p.dialog = d.handle;
      p.tile = &d.tiles[i];
      p.value = buf.data();
      p.reason = reason;
      (*f)(&p);
    } else if (auto g = std::get_if<ADS_CLIENTFUNC>(&a)) {
      std::string buf = narrow(value);
      ads_callback_packet p{};
      p.dialog = d.handle;
      p.tile = &d.tiles[i];
      p.value = buf.data();
      p.reason = reason;
      (*g)(&p);
    }
  } catch (const std::exception& e) {
    transcript(mark::host, "the action of tile \"" + narrow(d.tiles[i].key) + "\" failed: " + e.what());
  } catch (...) {
    transcript(mark::host, "the action of tile \"" + narrow(d.tiles[i].key) + "\" failed");
  }
}

bool bound(const action& a) { return !std::holds_alternative<std::monostate>(a); }

// A tile was selected or left: its own action runs, else (for a radio button)
// its cluster's, else the dialog's default action, else the built-in
// behaviour of the OK and Cancel buttons.
void activate(dialog& d, int i, int reason) {
  const tile& t = d.tiles[i];
  if (bound(t.act)) return fire(d, i, t.act, value_of(d, i), reason);
  if (t.kind == "radio_button" && t.parent >= 0 && is_radio_cluster(d.tiles[t.parent].kind) &&
      bound(d.tiles[t.parent].act)) {
    int c = t.parent;
    return fire(d, c, d.tiles[c].act, value_of(d, c), reason);
  }
  if (bound(d.default_action)) return fire(d, i, d.default_action, value_of(d, i), reason);
  if (input_of(t.kind) != input::press) return;
  if (t.key == L"accept") {
    d.done = true;
    d.status = 1;
  } else if (t.key == L"cancel" || attr_true(t, "is_cancel")) {
    d.done = true;
    d.status = 0;
  }
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The first button with the attribute, for Enter (is_default) and Esc
// (is_cancel).
int button_with(const dialog& d, const std::string& attribute) {
  for (size_t i = 0; i < d.tiles.size(); ++i)
    if (input_of(d.tiles[i].kind) == input::press && attr_true(d.tiles[i], attribute))
      return static_cast<int>(i);
  return -1;
}

void user_action(dialog& d, const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::string trimmed = trim(line);
  if (trimmed == "?") return list_tiles(d, false);
  auto lower_is = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  bool esc = trimmed.size() == 8 && std::equal(trimmed.begin(), trimmed.end(), "*cancel*", lower_is);
  if (trimmed.empty() || esc) {
    bool enter = trimmed.empty();
    int b = button_with(d, enter ? "is_default" : "is_cancel");
    if (b < 0 && !enter) b = find_tile(d, L"cancel");
    if (b < 0) {
      if (enter) return refuse("no default button in " + d.name + ": use key=value, key or ?");
      d.done = true;  // Esc on a dialog without a cancel button still closes it
      d.status = 0;
      return;
    }
    if (is_disabled(d, b)) return refuse(narrow(d.tiles[b].key) + " is disabled: input ignored");
    return activate(d, b, 1);
  }

  size_t eq = line.find('=');
  bool has_value = eq != std::string::npos;
  std::string key = has_value ? trim(line.substr(0, eq)) : trimmed;
  std::string value = has_value ? line.substr(eq + 1) : "";
  if (key.empty() || key.find_first_of(" \t") != std::string::npos)
    return refuse("not a dialog action: \"" + trimmed + "\": use key=value, key or ?");

  int i = find_tile(d, widen(key));
  if (i < 0) return refuse("no tile \"" + key + "\" in " + d.name + ": input ignored");
  if (is_disabled(d, i)) return refuse(key + " is disabled: input ignored");

  tile& t = d.tiles[i];
  switch (input_of(t.kind)) {
    case input::text:
      if (!has_value) return refuse(key + " is an edit box: type " + key + "=text");
      set_value(d, i, widen(value));
      return activate(d, i, 2);
    case input::check:
    case input::radio: {
      std::string v;
      if (has_value) {
        v = trim(value);
        if (v != "1" && v != "0") return refuse(key + " takes 1 or 0: input ignored");
      } else {
        // A click: a radio button becomes the chosen one, a toggle flips.
        v = (t.kind == "toggle" && t.value == L"1") ? "0" : "1";
      }
      set_value(d, i, widen(v));
      return activate(d, i, 1);
    }
    case input::press:
      if (has_value) return refuse(key + " is a button: press it with a bare " + key);
      return activate(d, i, 1);
    case input::choice:
      if (!has_value) return refuse(key + " takes a value: " + key + "=value");
      set_value(d, i, widen(value));
      return activate(d, i, 1);
    case input::none:
      break;
  }
  return refuse(key + " cannot be changed by the user: input ignored");
}

// ---- the calls, shared by both families ----------------------------------

int load_dialog(const std::string& name, int* dcl_id) {
  if (!dcl_id) return RTERROR;
  *dcl_id = -1;
  // "srf" finds srf.dcl, as CAD programs allow; a folder of the name is no dialog file.
  auto regular = [](const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
  };
  std::string path = find_support_file(name);
  bool has_ext = name.size() >= 4 && name.compare(name.size() - 4, 4, ".dcl") == 0;
  if (!regular(path) && !has_ext) path = find_support_file(name + ".dcl");
  std::ifstream in;
  if (regular(path)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    transcript(mark::host, "dialog file not found: " + name);
    return RTERROR;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::string source = buf.str();
  if (source.size() >= 3 && source.compare(0, 3, "\xEF\xBB\xBF") == 0) source.erase(0, 3);

  dialog_file file;
  file.name = name;
  try {
    file.dialogs = dcl::read_dialogs(source);
  } catch (const syntax_error& e) {
    transcript(mark::host, "DCL error in " + name + ", line " + std::to_string(e.line) + ": " + e.what());
    return RTERROR;
  }
  int id = state().next_id++;
  state().files.emplace(id, std::move(file));
  *dcl_id = id;
  return RTNORM;
}

int unload_dialog(int dcl_id) {
  engine& s = state();
  if (!s.files.erase(dcl_id)) return RTERROR;
  // Dialogs opened from the file but never run go with it; a running one
  // holds its own tiles and ends as usual.
  for (auto it = s.dialogs.begin(); it != s.dialogs.end();) {
    if (it->second->dcl_id == dcl_id && !it->second->running) it = s.dialogs.erase(it);
    else ++it;
  }
  return RTNORM;
}

int new_dialog(const std::string& name, int dcl_id, action def, void** hdlg) {
  if (!hdlg) return RTERROR;
  *hdlg = nullptr;
  engine& s = state();
  auto f = s.files.find(dcl_id);
  if (f == s.files.end()) {
    transcript(mark::host, "no dialog file is loaded as " + std::to_string(dcl_id));
    return RTERROR;
  }
  auto e = f->second.dialogs.find(name);
  if (e == f->second.dialogs.end()) {
    transcript(mark::host, "no dialog \"" + name + "\" in " + f->second.name);
    return RTERROR;
  }
  auto d = std::make_unique<dialog>();
  d->name = name;
  d->dcl_id = dcl_id;
  d->default_action = def;
  add_tiles(*d, e->second, -1);
  // A radio cluster's value names its chosen button.
  for (size_t i = 0; i < d->tiles.size(); ++i) {
    const tile& t = d->tiles[i];
    if (is_radio_cluster(t.kind) && t.attrs.count("value")) set_value(*d, static_cast<int>(i), t.attrs.at("value"));
  }
  void* h = reinterpret_cast<void*>(s.next_handle++);
  d->handle = h;
  s.dialogs.emplace(h, std::move(d));
  *hdlg = h;
  return RTNORM;
}

int start_dialog(void* h, int* status) {
  dialog* d = find_dialog(h);
  if (!d || d->running) return RTERROR;
  d->running = true;
  d->done = false;
  d->status = 0;
  note("open: " + d->name);
  bool input_ended = false;
  while (!d->done) {
    if (interactive()) {
      list_tiles(*d, true);
      transcript(mark::plain, "Dialog action (key=value, key, ?, *cancel*): ");
    }
    std::optional<std::string> line = read_line();
    if (!line) {
      input_ended = true;
      d->done = true;
      d->status = 0;
      break;
    }
    // A field check (or OK) that complains refuses what a script gave the
    // dialog: the script stops there, as at an answer a prompt rejects.
    const unsigned long complaints_before = complaints_shown;
    user_action(*d, *line);
    if (complaints_shown != complaints_before) {
      const std::string given = trim(*line);
      stop_input(given.empty() ? "The dialog refused OK."
                               : "The dialog refused \"" + given + "\".");
    }
  }
  note("done: " + d->name + ", status " + std::to_string(d->status) + (input_ended ? " (end of input)" : ""));
  if (status) *status = d->status;
  state().dialogs.erase(h);
  return RTNORM;
}

int done_dialog(void* h, int status) {
  dialog* d = find_dialog(h);
  if (!d || !d->running) return RTERROR;
  d->done = true;
  d->status = status;
  return RTNORM;
}

// The tile of a call, or null (with RTERROR to answer) when the dialog or
// the key is unknown.
tile* tile_of(void* h, const std::wstring& key, dialog** owner, int* index) {
  dialog* d = find_dialog(h);
  if (!d) return nullptr;
  int i = find_tile(*d, key);
  if (i < 0) {
    transcript(mark::host, "dialog " + d->name + " has no tile \"" + narrow(key) + "\"");
    return nullptr;
  }
  *owner = d;
  *index = i;
  return &d->tiles[i];
}

int set_tile(void* h, const std::wstring& key, const std::wstring& value) {
  dialog* d = nullptr;
  int i = -1;
  if (!tile_of(h, key, &d, &i)) return RTERROR;
  set_tile_value(*d, i, value);
  return RTNORM;
}

// The value of a tile, or nullopt for an unknown dialog or key.
std::optional<std::wstring> get_tile(void* h, const std::wstring& key) {
  dialog* d = nullptr;
  int i = -1;
  if (!tile_of(h, key, &d, &i)) return std::nullopt;
  return value_of(*d, i);
}

// get_tile for both text widths: at most capacity - 1 characters and the
// terminator; the 8-bit text never ends inside a UTF-8 sequence.
template <class Ch>
int copy_tile(void* h, const std::wstring& key, Ch* out, int capacity) {
  if (!out || capacity <= 0) return RTERROR;
  out[0] = Ch(0);
  std::optional<std::wstring> v = get_tile(h, key);
  if (!v) return RTERROR;
  std::basic_string<Ch> text;
  if constexpr (sizeof(Ch) == 1) text = narrow(*v);
  else text = *v;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  if constexpr (sizeof(Ch) == 1) {
    if (n < text.size())
      while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  text.copy(out, n);
  out[n] = Ch(0);
  return RTNORM;
}

int mode_tile(void* h, const std::wstring& key, int mode) {
  dialog* d = nullptr;
  int i = -1;
  tile* t = tile_of(h, key, &d, &i);
  if (!t) return RTERROR;
  switch (mode) {
    case 0: t->enabled = true; return RTNORM;
    case 1: t->enabled = false; return RTNORM;
    case 2:  // focus, text selection and image highlight: nothing to show here
    case 3:
    case 4: return RTNORM;
    default: return RTERROR;
  }
}

int action_tile(void* h, const std::wstring& key, action a) {
  dialog* d = nullptr;
  int i = -1;
  tile* t = tile_of(h, key, &d, &i);
  if (!t) return RTERROR;
  t->act = a;
  return RTNORM;
}

action make_action(CLIENTFUNC f) { return f ? action(f) : action(); }
action make_action(ADS_CLIENTFUNC f) { return f ? action(f) : action(); }

std::wstring wide_arg(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }
std::wstring wide_arg(const char* s) { return s ? widen(s) : std::wstring(); }

}  // namespace
}  // namespace cadhost

using namespace cadhost;

// ---- IntelliCAD family: wide text -----------------------------------------

int dlg_load_dialog(const wchar_t* dclfile, int* dcl_id) {
  return load_dialog(narrow(wide_arg(dclfile)), dcl_id);
}
int dlg_unload_dialog(int dcl_id) { return unload_dialog(dcl_id); }
int dlg_new_dialog(const wchar_t* name, int dcl_id, CLIENTFUNC def_callback, sds_hdlg* hdlg) {
  return new_dialog(narrow(wide_arg(name)), dcl_id, make_action(def_callback), hdlg);
}
int dlg_start_dialog(sds_hdlg hdlg, int* status) { return start_dialog(hdlg, status); }
int dlg_done_dialog(sds_hdlg hdlg, int status) { return done_dialog(hdlg, status); }
int dlg_set_tile(sds_hdlg hdlg, const wchar_t* key, const wchar_t* value) {
  return set_tile(hdlg, wide_arg(key), wide_arg(value));
}
int dlg_get_tile(sds_hdlg hdlg, const wchar_t* key, wchar_t* value, int capacity) {
  return copy_tile(hdlg, wide_arg(key), value, capacity);
}
int dlg_mode_tile(sds_hdlg hdlg, const wchar_t* key, int mode) {
  return mode_tile(hdlg, wide_arg(key), mode);
}
int dlg_action_tile(sds_hdlg hdlg, const wchar_t* key, CLIENTFUNC fn) {
  return action_tile(hdlg, wide_arg(key), make_action(fn));
}

// ---- AutoCAD family: 8-bit text (UTF-8) -----------------------------------

int ads_load_dialog(const char* dclfile, int* dcl_id) {
  return load_dialog(dclfile ? dclfile : "", dcl_id);
}
int ads_unload_dialog(int dcl_id) { return unload_dialog(dcl_id); }
int ads_new_dialog(const char* name, int dcl_id, ADS_CLIENTFUNC def_callback, ads_hdlg* hdlg) {
  return new_dialog(name ? name : "", dcl_id, make_action(def_callback), hdlg);
}
int ads_start_dialog(ads_hdlg hdlg, int* status) { return start_dialog(hdlg, status); }
int ads_done_dialog(ads_hdlg hdlg, int status) { return done_dialog(hdlg, status); }
int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value) {
  return set_tile(hdlg, wide_arg(key), wide_arg(value));
}
int ads_get_tile(ads_hdlg hdlg, const char* key, char* value, int capacity) {
  return copy_tile(hdlg, wide_arg(key), value, capacity);
}
int ads_mode_tile(ads_hdlg hdlg, const char* key, int mode) {
  return mode_tile(hdlg, wide_arg(key), mode);
}
int ads_action_tile(ads_hdlg hdlg, const char* key, ADS_CLIENTFUNC fn) {
  return action_tile(hdlg, wide_arg(key), make_action(fn));
}

// The attribute of the tile a callback packet names (its "key", "label", ...).
namespace {
const tile* packet_tile(void* t) {
  for (auto& [h, d] : state().dialogs)
    for (auto& x : d->tiles)
      if (&x == t) return &x;
  return nullptr;
}
std::wstring tile_attr(const tile& t, const std::string& attr) {
  if (attr == "key") return t.key;
  if (attr == "value") return t.value;
  return attr_or(t, attr, L"");
}
}  // namespace

int dlg_get_attr_string(sds_htile t, const wchar_t* attr, wchar_t* value, int capacity) {
  const tile* x = packet_tile(t);
  if (!x || !attr || !value || capacity <= 0) return RTERROR;
  std::wstring v = tile_attr(*x, narrow(attr));
  size_t n = std::min(v.size(), static_cast<size_t>(capacity - 1));
  v.copy(value, n);
  value[n] = 0;
  return RTNORM;
}

int ads_get_attr_string(ads_htile t, const char* attr, char* value, int capacity) {
  const tile* x = packet_tile(t);
  if (!x || !attr || !value || capacity <= 0) return RTERROR;
  std::string v = narrow(tile_attr(*x, attr));
  size_t n = std::min(v.size(), static_cast<size_t>(capacity - 1));
  v.copy(value, n);
  value[n] = 0;
  return RTNORM;
}
