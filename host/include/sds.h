// The IntelliCAD-family host API (sds_*, icedCommandS) and its DCL dialog
// interface (dlg_*). Wide-text and 8-bit forms are overloads of one call.
//
// A plug-in of this family exports
//   CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message);
// and the host sends it the numbered messages of hosttypes.h.
#pragma once

#include <cstddef>
#include <utility>

#include "hosttypes.h"

// ---- definition, arguments and results ---------------------------------
CADHOST_API int sds_defun(const wchar_t* name, int funcode);
CADHOST_API int sds_defun(const char* name, int funcode);
CADHOST_API int sds_undef(const wchar_t* name, int funcode);
CADHOST_API int sds_getfuncode();
CADHOST_API resbuf* sds_getargs();  // a copy: the caller releases it
CADHOST_API int sds_retnil();
CADHOST_API int sds_rett();
CADHOST_API int sds_retvoid();
CADHOST_API int sds_retreal(double v);
CADHOST_API int sds_retint(int v);
CADHOST_API int sds_retstr(const wchar_t* s);
CADHOST_API int sds_retstr(const char* s);
CADHOST_API int sds_retpoint(const double p[3]);
CADHOST_API int sds_retlist(const resbuf* list);

// ---- lists --------------------------------------------------------------
template <class... A>
resbuf* sds_buildlist(A... args) {
  const buildarg a[] = {buildarg(args)...};
  return host_buildlist(a, sizeof...(A));
}
CADHOST_API resbuf* sds_newrb(int type);
CADHOST_API int sds_relrb(resbuf* list);

// ---- entities -----------------------------------------------------------
CADHOST_API int sds_entmake(const resbuf* list);
CADHOST_API int sds_entmod(const resbuf* list);
CADHOST_API int sds_entdel(const sds_name ent);
CADHOST_API resbuf* sds_entget(const sds_name ent);
CADHOST_API int sds_entnext(const sds_name ent, sds_name next);  // ent null: first entity
CADHOST_API int sds_entlast(sds_name last);
CADHOST_API int sds_entsel(const wchar_t* prompt, sds_name ent, sds_point picked);
CADHOST_API int sds_entsel(const char* prompt, sds_name ent, sds_point picked);
CADHOST_API int sds_handent(const wchar_t* handle, sds_name ent);

// ---- selection sets ---------------------------------------------------
// mode: null lets the user select; "X" takes the whole drawing; "L" the last
// entity. pt1/pt2 are unused here. filter: groups 0, 2 and 8 (wildcards *, ?).
CADHOST_API int sds_ssget(const wchar_t* mode, const void* pt1, const void* pt2,
                          const resbuf* filter, sds_name ss);
CADHOST_API int sds_ssget(const char* mode, const void* pt1, const void* pt2,
                          const resbuf* filter, sds_name ss);
CADHOST_API int sds_sslength(const sds_name ss, long* len);
CADHOST_API int sds_ssname(const sds_name ss, long index, sds_name ent);
CADHOST_API int sds_ssfree(const sds_name ss);

// ---- user input ---------------------------------------------------------
CADHOST_API int sds_initget(int flags, const wchar_t* keywords);
CADHOST_API int sds_initget(int flags, const char* keywords);
CADHOST_API int sds_getkword(const wchar_t* prompt, wchar_t* result, size_t capacity);
CADHOST_API int sds_getkword(const char* prompt, char* result, size_t capacity);
CADHOST_API int sds_getreal(const wchar_t* prompt, double* value);
CADHOST_API int sds_getreal(const char* prompt, double* value);
CADHOST_API int sds_getint(const wchar_t* prompt, int* value);
CADHOST_API int sds_getstring(int allowspaces, const wchar_t* prompt, wchar_t* result,
                              size_t capacity);
CADHOST_API int sds_getpoint(const double* base, const wchar_t* prompt, sds_point result);
CADHOST_API int sds_getpoint(const double* base, const char* prompt, sds_point result);
// flags: 1 create (overwrite allowed), 4 any extension, 16 default names a folder.
// On RTNORM result holds the path as an RTSTR link.
CADHOST_API int sds_getfiled(const wchar_t* title, const wchar_t* defname, const wchar_t* ext,
                             int flags, resbuf* result);
CADHOST_API int sds_getfiled(const char* title, const char* defname, const char* ext,
                             int flags, resbuf* result);

