// Outcome of a terrain step. The values are the host's result codes (RTNORM,
// RTNONE, RTERROR, RTCAN), so that a binding hands an outcome to its host as
// it is, with host_code.
#pragma once

namespace terrain {

enum class status : int {
  ok = 0,          // done, where a step gives 0 rather than RTNORM
  normal = 5100,   // done
  none = 5000,     // nothing to do (a fault that meets no triangle)
  error = -5001,   // failed; the message has been shown
  cancel = -5002,  // the user pressed break or cancelled a dialog
};

constexpr int host_code(status s) { return static_cast<int>(s); }

// Thrown by a break poll where the loop cannot simply return (the box
// function of an index build): the step that started the build catches it
// and gives status::cancel.
struct break_taken {};

}  // namespace terrain
