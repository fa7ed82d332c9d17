// The host calls that code shared by plug-ins of both families makes, in
// each family's spelling and text width: one traits type per family. Shared
// code is written once as a template over these types; a binding picks its
// family's traits and stays free of copied calls.
#pragma once

#include <cstdint>
#include <string>

#include "aced.h"

namespace plugin_shell {

// IntelliCAD family (IRX): sds_* calls, wide text.
struct irx_family {
  using char_type = wchar_t;
  using count_type = long;

  // Shared code hands every UTF-8 string for the host through text(); this family's calls take
  // wide text, so the string always goes through widen.
  static std::wstring text(const std::string& utf8) { return widen(utf8); }

  // Binds a LISP name to a function code, which funcode() reports back while that function runs.
  static int defun(const wchar_t* name, int code) { return sds_defun(name, code); }
  static int funcode() { return sds_getfuncode(); }
  static resbuf* getargs() { return sds_getargs(); }
  static int release(resbuf* list) { return sds_relrb(list); }
  static int retnil() { return sds_retnil(); }
  static int retlist(const resbuf* list) { return sds_retlist(list); }
  static void fail(const std::string& utf8) { sds_fail(widen(utf8).c_str()); }

  // Forwards the arguments as given, so a list built in shared code is spelled the same way for
  // both families.
  template <class... A>
  static resbuf* buildlist(A... args) {
    return sds_buildlist(args...);
  }
  static int entmake(const resbuf* list) { return sds_entmake(list); }
  static int entdel(const int64_t* ent) { return sds_entdel(ent); }
  // Both point arguments are null, so the selection is made by mode and filter alone; the set's
  // name comes back in ss.
  static int ssget(const wchar_t* mode, const resbuf* filter, int64_t* ss) {
    return sds_ssget(mode, nullptr, nullptr, filter, ss);
  }
  // Lengths and indexes use count_type, which is long here and int32_t in the ARX family, so
  // shared loops over a set must count in count_type to match both.
  static int sslength(const int64_t* ss, count_type* n) { return sds_sslength(ss, n); }
  static int ssname(const int64_t* ss, count_type i, int64_t* ent) {
    return sds_ssname(ss, i, ent);
  }
  static double angle(const double* from, const double* to) { return sds_angle(from, to); }
  // Writes into result the point at the given angle, in radians, and distance from from.
  static void polar(const double* from, double angle, double distance, double* result) {
    sds_polar(from, angle, distance, result);
  }

  // Messages, break and progress.
  static std::string utf8(const wchar_t* s) { return narrow(s); }
  static void alert(const std::string& utf8) { sds_alert(widen(utf8).c_str()); }
  // The message is an argument of "%ls" and never the format itself, so a percent sign in it
  // prints as it is.
  static void print(const std::string& utf8) { sds_printf(L"%ls", widen(utf8).c_str()); }
  // Any nonzero answer from the host counts as a break.
  static bool userbreak() { return sds_usrbrk() != 0; }
  // Only this family declares the progress calls below, so shared code can reach them only under
  // if constexpr on has_progress; otherwise the ARX build would not compile.
  static constexpr bool has_progress = true;
  static void progressstart() { sds_progressstart(); }
  static void progresspercent(int percent) { sds_progresspercent(percent); }
  static void progressstop() { sds_progressstop(); }
  // capacity is the length of text in wchar_t elements, passed on so that the host can bound what
  // it writes.
  static int rtos(double value, int mode, int precision, wchar_t* text, size_t capacity) {
    return sds_rtos(value, mode, precision, text, capacity);
  }
  static int distof(const wchar_t* text, int unit, double* value) {
    return sds_distof(text, unit, value);
  }
  static int getfiled(const wchar_t* title, const wchar_t* def, const wchar_t* ext, int flags,
                      resbuf* result) {
    return sds_getfiled(title, def, ext, flags, result);
  }

