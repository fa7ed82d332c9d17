// zt: cut and fill volumes between two triangle files. Function codes are
// the table positions.
#include "plugin_shell.h"
#include "tinvolume.h"

namespace {

int ztvol(const resbuf*) { return zt::tinvolume(zt::volume_unit::yards); }
int ztvolm(const resbuf*) { return zt::tinvolume(zt::volume_unit::metres); }

const plugin_shell::funcentry<wchar_t> table[] = {
    {L"ztvol", ztvol},    // 0: cubic yards
    {L"ztvolm", ztvolm},  // 1: cubic metres
};

}  // namespace

CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
  return plugin_shell::irx_entry_point(message, "zt", table);
}
