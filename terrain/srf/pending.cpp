// Commands whose work is not in this build yet: each says so and ends.
#include "commands.h"
#include "srfhost.h"

namespace srf {

static int notbuilt(const char* name) {
  host().alert(std::string("The ") + name + " command is not built yet.");
  return RTERROR;
}

int makecontours() { return notbuilt("contours"); }

}  // namespace srf