  // Entity data, picks and plan geometry (the profile technique's walk).
  static resbuf* entget(const int64_t* ent) { return sds_entget(ent); }
  static int entnext(const int64_t* ent, int64_t* next) { return sds_entnext(ent, next); }
  // The picked entity comes back in ent and the pick point in picked.
  static int entsel(const wchar_t* prompt, int64_t* ent, double* picked) {
    return sds_entsel(prompt, ent, picked);
  }
  static int getreal(const wchar_t* prompt, double* value) { return sds_getreal(prompt, value); }
  static int getvar(const wchar_t* name, resbuf* result) { return sds_getvar(name, result); }
  // teston is passed through: when it is nonzero, the host reports only an intersection that lies
  // on both segments.
  static int inters(const double* a1, const double* a2, const double* b1, const double* b2,
                    int teston, double* result) {
    return sds_inters(a1, a2, b1, b2, teston, result);
  }
  static double distance(const double* a, const double* b) { return sds_distance(a, b); }

  // Dialogs.
  using dialog_handle = sds_hdlg;
  using callback_packet = sds_callback_packet;
  using callback = CLIENTFUNC;
  // Dialogs in this family take wide files and keys and go through the dlg_ calls.
  static int load_dialog(const wchar_t* file, int* id) { return dlg_load_dialog(file, id); }
  static int unload_dialog(int id) { return dlg_unload_dialog(id); }
  static int new_dialog(const wchar_t* name, int id, callback f, dialog_handle* h) {
    return dlg_new_dialog(name, id, f, h);
  }
  static int start_dialog(dialog_handle h, int* status) { return dlg_start_dialog(h, status); }
  static int done_dialog(dialog_handle h, int status) { return dlg_done_dialog(h, status); }
  static int set_tile(dialog_handle h, const wchar_t* key, const wchar_t* value) {
    return dlg_set_tile(h, key, value);
  }
  static int get_tile(dialog_handle h, const wchar_t* key, wchar_t* value, int capacity) {
    return dlg_get_tile(h, key, value, capacity);
  }
  static int mode_tile(dialog_handle h, const wchar_t* key, int mode) {
    return dlg_mode_tile(h, key, mode);
  }
  static int action_tile(dialog_handle h, const wchar_t* key, callback f) {
    return dlg_action_tile(h, key, f);
  }
  // Takes a tile handle, as found in a callback packet, and not a dialog handle.
  static int get_attr_string(sds_htile tile, const wchar_t* attr, wchar_t* value, int capacity) {
    return dlg_get_attr_string(tile, attr, value, capacity);
  }
};

// AutoCAD family: aced*/acdb*/acut* calls. Release 15 works in 8-bit text,
// release 18 in wide text; the calls are the same overloads.
template <class Char>
struct arx_family {
  using char_type = Char;
  using count_type = int32_t;

  // if constexpr picks the branch at compile time, so only the branch for Char has to compile:
  // release 15 keeps the UTF-8 bytes as they are, and release 18 widens them.
  static std::basic_string<Char> text(const std::string& utf8) {
    if constexpr (sizeof(Char) == 1)
      return utf8;
    else
      return widen(utf8);
  }

  // Char picks the acedDefun overload, so release 15 binds char names and release 18 binds wide
  // ones.
  static int defun(const Char* name, int code) { return acedDefun(name, code); }
  static int funcode() { return acedGetFunCode(); }
  static resbuf* getargs() { return acedGetArgs(); }
  // acedGetArgs gives a copy, so any list from getargs() must be released here by the caller.
  static int release(resbuf* list) { return acutRelRb(list); }
  static int retnil() { return acedRetNil(); }
  static int retlist(const resbuf* list) { return acedRetList(list); }
  // Goes through text(), so release 15 hands the UTF-8 bytes to acdbFail unchanged.
  static void fail(const std::string& utf8) { acdbFail(text(utf8).c_str()); }

  template <class... A>
  static resbuf* buildlist(A... args) {
    return acutBuildList(args...);
  }
  static int entmake(const resbuf* list) { return acdbEntMake(list); }
  static int entdel(const int64_t* ent) { return acdbEntDel(ent); }
  static int ssget(const Char* mode, const resbuf* filter, int64_t* ss) {
    return acedSSGet(mode, nullptr, nullptr, filter, ss);
  }
  // The count comes back as int32_t, the ARX count_type, and not as long as in the IRX family.
  static int sslength(const int64_t* ss, count_type* n) { return acedSSLength(ss, n); }
  static int ssname(const int64_t* ss, count_type i, int64_t* ent) {
    return acedSSName(ss, i, ent);
  }
  static double angle(const double* from, const double* to) { return acutAngle(from, to); }
  static void polar(const double* from, double angle, double distance, double* result) {
    acutPolar(from, angle, distance, result);
  }

