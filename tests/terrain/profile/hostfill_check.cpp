// Compiles the host-call fillers of both families against the host's API.
#include "profilehost_acad.h"
#include "profilehost_sds.h"

namespace {
[[maybe_unused]] void fillall() {
  profile::profilehost sds = profile::sdsprofilehost();
  profile::profilehost r18 = profile::acadprofilehost(profile::acadtext::wide);
  profile::profilehost r15 = profile::acadprofilehost(profile::acadtext::narrow);
  (void)sds;
  (void)r18;
  (void)r15;
}
}  // namespace
