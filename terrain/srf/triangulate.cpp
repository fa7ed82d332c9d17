// c:triangulate in srf.
#include "commands.h"
#include "srfhost.h"
#include "triangulate_command.h"

namespace srf {

int buildtin() {
  return terrain::buildtin(host(), dialogs(), project(), texts(), terrain::srfvariant);
}

}  // namespace srf
