#include "srfhost.h"

#include <vector>

#include "binding_helpers.h"
#include "sds.h"

namespace srf {

namespace {
// Actions bound to the tiles of the running dialogs; the host calls one
// trampoline, which finds the action by dialog and tile key.
terrain::DialogActions& actions() {
  static terrain::DialogActions a;
  return a;
}

void trampoline(sds_callback_packet* p) {
  wchar_t key[256];
  if (dlg_get_attr_string(p->tile, L"key", key, 256) != RTNORM) return;
  actions().run({p->dialog, narrow(key), p->value ? narrow(p->value) : "", p->reason});
}
}  // namespace

void SdsHost::alert(const std::string& text) { sds_alert(widen(text).c_str()); }
void SdsHost::print(const std::string& text) { sds_printf(L"%ls", widen(text).c_str()); }
void SdsHost::errorline(const std::string& text) { sds_fail(widen(text).c_str()); }
bool SdsHost::userbreak() { return sds_usrbrk() != 0; }
void SdsHost::progressstart() { sds_progressstart(); }
void SdsHost::progresspercent(int percent) { sds_progresspercent(percent); }
void SdsHost::progressstop() { sds_progressstop(); }
std::string SdsHost::formatreal(double value) {
  wchar_t text[16];
  if (sds_rtos(value, 2, -1, text, 16) != RTNORM) return "";
  return narrow(text);
}

int SdsDialogs::load(const std::string& file) {
  int id = 0;
  dlg_load_dialog(widen(file).c_str(), &id);
  return id;
}
void* SdsDialogs::open(const std::string& name, int id) {
  sds_hdlg h = nullptr;
  if (dlg_new_dialog(widen(name).c_str(), id, nullptr, &h) != RTNORM) return nullptr;
  return h;
}
void SdsDialogs::settile(void* d, const std::string& key, const std::string& value) {
  dlg_set_tile(d, widen(key).c_str(), widen(value).c_str());
}
std::string SdsDialogs::gettile(void* d, const std::string& key, int capacity) {
  std::vector<wchar_t> buf(static_cast<size_t>(capacity > 0 ? capacity : 1), L'\0');
  if (dlg_get_tile(d, widen(key).c_str(), buf.data(), capacity) != RTNORM) return "";
  return narrow(buf.data());
}
void SdsDialogs::modetile(void* d, const std::string& key, int mode) {
  dlg_mode_tile(d, widen(key).c_str(), mode);
}
void SdsDialogs::action(void* d, const std::string& key, terrain::DialogAction act) {
  actions().bind(d, key, std::move(act));
  dlg_action_tile(d, widen(key).c_str(), trampoline);
}
void SdsDialogs::start(void* d) {
  int status = 0;
  dlg_start_dialog(d, &status);
  actions().forget(d);
}
void SdsDialogs::done(void* d, int status) { dlg_done_dialog(d, status); }
void SdsDialogs::unload(int id) { dlg_unload_dialog(id); }
bool SdsDialogs::getfiled(const std::string& title, const std::string& def,
                          const std::string& ext, int flags, std::string& path) {
  resbuf rb;
  std::wstring wdef = widen(def);
  if (sds_getfiled(widen(title).c_str(), def.empty() ? nullptr : wdef.c_str(),
                   widen(ext).c_str(), flags, &rb) != RTNORM)
    return false;
  path = rb.str();
  return true;
}
bool SdsDialogs::distof(const std::string& text, double& value) {
  return sds_distof(widen(text).c_str(), -1, &value) == RTNORM;
}

const SdsPlan& plan() {
  static SdsPlan p;
  return p;
}

void SdsEntities::zoomextents() { icedCommandS(RTSTR, L"_zoom", RTSTR, L"e", RTNONE); }

SdsEntities& entities() {
  static SdsEntities e;
  return e;
}

terrain::DialogTexts& texts() {
  static terrain::DialogTexts t;
  return t;
}

terrain::Project& project() {
  static terrain::Project p;
  return p;
}
SdsHost& host() {
  static SdsHost h;
  return h;
}
SdsDialogs& dialogs() {
  static SdsDialogs d;
  return d;
}

}  // namespace srf
