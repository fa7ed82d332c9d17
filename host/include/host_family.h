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

  static std::wstring text(const std::string& utf8) { return widen(utf8); }

  static int defun(const wchar_t* name, int code) { return sds_defun(name, code); }
  static int funcode() { return sds_getfuncode(); }
  static resbuf* getargs() { return sds_getargs(); }
  static int release(resbuf* list) { return sds_relrb(list); }
  static int retnil() { return sds_retnil(); }
  static int retlist(const resbuf* list) { return sds_retlist(list); }
  static void fail(const std::string& utf8) { sds_fail(widen(utf8).c_str()); }

  template <class... A>
  static resbuf* buildlist(A... args) {
    return sds_buildlist(args...);
  }
  static int entmake(const resbuf* list) { return sds_entmake(list); }
  static int entdel(const int64_t* ent) { return sds_entdel(ent); }
  static int ssget(const wchar_t* mode, const resbuf* filter, int64_t* ss) {
    return sds_ssget(mode, nullptr, nullptr, filter, ss);
  }
  static int sslength(const int64_t* ss, count_type* n) { return sds_sslength(ss, n); }
  static int ssname(const int64_t* ss, count_type i, int64_t* ent) {
    return sds_ssname(ss, i, ent);
  }
  static double angle(const double* from, const double* to) { return sds_angle(from, to); }
  static void polar(const double* from, double angle, double distance, double* result) {
    sds_polar(from, angle, distance, result);
  }
};

// AutoCAD family: aced*/acdb*/acut* calls. Release 15 works in 8-bit text,
// release 18 in wide text; the calls are the same overloads.
template <class Char>
struct arx_family {
  using char_type = Char;
  using count_type = int32_t;

  static std::basic_string<Char> text(const std::string& utf8) {
    if constexpr (sizeof(Char) == 1)
      return utf8;
    else
      return widen(utf8);
  }

  static int defun(const Char* name, int code) { return acedDefun(name, code); }
  static int funcode() { return acedGetFunCode(); }
  static resbuf* getargs() { return acedGetArgs(); }
  static int release(resbuf* list) { return acutRelRb(list); }
  static int retnil() { return acedRetNil(); }
  static int retlist(const resbuf* list) { return acedRetList(list); }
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
  static int sslength(const int64_t* ss, count_type* n) { return acedSSLength(ss, n); }
  static int ssname(const int64_t* ss, count_type i, int64_t* ent) {
    return acedSSName(ss, i, ent);
  }
  static double angle(const double* from, const double* to) { return acutAngle(from, to); }
  static void polar(const double* from, double angle, double distance, double* result) {
    acutPolar(from, angle, distance, result);
  }
};

using arx15_family = arx_family<char>;
using arx18_family = arx_family<wchar_t>;

}  // namespace plugin_shell
