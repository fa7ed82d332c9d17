// ztexsec in srf: the profile cutter on the profile library.
#include "commands.h"
#include "family_profile_host.h"
#include "profile.h"

namespace srf {

int cutprofile() {
  profile::family_profile_host<plugin_shell::irx_family> host;
  profile::cut_profile(host);
  return RTNORM;
}

}  // namespace srf
