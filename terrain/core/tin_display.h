// TIN display: every triangle of a triangle file as a 3DFACE on one layer,
// after clearing the layer, then a zoom to the drawing's extents.
//
// The binding keeps the layer name for the session (it starts empty and is
// never written to the settings file); its handler runs the open-project
// check, tin_display_layer for the dialog's preset, the dialog `showtin`
// (tin_display_layer again on the text OK reads), then draw_tin_faces.
#pragma once

#include <string>

#include "entity_sink.h"
#include "terrain_host.h"
#include "records.h"
#include "status.h"

namespace terrain {

// The layer the faces go on: the name kept, or "ZT_Tin" when it is empty.
std::string tin_display_layer(const std::string& name);

// The face of one triangle: (0 "3DFACE") (8 layer) (10 x1 y1 z1)
// (11 x2 y2 z2) (12 x3 y3 z3) (13 x1 y1 z1), the fourth corner repeating the
// first.
entity_list tin_face_list(const std::string& layer, const triangle& t);

// Reads the project's triangle file (point_file with ".tin"; the command does
// not triangulate when it is missing), makes the layer (colour 5), clears it,
// draws every triangle of the file as a face in file order and zooms to the
// extents. Returns status::normal, or status::error after an alert: a file
// that cannot be opened or holds a line that is no triangle leaves the
// drawing as it was; faces already made when the host fails stay.
status draw_tin_faces(terrain_host& host, entity_sink& sink, const std::string& point_file,
                 const std::string& layer);

}  // namespace terrain
