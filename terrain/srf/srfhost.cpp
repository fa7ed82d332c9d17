/*
 * Gives srf's services and open project as function-local statics made on first use, so each
 * accessor returns one shared object while srf stays loaded.
 */
#include "srfhost.h"

#include "sds.h"

namespace srf {

const SdsPlan& plan() {
  static SdsPlan p;
  return p;
}

// Extents zoom goes through the host's zoom command with its "e" option.
void SdsEntities::zoomextents() { icedCommandS(RTSTR, L"_zoom", RTSTR, L"e", RTNONE); }

SdsEntities& entities() {
  static SdsEntities e;
  return e;
}

terrain::DialogTexts& texts() {
  static terrain::DialogTexts t;
  return t;
}

terrain::Project& project() {
  static terrain::Project p;
  return p;
}
SdsHost& host() {
  static SdsHost h;
  return h;
}
SdsDialogs& dialogs() {
  static SdsDialogs d;
  return d;
}

}  // namespace srf