// ---- variables --------------------------------------------------------
CADHOST_API int sds_getvar(const wchar_t* name, resbuf* result);
CADHOST_API int sds_getvar(const char* name, resbuf* result);
CADHOST_API int sds_setvar(const wchar_t* name, const resbuf* value);
CADHOST_API int sds_getsym(const wchar_t* name, resbuf** value);  // caller releases
CADHOST_API int sds_getsym(const char* name, resbuf** value);
CADHOST_API int sds_putsym(const wchar_t* name, const resbuf* value);

// ---- conversions ------------------------------------------------------
// mode 2 decimal (others fall back to decimal); precision -1 uses LUPREC.
CADHOST_API int sds_rtos(double value, int mode, int precision, wchar_t* text,
                         size_t capacity);
CADHOST_API int sds_rtos(double value, int mode, int precision, char* text, size_t capacity);
// unit -1 uses the current linear units (decimal here).
CADHOST_API int sds_distof(const wchar_t* text, int unit, double* value);
CADHOST_API int sds_distof(const char* text, int unit, double* value);

// ---- geometry ---------------------------------------------------------
CADHOST_API void sds_polar(const double* from, double angle, double dist, sds_point result);
CADHOST_API double sds_angle(const double* from, const double* to);  // [0, 2pi)
CADHOST_API double sds_distance(const double* a, const double* b);   // 3-D
// teston 1: the intersection must lie on both segments; parallel lines never meet.
CADHOST_API int sds_inters(const double* a1, const double* a2, const double* b1,
                           const double* b2, int teston, sds_point result);

// ---- messages ---------------------------------------------------------
CADHOST_API int sds_printf(const wchar_t* format, ...);
CADHOST_API int sds_printf(const char* format, ...);
CADHOST_API int sds_alert(const wchar_t* text);
CADHOST_API int sds_alert(const char* text);
CADHOST_API void sds_fail(const wchar_t* text);
CADHOST_API void sds_fail(const char* text);

// ---- break and progress -------------------------------------------------
CADHOST_API int sds_usrbrk();
CADHOST_API int sds_progressstart();
CADHOST_API int sds_progresspercent(int percent);
CADHOST_API int sds_progressstop();

// ---- memory -----------------------------------------------------------
CADHOST_API void sds_free(void* p);

// ---- host commands ------------------------------------------------------
// Runs a host command from typed values: icedCommandS(RTSTR, L"_zoom",
// RTSTR, L"e", RTNONE). The host's own commands are zoom and leader.
CADHOST_API int host_command(const buildarg* args, size_t n);
template <class... A>
int icedCommandS(A... args) {
  const buildarg a[] = {buildarg(args)...};
  return host_command(a, sizeof...(A));
}

// ---- DCL dialogs ----------------------------------------------------------
typedef void* sds_hdlg;
typedef void* sds_htile;
struct sds_callback_packet {
  sds_hdlg dialog;
  sds_htile tile;
  wchar_t* value;     // the tile's value at the action
  void* client_data;
  int reason;         // 1 selected, 2 edit field left
  long x, y;
};
typedef void (*CLIENTFUNC)(sds_callback_packet* cpkt);

CADHOST_API int dlg_load_dialog(const wchar_t* dclfile, int* dcl_id);
CADHOST_API int dlg_unload_dialog(int dcl_id);
CADHOST_API int dlg_new_dialog(const wchar_t* name, int dcl_id, CLIENTFUNC def_callback,
                               sds_hdlg* hdlg);
CADHOST_API int dlg_start_dialog(sds_hdlg hdlg, int* status);
CADHOST_API int dlg_done_dialog(sds_hdlg hdlg, int status);
CADHOST_API int dlg_set_tile(sds_hdlg hdlg, const wchar_t* key, const wchar_t* value);
CADHOST_API int dlg_get_tile(sds_hdlg hdlg, const wchar_t* key, wchar_t* value, int capacity);
CADHOST_API int dlg_mode_tile(sds_hdlg hdlg, const wchar_t* key, int mode);
CADHOST_API int dlg_action_tile(sds_hdlg hdlg, const wchar_t* key, CLIENTFUNC fn);
// An attribute ("key", "label", ...) of the tile a callback packet names.
CADHOST_API int dlg_get_attr_string(sds_htile tile, const wchar_t* attr, wchar_t* value,
                                    int capacity);
