// The profile steps' host services filled with the AutoCAD-family calls
// (acdb*, aced*, acut*): wide text for release 18 (ZTQXptdump), 8-bit text
// for release 15 (ZTptdumpa). Include it in the plug-in's binding, where the
// host's symbols resolve.
#pragma once

#include "aced.h"
#include "profile.h"

namespace profile {

enum class acad_text { wide, narrow };  // release 18, release 15

namespace acad_fill {

// The host's text of one family: wide, or 8-bit passed through as it is.
template <acad_text T>
auto host_text(const std::string& s) {
  if constexpr (T == acad_text::wide)
    return widen(s);
  else
    return s;
}

template <acad_text T>
profile_host make() {
  profile_host h;
  h.inters = [](const double a1[3], const double a2[3], const double b1[3],
                const double b2[3], int teston, double result[3]) {
    return acdbInters(a1, a2, b1, b2, teston, result);
  };
  h.distance = [](const double a[3], const double b[3]) { return acutDistance(a, b); };
  h.angle = [](const double from[3], const double to[3]) { return acutAngle(from, to); };
  h.polar = [](const double from[3], double angle, double dist, double result[3]) {
    acutPolar(from, angle, dist, result);
  };
  h.entget = [](const int64_t ent[2]) { return acdbEntGet(ent); };
  h.entnext = [](const int64_t ent[2], int64_t next[2]) { return acdbEntNext(ent, next); };
  h.relrb = [](resbuf* list) { acutRelRb(list); };
  h.print = [](const std::string& text) {
    if constexpr (T == acad_text::wide)
      acutPrintf(L"%ls", widen(text).c_str());
    else
      acutPrintf("%s", text.c_str());
  };
  h.getfiled = [](const std::string& title, const std::string& defname, const std::string& ext,
                  int flags, std::string& path) {
    resbuf rb;
    int rc = acedGetFileD(host_text<T>(title).c_str(), host_text<T>(defname).c_str(),
                          host_text<T>(ext).c_str(), flags, &rb);
    if (rc == RTNORM) path = narrow(rb.wstr());
    return rc;
  };
  h.entsel = [](const std::string& prompt, int64_t ent[2], double picked[3]) {
    return acedEntSel(host_text<T>(prompt).c_str(), ent, picked);
  };
  h.getreal = [](const std::string& prompt, double& value) {
    return acedGetReal(host_text<T>(prompt).c_str(), &value);
  };
  h.getvar = [](const std::string& name, std::string& value) {
    resbuf rb;
    int rc = acedGetVar(host_text<T>(name).c_str(), &rb);
    if (rc == RTNORM) value = narrow(rb.wstr());
    return rc;
  };
  return h;
}

}  // namespace acad_fill

inline profile_host acad_profile_host(acad_text text) {
  return text == acad_text::wide ? acad_fill::make<acad_text::wide>()
                                : acad_fill::make<acad_text::narrow>();
}

}  // namespace profile
