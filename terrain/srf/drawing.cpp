// c:rmesh, c:showtin and c:volumes in srf.
#include "commands.h"
#include "draw_commands.h"
#include "srf_host.h"

namespace srf {

int generategrid() {
  return terrain::generategrid(host(), dialogs(), entities(), project(), [] { buildtin(); });
}

int drawtin() { return terrain::drawtin(host(), dialogs(), entities(), project(), texts()); }

int computevolumes() { return terrain::computevolumes(host(), dialogs(), project()); }

}  // namespace srf
