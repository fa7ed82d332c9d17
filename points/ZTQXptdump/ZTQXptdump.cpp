// ZTQXptdump, the release-18 build of the point dump and the alignment
// profile: a command table (typed commands ptdump and ztexpro) and a LISP
// table (functions of the same names, called directly), both read by the
// host's application class. Text is wide.
#include "aced.h"
#include "alignmentprofile.h"
#include "firewall.h"
#include "pointdump.h"
#include "profilehost_acad.h"

namespace {

const profile::profilehost& host() {
  static const profile::profilehost h = profile::acadprofilehost(profile::acadtext::wide);
  return h;
}

// The command routines: no arguments, no result.
void ptdump() {
  points::firewall<wchar_t>([] { return points::dumppoints<wchar_t>(); });
}

void ztexpro() {
  points::firewall<wchar_t>(
      [] { return points::extractprofile(host(), points::tinreading::triangles); });
}

// The LISP forms: the argument list is not read; whatever the routine did,
// the call returns no value of its own.
template <void (*routine)()>
int lispform() {
  routine();
  return points::firewall<wchar_t>([] {
    acedRetVoid();
    return RSRSLT;
  });
}

const AcRxCommandEntry commandtable[] = {
    {L"ZTQXptdump", L"_ptdump", L"ptdump", ACRX_CMD_TRANSPARENT, ptdump, nullptr, -1},
    {L"ZTQXptdump", L"_ztexpro", L"ztexpro", ACRX_CMD_TRANSPARENT, ztexpro, nullptr, -1},
};

// Function codes are positions in this table.
const AcRxLispEntry lisptable[] = {
    {L"ptdump", lispform<ptdump>, true, -1},
    {L"ztexpro", lispform<ztexpro>, true, -1},
};

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  try {
    static AcRxArxApp app(commandtable, lisptable);
    return app.entry(msg, pkt);
  } catch (...) {
    return AcRx::kRetOK;  // every message is answered kRetOK
  }
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 18; }
