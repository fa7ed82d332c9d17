// ztexsec in srf: the profile cutter on the profile library.
#include "commands.h"
#include "family_profile_host.h"
#include "profile.h"

namespace srf {

int cutprofile() {
  profile::family_profile_host<plugin_shell::irx_family> host;
  return profile::cut_profile(host);
}

}  // namespace srf
