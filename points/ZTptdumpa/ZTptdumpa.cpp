// ZTptdumpa, the release-15 (AutoCAD 2000) build of the point dump and the
// alignment profile: its own entry point defines the commands c:ptdump and
// c:ztexpro for every drawing opened and runs them by function code. No
// application class, no command table, nothing undefined on any message.
// Text is 8-bit.
#include "alignmentprofile.h"
#include "family_profile_host.h"
#include "plugin_shell.h"
#include "point_dump.h"

namespace {

profile::profile_host& host() {
  static profile::family_profile_host<plugin_shell::arx15_family> h;
  return h;
}

// The handlers take the call's argument list, which neither reads, and
// answer a host status that goes no further than the dispatcher.
int ptdump(const resbuf*) { return points::dumppoints<char>(); }

int ztexpro(const resbuf*) {
  return points::extractprofile(host(), points::tin_reading::edgesonly);
}

// Function codes are positions in this table; a code outside it is
// reported. No LISP result is set, so a LISP caller receives the host's
// default value.
const plugin_shell::funcentry<char> functions[] = {
    {"c:ptdump", ptdump},
    {"c:ztexpro", ztexpro},
};

}  // namespace

// May be unloaded; serves every open drawing.
CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  return plugin_shell::arx15_entry_point(msg, pkt, "ZTptdumpa", functions,
                                         plugin_shell::unknown_code::reported);
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 15; }
