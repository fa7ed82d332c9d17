// Reading the host's entity data lists (resbuf lists of DXF groups).
#pragma once

#include <cstdint>
#include <string>

#include "profile.h"

namespace profile {

// The first element of an entity's data list with the DXF group code, or null.
const resbuf* find_group(const resbuf* list, int code);

// Group 0 of entity data: the entity's type ("LWPOLYLINE", "VERTEX", ...).
std::string entity_type(const resbuf* list);

// An entity's data list for one scope, released through the host.
class entity_data {
 public:
  entity_data(profile_host& host, const int64_t ent[2]) : host_(host), list_(host.entget(ent)) {}
  ~entity_data() {
    if (list_) host_.relrb(list_);
  }
  entity_data(const entity_data&) = delete;
  entity_data& operator=(const entity_data&) = delete;
  const resbuf* list() const { return list_; }

 private:
  profile_host& host_;
  resbuf* list_;
};

}  // namespace profile
