// ztexsec in srf: the profile cutter on the profile library.
#include "commands.h"
#include "profile.h"
#include "profile_host_sds.h"

namespace srf {

int cutprofile() {
  profile::cut_profile(profile::sds_profile_host());
  return RTNORM;
}

}  // namespace srf
