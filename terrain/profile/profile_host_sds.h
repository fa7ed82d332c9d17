// The profile steps' host services filled with the IntelliCAD-family calls
// (sds_*, wide text). For the plug-ins of that family (srf, ztxcut); include
// it in the plug-in's binding, where the host's symbols resolve.
#pragma once

#include "profile.h"
#include "sds.h"

namespace profile {

// Builds a profile_host whose members are captureless lambdas forwarding to the sds_* calls, so
// the profile steps never name the host's functions; text crosses as std::string, widened on the
// way in and narrowed on the way out.
inline profile_host sds_profile_host() {
  profile_host h;
  h.inters = [](const double a1[3], const double a2[3], const double b1[3],
                const double b2[3], int teston, double result[3]) {
    return sds_inters(a1, a2, b1, b2, teston, result);
  };
  h.distance = [](const double a[3], const double b[3]) { return sds_distance(a, b); };
  h.angle = [](const double from[3], const double to[3]) { return sds_angle(from, to); };
  h.polar = [](const double from[3], double angle, double dist, double result[3]) {
    sds_polar(from, angle, dist, result);
  };
  h.entget = [](const int64_t ent[2]) { return sds_entget(ent); };
  h.entnext = [](const int64_t ent[2], int64_t next[2]) { return sds_entnext(ent, next); };
  h.relrb = [](resbuf* list) { sds_relrb(list); };
  // The text is passed as an argument to a "%ls" format, never as the format itself, so a percent
  // sign in a message prints as it stands.
  h.print = [](const std::string& text) { sds_printf(L"%ls", widen(text).c_str()); };
  h.getfiled = [](const std::string& title, const std::string& defname, const std::string& ext,
                  int flags, std::string& path) {
    resbuf rb;
    int rc = sds_getfiled(widen(title).c_str(), widen(defname).c_str(), widen(ext).c_str(),
                          flags, &rb);
    // The chosen path is read from the result buffer only on RTNORM; on any other code path keeps
    // whatever the caller passed in.
    if (rc == RTNORM) path = narrow(rb.wstr());
    return rc;
  };
  h.entsel = [](const std::string& prompt, int64_t ent[2], double picked[3]) {
    return sds_entsel(widen(prompt).c_str(), ent, picked);
  };
  h.getreal = [](const std::string& prompt, double& value) {
    return sds_getreal(widen(prompt).c_str(), &value);
  };
  h.getvar = [](const std::string& name, std::string& value) {
    resbuf rb;
    int rc = sds_getvar(widen(name).c_str(), &rb);
    // As with getfiled, value is left untouched unless the call answers RTNORM, so a caller must
    // handle the failure code itself.
    if (rc == RTNORM) value = narrow(rb.wstr());
    return rc;
  };
  return h;
}

}  // namespace profile
