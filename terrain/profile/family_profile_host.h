// The profile steps' host services filled with one family's calls, over the
// family traits of host_family.h: plugin_shell::irx_family (srf, ztxcut),
// arx18_family (ZTQXptdump, wide text) or arx15_family (ZTptdumpa, 8-bit
// text). Include it in the plug-in's binding, where the host's symbols
// resolve.
#pragma once

#include "host_family.h"
#include "profile.h"

namespace profile {

template <class Family>
class family_profile_host : public profile_host {
 public:
  int inters(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
             int teston, double result[3]) override {
    return Family::inters(a1, a2, b1, b2, teston, result);
  }
  double distance(const double a[3], const double b[3]) override {
    return Family::distance(a, b);
  }
  double angle(const double from[3], const double to[3]) override {
    return Family::angle(from, to);
  }
  void polar(const double from[3], double angle, double dist, double result[3]) override {
    Family::polar(from, angle, dist, result);
  }
  resbuf* entget(const int64_t ent[2]) override { return Family::entget(ent); }
  int entnext(const int64_t ent[2], int64_t next[2]) override {
    return Family::entnext(ent, next);
  }
  void relrb(resbuf* list) override { Family::release(list); }
  void print(const std::string& text) override { Family::print(text); }
  int getfiled(const std::string& title, const std::string& defname, const std::string& ext,
               int flags, std::string& path) override {
    resbuf rb;
    int rc = Family::getfiled(Family::text(title).c_str(), Family::text(defname).c_str(),
                              Family::text(ext).c_str(), flags, &rb);
    if (rc == RTNORM) path = narrow(rb.wstr());
    return rc;
  }
  int entsel(const std::string& prompt, int64_t ent[2], double picked[3]) override {
    return Family::entsel(Family::text(prompt).c_str(), ent, picked);
  }
  int getreal(const std::string& prompt, double& value) override {
    return Family::getreal(Family::text(prompt).c_str(), &value);
  }
  int getvar(const std::string& name, std::string& value) override {
    resbuf rb;
    int rc = Family::getvar(Family::text(name).c_str(), &rb);
    if (rc == RTNORM) value = narrow(rb.wstr());
    return rc;
  }
};

}  // namespace profile
