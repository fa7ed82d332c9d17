// ZTQXptdump, the release-18 build of the point dump and the alignment
// profile: a command table (typed commands ptdump and ztexpro) and a LISP
// table (functions of the same names, called directly), both read by the
// host's application class. Text is wide.
#include "alignment_profile.h"
#include "family_profile_host.h"
#include "plugin_shell.h"
#include "point_dump.h"

namespace {

using plugin_shell::arguments;
using plugin_shell::guarded_command;
using plugin_shell::void_lisp_form;

profile::profile_host& host() {
  static profile::family_profile_host<plugin_shell::arx18_family> h;
  return h;
}

// The command routines: no arguments, no result; their status only tells
// the host whether they failed.
int ptdump() { return points::dumppoints<wchar_t>(); }
int ztexpro() { return points::extractprofile(host(), points::tin_reading::triangles); }

// The LISP forms run the command routine (the argument list is not read);
// whatever the routine did, the call returns no value of its own.
template <int (*routine)()>
constexpr auto lispform =
    void_lisp_form<"ZTQXptdump", guarded_command<"ZTQXptdump", routine>, arguments::unread>;

const AcRxCommandEntry commandtable[] = {
    {L"ZTQXptdump", L"_ptdump", L"ptdump", ACRX_CMD_TRANSPARENT,
     guarded_command<"ZTQXptdump", ptdump>, nullptr, -1},
    {L"ZTQXptdump", L"_ztexpro", L"ztexpro", ACRX_CMD_TRANSPARENT,
     guarded_command<"ZTQXptdump", ztexpro>, nullptr, -1},
};

// Function codes are positions in this table.
const AcRxLispEntry lisptable[] = {
    {L"ptdump", lispform<ptdump>, true, -1},
    {L"ztexpro", lispform<ztexpro>, true, -1},
};

}  // namespace

CADHOST_PLUGIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  return plugin_shell::arx18_entry_point(msg, pkt, "ZTQXptdump", commandtable, lisptable);
}

// The ObjectARX release the plug-in is built for.
CADHOST_PLUGIN_EXPORT int acrxGetApiVersion() { return 18; }
