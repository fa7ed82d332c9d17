// The AutoCAD-family host API (aced*, acdb*, acut*, ads_* dialogs) and the
// small ObjectARX runtime it comes with: the system registry, the dynamic
// linker, the command stack and the release-18 application class that reads
// a plug-in's command and LISP tables.
//
// A plug-in of this family exports
//   CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);
//   CADHOST_PLUGIN_EXPORT int acrxGetApiVersion();
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sds.h"

// ---- definition, arguments and results ---------------------------------
CADHOST_API int acedDefun(const wchar_t* name, int funcode);
CADHOST_API int acedDefun(const char* name, int funcode);
CADHOST_API int acedUndef(const wchar_t* name, int funcode);
CADHOST_API int acedUndef(const char* name, int funcode);
// The host calls fn itself when LISP evaluates the function of this code.
CADHOST_API int acedRegFunc(int (*fn)(), int funcode);
CADHOST_API int acedGetFunCode();
CADHOST_API resbuf* acedGetArgs();  // a copy: the caller releases it
CADHOST_API int acedRetNil();
CADHOST_API int acedRetT();
CADHOST_API int acedRetVoid();
CADHOST_API int acedRetReal(double v);
CADHOST_API int acedRetInt(int v);
CADHOST_API int acedRetStr(const wchar_t* s);
CADHOST_API int acedRetStr(const char* s);
CADHOST_API int acedRetList(const resbuf* list);

// ---- lists --------------------------------------------------------------
template <class... A>
resbuf* acutBuildList(A... args) {
  const buildarg a[] = {buildarg(args)...};
  return host_buildlist(a, sizeof...(A));
}
CADHOST_API resbuf* acutNewRb(int type);
CADHOST_API int acutRelRb(resbuf* list);

// ---- entities -----------------------------------------------------------
CADHOST_API int acdbEntMake(const resbuf* list);
CADHOST_API int acdbEntMod(const resbuf* list);
CADHOST_API int acdbEntDel(const ads_name ent);
CADHOST_API resbuf* acdbEntGet(const ads_name ent);
CADHOST_API int acdbEntNext(const ads_name ent, ads_name next);
CADHOST_API int acdbEntLast(ads_name last);
CADHOST_API int acedEntSel(const wchar_t* prompt, ads_name ent, ads_point picked);
CADHOST_API int acedEntSel(const char* prompt, ads_name ent, ads_point picked);

// ---- selection sets ---------------------------------------------------
CADHOST_API int acedSSGet(const wchar_t* mode, const void* pt1, const void* pt2,
                          const resbuf* filter, ads_name ss);
CADHOST_API int acedSSGet(const char* mode, const void* pt1, const void* pt2,
                          const resbuf* filter, ads_name ss);
CADHOST_API int acedSSLength(const ads_name ss, int32_t* len);
CADHOST_API int acedSSName(const ads_name ss, int32_t index, ads_name ent);
CADHOST_API int acedSSFree(const ads_name ss);

// ---- user input ---------------------------------------------------------
CADHOST_API int acedInitGet(int flags, const wchar_t* keywords);
CADHOST_API int acedInitGet(int flags, const char* keywords);
CADHOST_API int acedGetKword(const wchar_t* prompt, wchar_t* result, size_t capacity);
CADHOST_API int acedGetKword(const char* prompt, char* result, size_t capacity);
template <size_t N>
int acedGetKword(const wchar_t* prompt, wchar_t (&result)[N]) {
  return acedGetKword(prompt, result, N);
}
template <size_t N>
int acedGetKword(const char* prompt, char (&result)[N]) {
  return acedGetKword(prompt, result, N);
}
CADHOST_API int acedGetReal(const wchar_t* prompt, double* value);
CADHOST_API int acedGetReal(const char* prompt, double* value);
CADHOST_API int acedGetPoint(const double* base, const wchar_t* prompt, ads_point result);
CADHOST_API int acedGetPoint(const double* base, const char* prompt, ads_point result);
CADHOST_API int acedGetFileD(const wchar_t* title, const wchar_t* defname, const wchar_t* ext,
                             int flags, resbuf* result);
CADHOST_API int acedGetFileD(const char* title, const char* defname, const char* ext,
                             int flags, resbuf* result);

// ---- variables --------------------------------------------------------
CADHOST_API int acedGetVar(const wchar_t* name, resbuf* result);
CADHOST_API int acedGetVar(const char* name, resbuf* result);
CADHOST_API int acedSetVar(const wchar_t* name, const resbuf* value);
CADHOST_API int acedGetSym(const wchar_t* name, resbuf** value);
CADHOST_API int acedGetSym(const char* name, resbuf** value);

// ---- conversions ------------------------------------------------------
CADHOST_API int acdbRToS(double value, int mode, int precision, wchar_t* text, size_t capacity);
CADHOST_API int acdbRToS(double value, int mode, int precision, char* text, size_t capacity);
// The SDK form takes no capacity; here it is taken from the array.
template <size_t N>
int acdbRToS(double value, int mode, int precision, wchar_t (&text)[N]) {
  return acdbRToS(value, mode, precision, text, N);
}
template <size_t N>
int acdbRToS(double value, int mode, int precision, char (&text)[N]) {
  return acdbRToS(value, mode, precision, text, N);
}
CADHOST_API int acdbDisToF(const wchar_t* text, int unit, double* value);
CADHOST_API int acdbDisToF(const char* text, int unit, double* value);

