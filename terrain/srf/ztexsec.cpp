// ztexsec in srf: the profile cutter on the profile library.
#include "commands.h"
#include "profile.h"
#include "profilehost_sds.h"

namespace srf {

int cutprofile() {
  profile::cutprofile(profile::sdsprofilehost());
  return RTNORM;
}

}  // namespace srf
