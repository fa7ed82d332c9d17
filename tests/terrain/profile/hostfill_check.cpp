// Compiles the host-call filling for every family against the host's API.
#include "family_profile_host.h"

template class profile::family_profile_host<plugin_shell::irx_family>;
template class profile::family_profile_host<plugin_shell::arx18_family>;
template class profile::family_profile_host<plugin_shell::arx15_family>;
