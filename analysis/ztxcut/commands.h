// The two commands of ztxcut over the host.
#pragma once

#include <functional>
#include <optional>

#include "profile.h"

namespace ztxcut {

// c:ztxcut / ztxcut: cross sections of a TIN along the project's section
// lines (ztprojpath + ".exd") into ztprojpath + ".exs", which is replaced only
// when every section line was read and cut. RTNORM; RTERROR when a file
// cannot be opened, read or written, or the .exd holds no section line or a
// bad one; RTCAN after the user's break, which is polled while the TIN is
// read and before each section.
int cross_sections();

// c:ztfel / ztfel: the TIN's elevation at picked points, each labelled with a
// leader on request. RTNORM, or RTERROR when the TIN file cannot be opened.
int spot_elevations();

// Steps 1 to 3 of both: the TIN file chosen in the dialog "Select a TIN file"
// read into the store. Answers the command's status when it must end there
// (RTNORM for a dismissed dialog, RTERROR with its message for a file that
// does not open or holds text that is not numbers, RTCAN when userbreak,
// polled once a triangle when given, answers true); none to go on.
std::optional<int> choose_tin(profile::tin_store& tin,
                              const std::function<bool()>& userbreak = {});

}  // namespace ztxcut
