// The plug-in's binding: the LISP table that the release-18 application
// class reads, the nine handlers the host calls directly, and the exported
// entry points. No exception leaves a handler or the entry point.
#include "plugin_shell.h"
#include "ztqxptx.h"

namespace {

using namespace ztqxptx;
using plugin_shell::arguments;
using plugin_shell::guarded;
using plugin_shell::void_lisp_form;

// A writer as a LISP function without arguments: the argument list is taken
// and not used, and whatever the writer did the call returns no value.
template <int (*writer)()>
constexpr auto exporter = void_lisp_form<"ZTQXptx", writer, arguments::fetched>;

// Function codes are positions in this table.
const AcRxLispEntry lisptable[] = {
    {L"exprtpenzd", exporter<writepenzd>, true, -1},
    {L"exprtpnezd", exporter<writepnezd>, true, -1},
    {L"exprtxyz", exporter<writexyz>, true, -1},
    {L"exprtxml", exporter<writelandxml>, true, -1},
    {L"listnode", exporter<writenodelist>, true, -1},
    {L"listnode2", exporter<writenodelist2>, true, -1},
    {L"getnum", guarded<"ZTQXptx", getnum>, true, -1},
    {L"getcrd", guarded<"ZTQXptx", getcrd>, true, -1},
    {L"getreg", guarded<"ZTQXptx", getreg>, true, -1},
};

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  return plugin_shell::arx18_entry_point(msg, pkt, "ZTQXptx", {}, lisptable);
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 18; }
