// c:triangulate in srf.
#include "commands.h"
#include "srf_host.h"
#include "triangulate_command.h"

namespace srf {

int buildtin() {
  return terrain::buildtin(host(), dialogs(), project(), texts(), terrain::srf_variant);
}

}  // namespace srf
