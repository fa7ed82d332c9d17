// c:ztfel: the TIN's elevation at points picked in the drawing, each offered
// a leader that carries the elevation as text.
#include <vector>

#include "commands.h"
#include "sds.h"

namespace ztxcut {

int spot_elevations() {
  profile::tin_store tin;
  if (std::optional<int> rc = choose_tin(tin)) return *rc;
  profile::triangle_locator locate(tin);

  std::vector<uint32_t> holding;
  sds_point pick;
  while (sds_getpoint(nullptr, L"\nPlease pick a point: ", pick) == RTNORM) {
    // The leader starts at the pick taken at elevation 0.
    sds_point p = {pick[0], pick[1], 0};
    // Every triangle holding the point answers, in file order (a point on a
    // shared edge or vertex may lie in more than one).
    locate.holding(p[0], p[1], holding);
    for (uint32_t i : holding) {
      double elevation = profile::planez(tin.triangles[i], p[0], p[1]);
      sds_printf(L"\nThe elevation is %lf\n", elevation);
      // Decimal units at the drawing's precision (LUPREC).
      wchar_t text[512] = L"";
      sds_rtos(elevation, 2, -1, text, 512);
      sds_point t;
      if (sds_getpoint(p, L"\nPick point for text: ", t) == RTNORM)
        icedCommandS(RTSTR, L"_leader", RTPOINT, p, RTPOINT, t, RTSTR, L"", RTSTR, text, RTSTR,
                     L"", RTNONE);
    }
    if (holding.empty()) sds_printf(L"\nThere is no elevation. ");
  }
  return RTNORM;
}

}  // namespace ztxcut
