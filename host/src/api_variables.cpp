// The host API's system variables, LISP symbols and number conversions,
// for both families.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>

#include "aced.h"
#include "api_internal.h"
#include "session.h"

namespace fs = std::filesystem;

namespace cadhost {
namespace {

// ---- variables --------------------------------------------------------
double clock_cdate() {
  // Order of sources: a CDATE set through setvar, then the CADHOST_CDATE environment variable,
  // then the system clock.
  if (auto v = S().sysvars.find("CDATE"); v != S().sysvars.end())
    if (auto d = std::get_if<double>(&v->second)) return *d;
  if (const char* e = std::getenv("CADHOST_CDATE")) return std::atof(e);
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm;
  localtime_r(&ts.tv_sec, &tm);
  // The date forms the whole part and the time the fraction: 14:05:09 and 250 ms add .14050925
  // (hours, minutes, seconds, then milliseconds in the 7th to 9th places).
  double date = (tm.tm_year + 1900) * 10000.0 + (tm.tm_mon + 1) * 100.0 + tm.tm_mday;
  double time = tm.tm_hour / 100.0 + tm.tm_min / 10000.0 + tm.tm_sec / 1000000.0 +
                (ts.tv_nsec / 1000000) / 1000000000.0;
  return date + time;
}

// The name is matched in upper case. Four names are computed on each call; every other name is
// read from the session's table, and its result type follows the alternative stored.
int getvar(const std::string& name, resbuf* out) {
  std::string n = upper(name);
  session& s = S();
  drawing& d = current_drawing();
  if (n == "DWGPREFIX") {
    // An unsaved drawing takes the current working folder, and a trailing '/' is always added.
    fs::path folder = d.path.empty() ? fs::current_path() : fs::path(d.path).parent_path();
    std::string f = folder.string();
    if (f.empty() || f.back() != '/') f += '/';
    out->restype = RTSTR;
    out->resval = widen(f);
    return RTNORM;
  }
  if (n == "DWGNAME") {
    out->restype = RTSTR;
    // An unsaved drawing is reported as Drawing1.dwg.
    out->resval = widen(d.path.empty() ? "Drawing1.dwg" : fs::path(d.path).filename().string());
    return RTNORM;
  }
  if (n == "CDATE") {
    out->restype = RTREAL;
    out->resval = clock_cdate();
    return RTNORM;
  }
  if (n == "LUPREC") {
    out->restype = RTSHORT;
    out->resval = int32_t(luprec());
    return RTNORM;
  }
  auto it = s.sysvars.find(n);
  // An unknown variable gives RTERROR and leaves `out` as it was.
  if (it == s.sysvars.end()) return RTERROR;
  out->resval = it->second;
  // Anything that is not a real, an integer or a point is reported as a string.
  if (std::holds_alternative<double>(it->second)) out->restype = RTREAL;
  else if (std::holds_alternative<int32_t>(it->second)) out->restype = RTSHORT;
  else if (std::holds_alternative<hostpoint>(it->second)) out->restype = RT3DPOINT;
  else out->restype = RTSTR;
  return RTNORM;
}

// An unbound symbol still succeeds, as a single RTNIL record; in both cases the caller receives a
// newly made list.
int getsym(const std::string& name, resbuf** value) {
  lisp::value v = S().lispenv.get(name);
  if (!v) {
    auto rb = new resbuf;
    rb->restype = RTNIL;
    *value = rb;
    return RTNORM;
  }
  *value = to_resbuf({v});
  return RTNORM;
}

}  // namespace

// LUPREC is 4 when it is unset or holds no integer.
int luprec() {
  auto& vars = S().sysvars;
  auto it = vars.find("LUPREC");
  if (it != vars.end())
    if (auto i = std::get_if<int32_t>(&it->second)) return *i;
  return 4;
}

int setvar(const std::string& name, const resbuf* v) {
  std::string n = upper(name);
  if (!v) return RTERROR;
  // The drawing's folder and name are derived from its path and cannot be set.
  if (n == "DWGPREFIX" || n == "DWGNAME") return RTERROR;  // read-only
  if (n == "LUPREC") {
    int p = v->rint();
    // LUPREC takes only an integer type in the range 0..8; anything else leaves the old value.
    if (kind_of_type(v->restype) != valuekind::integer || p < 0 || p > 8) return RTERROR;
    S().sysvars[n] = int32_t(p);
    return RTNORM;
  }
  if (n == "CDATE") {
    // Once CDATE is set, clock_cdate returns it instead of reading the clock.
    S().sysvars[n] = v->rreal();
    return RTNORM;
  }
  // A real system variable takes an integer as the real of that value, as
  // (setvar "TEXTSIZE" 10) is typed.
  auto held = S().sysvars.find(n);
  // TEXTSIZE counts as real even before it has been set; any other name counts as real only when
  // it already holds a real.
  bool real = n == "TEXTSIZE" ||
              (held != S().sysvars.end() && std::holds_alternative<double>(held->second));
  if (real && std::holds_alternative<int32_t>(v->resval)) {
    S().sysvars[n] = static_cast<double>(std::get<int32_t>(v->resval));
    return RTNORM;
  }
  // Any other value is stored as given, replacing whatever type the variable held.
  S().sysvars[n] = v->resval;
  return RTNORM;
}

}  // namespace cadhost