// ---- geometry ---------------------------------------------------------
CADHOST_API int acutPolar(const double* from, double angle, double dist, ads_point result);
CADHOST_API double acutAngle(const double* from, const double* to);
CADHOST_API double acutDistance(const double* a, const double* b);
CADHOST_API int acdbInters(const double* a1, const double* a2, const double* b1,
                           const double* b2, int teston, ads_point result);

// ---- messages, break ----------------------------------------------------
CADHOST_API int acutPrintf(const wchar_t* format, ...);
CADHOST_API int acutPrintf(const char* format, ...);
CADHOST_API int acedAlert(const wchar_t* text);
CADHOST_API int acedAlert(const char* text);
CADHOST_API void acdbFail(const wchar_t* text);
CADHOST_API void acdbFail(const char* text);
CADHOST_API int acedUsrBrk();

// ---- host commands ------------------------------------------------------
template <class... A>
int acedCommand(A... args) {
  const buildarg a[] = {buildarg(args)...};
  return host_command(a, sizeof...(A));
}

// ---- DCL dialogs (8-bit) -------------------------------------------------
typedef void* ads_hdlg;
typedef void* ads_htile;
struct ads_callback_packet {
  ads_hdlg dialog;
  ads_htile tile;
  char* value;
  void* client_data;
  int reason;
  long x, y;
};
typedef void (*ADS_CLIENTFUNC)(ads_callback_packet* cpkt);

CADHOST_API int ads_load_dialog(const char* dclfile, int* dcl_id);
CADHOST_API int ads_unload_dialog(int dcl_id);
CADHOST_API int ads_new_dialog(const char* name, int dcl_id, ADS_CLIENTFUNC def_callback,
                               ads_hdlg* hdlg);
CADHOST_API int ads_start_dialog(ads_hdlg hdlg, int* status);
CADHOST_API int ads_done_dialog(ads_hdlg hdlg, int status);
CADHOST_API int ads_set_tile(ads_hdlg hdlg, const char* key, const char* value);
CADHOST_API int ads_get_tile(ads_hdlg hdlg, const char* key, char* value, int capacity);
CADHOST_API int ads_mode_tile(ads_hdlg hdlg, const char* key, int mode);
CADHOST_API int ads_action_tile(ads_hdlg hdlg, const char* key, ADS_CLIENTFUNC fn);
CADHOST_API int ads_get_attr_string(ads_htile tile, const char* attr, char* value, int capacity);

// ---- ObjectARX runtime stand-ins ----------------------------------------
class CADHOST_API AcRxObject {
 public:
  virtual ~AcRxObject();
};

// The host's system registry: named service objects.
class CADHOST_API AcRxDictionary : public AcRxObject {
 public:
  AcRxObject* at(const wchar_t* key) const;
  AcRxObject* at(const char* key) const;
};
CADHOST_API AcRxDictionary* acrxSysRegistry();

// "DynamicLinker": the application id is the packet of kInitAppMsg.
class CADHOST_API AcRxDynamicLinker : public AcRxObject {
 public:
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
};
CADHOST_API AcRxDynamicLinker* acrxDynamicLinker();

enum : int32_t { ACRX_CMD_MODAL = 0, ACRX_CMD_TRANSPARENT = 1, ACRX_CMD_USEPICKSET = 2 };
typedef void (*AcRxFunctionPtr)();

// "ACAD_REGISTERED_COMMANDS": typed commands by group, global and local name.
class CADHOST_API AcEdCommandStack : public AcRxObject {
 public:
  int addCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName,
                 int32_t flags, AcRxFunctionPtr fn);
  int removeCmd(const wchar_t* group, const wchar_t* globalName);
  int removeGroup(const wchar_t* group);
};
CADHOST_API AcEdCommandStack* acedRegCmds();

// Release-18 application class: command and LISP tables kept as data.
struct AcRxCommandEntry {
  const wchar_t* group;
  const wchar_t* globalName;
  const wchar_t* localName;
  int32_t flags;
  AcRxFunctionPtr handler;
  void* uiContext;   // none here
  int localNameId;   // -1: the local name is given as text
};
struct AcRxLispEntry {
  const wchar_t* name;
  int (*handler)();
  bool regFunc;  // register for direct call (acedRegFunc)
  int nameId;    // -1: the name is given as text
};

class CADHOST_API AcRxArxApp {
 public:
  AcRxArxApp(std::span<const AcRxCommandEntry> commands, std::span<const AcRxLispEntry> lisp);
  // Handles one host message the way the SDK's class does and answers kRetOK.
  AcRx::AppRetCode entry(AcRx::AppMsgCode msg, void* pkt);

 private:
  std::span<const AcRxCommandEntry> commands_;
  std::span<const AcRxLispEntry> lisp_;
};
