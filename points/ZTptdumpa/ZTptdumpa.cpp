// ZTptdumpa, the release-15 (AutoCAD 2000) build of the point dump and the
// alignment profile: its own entry point defines the commands c:ptdump and
// c:ztexpro for every drawing opened and runs them by function code. No
// application class, no command table, nothing undefined on any message.
// Text is 8-bit.
#include "aced.h"
#include "alignmentprofile.h"
#include "firewall.h"
#include "pointdump.h"
#include "profilehost_acad.h"

namespace {

const profile::profilehost& host() {
  static const profile::profilehost h = profile::acadprofilehost(profile::acadtext::narrow);
  return h;
}

// The handlers take the call's argument list, which neither reads, and
// answer a host status that goes no further than the dispatcher.
int ptdump(const resbuf*) { return points::dumppoints<char>(); }

int ztexpro(const resbuf*) {
  return points::extractprofile(host(), points::tinreading::edgesonly);
}

struct funcentry {
  const char* name;
  int (*handler)(const resbuf* args);
};

// Function codes are positions in this table.
const funcentry functions[] = {
    {"c:ptdump", ptdump},
    {"c:ztexpro", ztexpro},
};
constexpr int functioncount = sizeof functions / sizeof functions[0];

// For the drawing being opened: every entry, in order; a definition the host
// refuses is not reported and does not hold back the next.
int registerfunctionsa() {
  for (int code = 0; code < functioncount; ++code) acedDefun(functions[code].name, code);
  return RTNORM;
}

// Runs the function the host was asked for. No LISP result is set, so a
// LISP caller receives the host's default value.
int dispatchfunctiona() {
  int code = acedGetFunCode();
  if (code < 0 || code >= functioncount) {
    acdbFail("Received nonexistent function code.");
    return RTERROR;
  }
  points::rbptr args(acedGetArgs());  // released after the handler returns
  return functions[code].handler(args.get());
}

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  points::firewall<char>([&]() -> int {
    switch (msg) {
      case AcRx::kInitAppMsg: {
        // May be unloaded; serves every open drawing.
        auto linker = static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
        if (linker) {
          linker->unlockApplication(pkt);
          linker->registerAppMDIAware(pkt);
        }
        return RTNORM;
      }
      case AcRx::kLoadDwgMsg:
        return registerfunctionsa();
      case AcRx::kInvkSubrMsg:
        return dispatchfunctiona();
      default:
        return RTNORM;
    }
  });
  return AcRx::kRetOK;
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 15; }
