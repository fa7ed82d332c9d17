// Compiles the host-call fillers of both families against the host's API.
#include "profile_host_acad.h"
#include "profile_host_sds.h"

namespace {
[[maybe_unused]] void fillall() {
  profile::profile_host sds = profile::sds_profile_host();
  profile::profile_host r18 = profile::acad_profile_host(profile::acad_text::wide);
  profile::profile_host r15 = profile::acad_profile_host(profile::acad_text::narrow);
  (void)sds;
  (void)r18;
  (void)r15;
}
}  // namespace
