// The TIN file both commands of ztxcut start from.
#include <cstdio>
#include <string>

#include "commands.h"
#include "sds.h"

namespace ztxcut {

// Gives no value once the picked file is read into tin, so the caller goes on; otherwise it gives
// the code the command returns.
std::optional<int> choose_tin(profile::tin_store& tin, const std::function<bool()>& userbreak) {
  resbuf rb;
  // A dialog that answers anything but RTNORM ends the command as a normal finish.
  if (sds_getfiled(L"Select a TIN file", L"", L"tin", 4, &rb) != RTNORM) return RTNORM;
  profile::read_result r = profile::readtriangles(narrow(rb.wstr()), tin, userbreak);
  if (r.status == profile::read_status::userbreak) return RTCAN;
  if (!r.ok()) {
    sds_printf(L"%ls", widen(profile::read_failure_message(r)).c_str());
    return RTERROR;
  }
  return std::nullopt;
}

}  // namespace ztxcut
