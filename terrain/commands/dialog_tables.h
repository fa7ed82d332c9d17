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
struct DialogTexts {
  std::string contourstart, contourend;
  std::string mine, maxe;
  std::string tinlayer;
};

// The check a setting's dialog field applies; null for a setting whose field
// has no value check (toggles, radio buttons, files, which are tested when
// used).
const FieldRule* settingrule(const std::string& key);

std::vector<TileAction> triangulatebindings(DialogHost& host, Project& p, DialogTexts& t,
                                            DialogAction accept);
std::vector<TileAction> contoursbindings(DialogHost& host, Project& p, DialogTexts& t,
                                         DialogAction accept);
std::vector<TileAction> meshbindings(DialogHost& host, Project& p, DialogAction accept);
std::vector<TileAction> showtinbindings(DialogHost& host, Project& p, DialogTexts& t,
                                        DialogAction accept);
std::vector<TileAction> volumesbindings(DialogHost& host, Project& p, DialogAction accept);

}  // namespace terrain
