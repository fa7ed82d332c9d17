// The actions bound to the tiles of the five command dialogs, in the order
// of binding. Each command supplies its own OK action.
#pragma once

#include <string>
#include <vector>

#include "dialog_checks.h"
#include "project.h"

namespace terrain {

// Texts the checks put back that are not project settings: the contour
// start and end presets, the elevation range presets and the TIN display
// layer name (kept for the session).
struct dialog_texts {
  std::string contour_start, contour_end;
  std::string mine, maxe;
  std::string tin_layer;
};

// The check a setting's dialog field applies; null for a setting whose field
// has no value check (toggles, radio buttons, files, which are tested when
// used).
const field_rule* setting_rule(const std::string& key);
// The complaint about a setting's value, ending in a full stop: its dialog
// field's check, for a switch anything but 0 or 1, for dimfaults anything
// but 2 or 3, for dpoints an empty path. Empty when the value passes or the
// setting has no value check (the fault and boundary files, tested when
// used).
std::string setting_complaint(dialog_host& host, const std::string& key, const std::string& value);

std::vector<tile_action> triangulate_bindings(dialog_host& host, terrain_project& p, dialog_texts& t,
                                            dialog_action accept);
std::vector<tile_action> contours_bindings(dialog_host& host, terrain_project& p, dialog_texts& t,
                                         dialog_action accept);
std::vector<tile_action> mesh_bindings(dialog_host& host, terrain_project& p, dialog_action accept);
std::vector<tile_action> showtin_bindings(dialog_host& host, terrain_project& p, dialog_texts& t,
                                        dialog_action accept);
std::vector<tile_action> volumes_bindings(dialog_host& host, terrain_project& p, dialog_action accept);

}  // namespace terrain
