// A release-18 style plug-in: the application class adds its typed command
// and defines its LISP functions from the two tables.
#include "aced.h"

namespace {

void command() { acutPrintf(L"\ntyped command ran"); }
int direct() {
  resbuf* a = acedGetArgs();
  acedRetStr(a && a->restype == RTSTR ? a->wstr().c_str() : L"none");
  acutRelRb(a);
  return RSRSLT;
}
int viamessage() {
  acutPrintf(L"\nran through the message");
  acedRetVoid();
  return RSRSLT;
}

const AcRxCommandEntry commands[] = {
    {L"HOSTTEST", L"_hcmd", L"hcmd", ACRX_CMD_TRANSPARENT, command, nullptr, -1}};
const AcRxLispEntry lispfns[] = {{L"hdirect", direct, true, -1},
                                 {L"hmessage", viamessage, false, -1}};
AcRxArxApp theapp(commands, lispfns);

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  return theapp.entry(msg, pkt);
}

CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 18; }
