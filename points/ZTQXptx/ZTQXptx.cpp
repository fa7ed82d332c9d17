// The plug-in's binding: the LISP table that the release-18 application
// class reads, the nine handlers the host calls directly, and the exported
// entry points. No exception leaves a handler or the entry point.
#include <exception>
#include <new>

#include "aced.h"
#include "nodeselect.h"
#include "ztqxptx.h"

namespace {

using namespace ztqxptx;

// The firewall around every call from the host: an exception is reported on
// the error line and the call answers RTERROR.
template <int (*handler)()>
int guarded() noexcept {
  try {
    return handler();
  } catch (const std::bad_alloc&) {
    acdbFail(L"\nOut of memory.");
  } catch (...) {
    acdbFail(L"\nUnexpected internal error.");
  }
  return RTERROR;
}

// A function without arguments around a writer: whatever the writer did,
// the LISP call returns no value of its own.
template <int (*writer)()>
int voidcall() {
  points::rbptr args(acedGetArgs());  // taken and not used
  writer();
  acedRetVoid();
  return RSRSLT;
}

// Function codes are positions in this table.
const AcRxLispEntry lisptable[] = {
    {L"exprtpenzd", guarded<voidcall<writepenzd>>, true, -1},
    {L"exprtpnezd", guarded<voidcall<writepnezd>>, true, -1},
    {L"exprtxyz", guarded<voidcall<writexyz>>, true, -1},
    {L"exprtxml", guarded<voidcall<writelandxml>>, true, -1},
    {L"listnode", guarded<voidcall<writenodelist>>, true, -1},
    {L"listnode2", guarded<voidcall<writenodelist2>>, true, -1},
    {L"getnum", guarded<getnum>, true, -1},
    {L"getcrd", guarded<getcrd>, true, -1},
    {L"getreg", guarded<getreg>, true, -1},
};

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  try {
    static AcRxArxApp app(std::span<const AcRxCommandEntry>(), lisptable);
    return app.entry(msg, pkt);
  } catch (...) {
    return kRetError;
  }
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 18; }