  // Messages and break; the family has no progress meter.
  static std::string utf8(const Char* s) {
    // The reverse of text(): char text is taken to be UTF-8 already, and wide text is narrowed.
    if constexpr (sizeof(Char) == 1)
      return s;
    else
      return narrow(s);
  }
  static void alert(const std::string& utf8) { acedAlert(text(utf8).c_str()); }
  // Each branch keeps the message out of the format string: "%s" for 8-bit text, and "%ls" after
  // widening for wide text.
  static void print(const std::string& utf8) {
    if constexpr (sizeof(Char) == 1)
      acutPrintf("%s", utf8.c_str());
    else
      acutPrintf(L"%ls", widen(utf8).c_str());
  }
  static bool userbreak() { return acedUsrBrk() != 0; }
  // This family has no progress functions, so shared code must test this constant before it calls
  // any of them.
  static constexpr bool has_progress = false;
  // mode and precision pass through unchanged; capacity counts Char elements of text, so the array
  // overload in aced.h is not needed here.
  static int rtos(double value, int mode, int precision, Char* text, size_t capacity) {
    return acdbRToS(value, mode, precision, text, capacity);
  }
  static int distof(const Char* text, int unit, double* value) {
    return acdbDisToF(text, unit, value);
  }
  // title, default name, extension and flags go to the host's file dialog unchanged; the chosen
  // name comes back in result.
  static int getfiled(const Char* title, const Char* def, const Char* ext, int flags,
                      resbuf* result) {
    return acedGetFileD(title, def, ext, flags, result);
  }

  // Entity data, picks and plan geometry (the profile technique's walk).
  static resbuf* entget(const int64_t* ent) { return acdbEntGet(ent); }
  static int entnext(const int64_t* ent, int64_t* next) { return acdbEntNext(ent, next); }
  static int entsel(const Char* prompt, int64_t* ent, double* picked) {
    return acedEntSel(prompt, ent, picked);
  }
  static int getreal(const Char* prompt, double* value) { return acedGetReal(prompt, value); }
  static int getvar(const Char* name, resbuf* result) { return acedGetVar(name, result); }
  static int inters(const double* a1, const double* a2, const double* b1, const double* b2,
                    int teston, double* result) {
    return acdbInters(a1, a2, b1, b2, teston, result);
  }
  static double distance(const double* a, const double* b) { return acutDistance(a, b); }

  // Dialogs (8-bit text only).
  using dialog_handle = ads_hdlg;
  using callback_packet = ads_callback_packet;
  using callback = ADS_CLIENTFUNC;
  // The ads_ dialog calls take only char text, so every dialog file, key and value here is char,
  // even when Char is wchar_t.
  static int load_dialog(const char* file, int* id) { return ads_load_dialog(file, id); }
  static int unload_dialog(int id) { return ads_unload_dialog(id); }
  static int new_dialog(const char* name, int id, callback f, dialog_handle* h) {
    return ads_new_dialog(name, id, f, h);
  }
  static int start_dialog(dialog_handle h, int* status) { return ads_start_dialog(h, status); }
  static int done_dialog(dialog_handle h, int status) { return ads_done_dialog(h, status); }
  static int set_tile(dialog_handle h, const char* key, const char* value) {
    return ads_set_tile(h, key, value);
  }
  // capacity bounds how much the host writes into value.
  static int get_tile(dialog_handle h, const char* key, char* value, int capacity) {
    return ads_get_tile(h, key, value, capacity);
  }
  static int mode_tile(dialog_handle h, const char* key, int mode) {
    return ads_mode_tile(h, key, mode);
  }
  static int action_tile(dialog_handle h, const char* key, callback f) {
    return ads_action_tile(h, key, f);
  }
  // Reads an attribute of a tile given by its handle, as found in a callback packet.
  static int get_attr_string(ads_htile tile, const char* attr, char* value, int capacity) {
    return ads_get_attr_string(tile, attr, value, capacity);
  }
};

using arx15_family = arx_family<char>;
using arx18_family = arx_family<wchar_t>;

}  // namespace plugin_shell
