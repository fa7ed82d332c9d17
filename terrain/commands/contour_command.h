// The contours command: the triangle file (triangulating first when it is
// missing), the dialog with its presets from the TIN's elevation range, the
// drawing, and the settings saved after a complete run where the build does.
#pragma once

#include <functional>

#include "contour_drawing.h"
#include "dialog_tables.h"
#include "project.h"

namespace terrain {

// RTNORM, RTERROR after a message (a settings file that cannot be written
// after the contours are drawn included), RTCAN after Cancel or a break.
int makecontours(terrain_host& host, dialog_host& dialogs, contour_sink& sink,
                 const plan_services& plan, terrain_project& project, dialog_texts& texts,
                 const contour_variant& variant, const std::function<void()>& buildtin);

}  // namespace terrain
