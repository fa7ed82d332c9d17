// The triangulate command: its dialog, then the file pipeline. The contour
// and mesh commands run it too when the project's triangle file is missing.
#pragma once

#include "dialog_tables.h"
#include "terrain_host.h"
#include "project.h"
#include "variant.h"

namespace terrain {

// RTNORM when the project triangle file was written, RTCAN when the dialog
// was cancelled or the user broke off, RTERROR otherwise.
int buildtin(TerrainHost& host, dialog_host& dialogs, terrain_project& project, dialog_texts& texts,
             const TerrainVariant& variant);

}  // namespace terrain
