// The IntelliCAD-family services behind the terrain core's host and dialog
// interfaces, and the state srf keeps while it is loaded.
#pragma once

#include <string>

#include "dialog_checks.h"
#include "dialog_tables.h"
#include "family_services.h"

namespace srf {

using irx_host = terrain::family_host<plugin_shell::irx_family>;
using irx_dialogs = terrain::family_dialogs<plugin_shell::irx_family>;

class irx_entities : public terrain::family_entities<plugin_shell::irx_family> {
 public:
  void zoomextents() override;
};

using irx_plan = terrain::family_plan<plugin_shell::irx_family>;

// Module-level state: the open project and the services, for as long as the
// host keeps srf loaded.
terrain::terrain_project& project();
irx_host& host();
irx_dialogs& dialogs();
irx_entities& entities();
const irx_plan& plan();
// Texts the dialogs preset and put back that are not settings (the TIN
// display layer name among them), kept for the session.
terrain::dialog_texts& texts();

}  // namespace srf
