// Reading the host's entity data lists (resbuf lists of DXF groups).
#pragma once

#include <cstdint>
#include <string>

#include "profile.h"

namespace profile {

// The first element of an entity's data list with the DXF group code, or null.
const resbuf* findgroup(const resbuf* list, int code);

// Group 0 of entity data: the entity's type ("LWPOLYLINE", "VERTEX", ...).
std::string entitytype(const resbuf* list);

// An entity's data list for one scope, released through the host.
class entitydata {
 public:
  entitydata(const profilehost& host, const int64_t ent[2]) : host_(host), list_(host.entget(ent)) {}
  ~entitydata() {
    if (list_) host_.relrb(list_);
  }
  entitydata(const entitydata&) = delete;
  entitydata& operator=(const entitydata&) = delete;
  const resbuf* list() const { return list_; }

 private:
  const profilehost& host_;
  resbuf* list_;
};

}  // namespace profile
