// The profile steps' host services filled with the AutoCAD-family calls
// (acdb*, aced*, acut*): wide text for release 18 (ZTQXptdump), 8-bit text
// for release 15 (ZTptdumpa). Include it in the plug-in's binding, where the
// host's symbols resolve.
#pragma once

#include "aced.h"
#include "profile.h"

namespace profile {

enum class acadtext { wide, narrow };  // release 18, release 15

namespace acadfill {

// The host's text of one family: wide, or 8-bit passed through as it is.
template <acadtext T>
auto hosttext(const std::string& s) {
  if constexpr (T == acadtext::wide)
    return widen(s);
  else
    return s;
}

template <acadtext T>
profilehost make() {
  profilehost h;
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
    if constexpr (T == acadtext::wide)
      acutPrintf(L"%ls", widen(text).c_str());
    else
      acutPrintf("%s", text.c_str());
  };
  h.getfiled = [](const std::string& title, const std::string& defname, const std::string& ext,
                  int flags, std::string& path) {
    resbuf rb;
    int rc = acedGetFileD(hosttext<T>(title).c_str(), hosttext<T>(defname).c_str(),
                          hosttext<T>(ext).c_str(), flags, &rb);
    if (rc == RTNORM) path = narrow(rb.wstr());
    return rc;
  };
  h.entsel = [](const std::string& prompt, int64_t ent[2], double picked[3]) {
    return acedEntSel(hosttext<T>(prompt).c_str(), ent, picked);
  };
  h.getreal = [](const std::string& prompt, double& value) {
    return acedGetReal(hosttext<T>(prompt).c_str(), &value);
  };
  h.getvar = [](const std::string& name, std::string& value) {
    resbuf rb;
    int rc = acedGetVar(hosttext<T>(name).c_str(), &rb);
    if (rc == RTNORM) value = narrow(rb.wstr());
    return rc;
  };
  return h;
}

}  // namespace acadfill

inline profilehost acadprofilehost(acadtext text) {
  return text == acadtext::wide ? acadfill::make<acadtext::wide>()
                                : acadfill::make<acadtext::narrow>();
}

}  // namespace profile
