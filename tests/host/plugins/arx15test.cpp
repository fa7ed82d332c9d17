// A release-15 style plug-in: defines its functions for every drawing and
// reports each message it receives.
#include "aced.h"

namespace {

// Adds the real value of every argument; with no arguments the loop does not run and the result is
// 0.
int sum() {
  resbuf* a = acedGetArgs();
  double s = 0;
  for (resbuf* r = a; r; r = r->rbnext) s += r->rreal();
  // The list is freed before the result is set, and nothing in the list is read after that point.
  acutRelRb(a);
  acedRetReal(s);
  return RTNORM;
}
int greet() {
  char name[33];
  acedInitGet(0, "World Moon");
  // acedInitGet limits the answer to World or Moon; any other result, such as a cancel, leads to
  // the failure message.
  int rc = acedGetKword("\nGreet [World/Moon]: ", name);
  if (rc == RTNORM) acutPrintf("\nHello, %s!", name);
  else acdbFail("Nothing to greet.");
  return RTNORM;
}

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  acutPrintf("\n[arx15 message %d]", static_cast<int>(msg));
  switch (msg) {
    case AcRx::kInitAppMsg: {
      // Unlocking lets the application be unloaded, and registering it as MDI aware lets it run
      // with several drawings open.
      auto dl = static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
      dl->unlockApplication(pkt);
      dl->registerAppMDIAware(pkt);
      break;
    }
    // The functions are defined again on each drawing load; codes 0 and 1 here must match the
    // dispatch below.
    case AcRx::kLoadDwgMsg:
      acedDefun("arxsum", 0);
      acedDefun("c:greet", 1);
      break;
    case AcRx::kInvkSubrMsg: {
      int code = acedGetFunCode();
      if (code == 0) sum();
      else if (code == 1) greet();
      else acdbFail("Received nonexistent function code.");
      break;
    }
    default:
      break;
  }
  return AcRx::kRetOK;
}

CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 15; }
