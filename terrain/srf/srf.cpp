// srf: the terrain model's plug-in for IntelliCAD-family hosts. One exported
// entry point and the function table, on the plug-in shell.
#include "commands.h"
#include "plugin_shell.h"
#include "srf_host.h"

namespace srf {
namespace {

using plugin_shell::arguments;
using plugin_shell::lisp_result;

// The handlers as the table calls them; commands take no arguments.
int contours(const resbuf*) { return makecontours(); }
int mesh(const resbuf*) { return generategrid(); }
int triangulate(const resbuf*) { return buildtin(); }
int open_dialog(const resbuf*) { return openproject(0, nullptr); }
int settings(const resbuf*) { return listsettings(); }
int showtin(const resbuf*) { return drawtin(); }
int open_path(const resbuf* args) { return openproject(1, args); }
int volumes(const resbuf*) { return computevolumes(); }
int profile(const resbuf*) { return cutprofile(); }

constexpr auto fetched = arguments::fetched;
constexpr auto unread = arguments::unread;
constexpr auto nil = lisp_result::nil;

// Defined in this order; names beginning "c:" are also commands. Every
// function returns nil but srfvar, which sets its own result.
const plugin_shell::funcentry<wchar_t> table[] = {
    {L"c:contours", contours, 1, fetched, nil},
    {L"c:rmesh", mesh, 2, fetched, nil},
    {L"c:triangulate", triangulate, 3, fetched, nil},
    {L"c:srfopen", open_dialog, 4, fetched, nil},
    {L"srfset", setsetting, 5, fetched, nil},
    {L"srfvar", settings, 6, unread, lisp_result::own},
    {L"c:showtin", showtin, 7, fetched, nil},
    {L"srfopen", open_path, 8, fetched, nil},
    {L"c:volumes", volumes, 9, fetched, nil},
    {L"ztexsec", profile, 11, unread, nil},
};

}  // namespace

// ---- the project handlers ---------------------------------------------------

int openproject(int flag, const resbuf* args) {
  if (flag == 1) return project().openproject_args(host(), dialogs(), args);
  return project().openproject(host(), dialogs(), 0, "");
}

int setsetting(const resbuf* args) { return project().setsetting_args(host(), dialogs(), args); }

int listsettings() {
  return terrain::return_settings<plugin_shell::irx_family>(project(), host());
}

}  // namespace srf

// Loading marks the project closed; a code outside the table is passed over.
CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
  return plugin_shell::irx_entry_point(message, "srf", srf::table,
                                       plugin_shell::unknown_code::silent,
                                       [] { srf::project().settings.open.assign(1, 'N'); });
}
