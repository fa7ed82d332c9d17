/*
 * Holds srf's session state and services as function-local statics, each built on its first call,
 * so every command shares the same project, host, dialogs, entities, plan and texts.
 */
#include "srf_host.h"

#include "sds.h"

namespace srf {

const irx_plan& plan() {
  static irx_plan p;
  return p;
}

// Zooms to the drawing's extents by running the host's own zoom command with the "e" option.
void irx_entities::zoomextents() { icedCommandS(RTSTR, L"_zoom", RTSTR, L"e", RTNONE); }

irx_entities& entities() {
  static irx_entities e;
  return e;
}

terrain::dialog_texts& texts() {
  static terrain::dialog_texts t;
  return t;
}

terrain::terrain_project& project() {
  static terrain::terrain_project p;
  return p;
}
irx_host& host() {
  static irx_host h;
  return h;
}
irx_dialogs& dialogs() {
  static irx_dialogs d;
  return d;
}

}  // namespace srf
