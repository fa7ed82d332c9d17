// A test plug-in whose command `progress` runs the progress meter the way a
// long terrain command does, with command-line output and an alert while
// the bar is shown.
#include "sds.h"

namespace {

int progress() {
  sds_printf(L"\nTriangulating\n");
  sds_progressstart();
  for (int k = 1; k <= 100; ++k) {
    sds_progresspercent(k);
    if (k == 40) sds_printf(L"\nA message in the middle");
    if (k == 70) sds_alert(L"An alert in the middle");
  }
  sds_progressstop();
  sds_printf(L"Done\n");
  return RTNORM;
}

}  // namespace

CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int msg) {
  if (msg == kInitAppMsg) sds_defun(L"c:progress", 0);
  if (msg == kInvkSubrMsg && sds_getfuncode() == 0) progress();
  return 0;
}