using namespace cadhost;

// ---- variables --------------------------------------------------------
int sds_getvar(const wchar_t* name, resbuf* r) { return r ? getvar(W(name), r) : RTERROR; }
// A null result record is refused before any lookup.
int sds_getvar(const char* name, resbuf* r) { return r ? getvar(N(name), r) : RTERROR; }
int sds_setvar(const wchar_t* name, const resbuf* v) { return setvar(W(name), v); }
int sds_getsym(const wchar_t* name, resbuf** v) { return getsym(W(name), v); }
int sds_getsym(const char* name, resbuf** v) { return getsym(N(name), v); }
// A value is always stored and RTNORM is returned.
int sds_putsym(const wchar_t* name, const resbuf* v) {
  S().lispenv.set(W(name), from_resbuf_single(v));
  return RTNORM;
}
int acedGetVar(const wchar_t* name, resbuf* r) { return sds_getvar(name, r); }
int acedGetVar(const char* name, resbuf* r) { return sds_getvar(name, r); }
int acedSetVar(const wchar_t* name, const resbuf* v) { return setvar(W(name), v); }
int acedGetSym(const wchar_t* name, resbuf** v) { return getsym(W(name), v); }
int acedGetSym(const char* name, resbuf** v) { return getsym(N(name), v); }

// ---- conversions ------------------------------------------------------
int sds_rtos(double v, int mode, int prec, wchar_t* text, size_t cap) {
  std::string s;
  // A cut-off copy counts as failure, so the caller's buffer must hold the whole text and its
  // ending 0.
  if (format_rtos(v, mode, prec, s) != RTNORM) return RTERROR;
  return copyout(s, text, cap) == RTNORM ? RTNORM : RTERROR;
}
int sds_rtos(double v, int mode, int prec, char* text, size_t cap) {
  std::string s;
  if (format_rtos(v, mode, prec, s) != RTNORM) return RTERROR;
  return copyout(s, text, cap) == RTNORM ? RTNORM : RTERROR;
}
int acdbRToS(double v, int mode, int prec, wchar_t* text, size_t cap) {
  return sds_rtos(v, mode, prec, text, cap);
}
int acdbRToS(double v, int mode, int prec, char* text, size_t cap) {
  return sds_rtos(v, mode, prec, text, cap);
}
// Text of either width is read as UTF-8 and parsed as a plain decimal number.
int sds_distof(const wchar_t* text, int unit, double* v) {
  return parse_distance(W(text), unit, v);
}
int sds_distof(const char* text, int unit, double* v) { return parse_distance(N(text), unit, v); }
int acdbDisToF(const wchar_t* text, int unit, double* v) { return sds_distof(text, unit, v); }
int acdbDisToF(const char* text, int unit, double* v) { return sds_distof(text, unit, v); }
