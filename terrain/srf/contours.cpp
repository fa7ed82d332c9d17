// c:contours in srf.
#include "commands.h"
#include "contour_command.h"
#include "srf_host.h"

namespace srf {

int makecontours() {
  // Hands the shared contour command srf's services and the srf_contours variant, with buildtin as
  // its TIN-building callback.
  return terrain::makecontours(host(), dialogs(), entities(), plan(), project(), texts(),
                               terrain::srf_contours, [] { buildtin(); });
}

}  // namespace srf
