// The mesh, TIN display and grid volume commands: their dialogs, then the
// core's drawing and volume work.
#pragma once

#include "dialog_tables.h"
#include "entity_sink.h"
#include "terrain_host.h"
#include "project.h"
#include "variant.h"

namespace terrain {

// c:rmesh. 0 when done, RTERROR after a failure, RTCAN after Cancel or a
// break. `buildtin` runs the triangulate command when the TIN is missing.
int generategrid(TerrainHost& host, dialog_host& dialogs, EntitySink& sink, terrain_project& project,
                 const std::function<void()>& buildtin);
// c:showtin. RTNORM, RTERROR, RTCAN.
int drawtin(TerrainHost& host, dialog_host& dialogs, EntitySink& sink, terrain_project& project,
            dialog_texts& texts);
// c:volumes. RTNORM, RTERROR, RTCAN. Needs no open project.
int computevolumes(TerrainHost& host, dialog_host& dialogs, terrain_project& project);

}  // namespace terrain
