// ztxcut: cross sections and spot elevations of a TIN. Function codes are
// the table positions; a command and its LISP function share one handler.
#include "commands.h"
#include "plugin_shell.h"

namespace {

int sections(const resbuf*) { return ztxcut::cross_sections(); }
int spots(const resbuf*) { return ztxcut::spot_elevations(); }

const plugin_shell::funcentry<wchar_t> table[] = {
    {L"c:ztxcut", sections},  // 0
    {L"ztxcut", sections},    // 1
    {L"ztfel", spots},        // 2
    {L"c:ztfel", spots},      // 3
};

}  // namespace

CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
  return plugin_shell::irx_entry_point(message, "ztxcut", table);
}
