// c:triangulate in srf.
#include "commands.h"
#include "srfhost.h"
#include "triangulatecommand.h"

namespace srf {

int buildtin() {
  return terrain::buildtin(host(), dialogs(), project(), texts(), terrain::srfvariant);
}

}  // namespace srf
