// The TIN file both commands of ztxcut start from.
#include <cstdio>
#include <string>

#include "commands.h"
#include "sds.h"

namespace ztxcut {

// Gives no value when the picked file reads as a TIN, RTNORM when the dialog gives no file, and
// RTERROR after a message.
std::optional<int> choosetin(profile::tinstore& tin) {
  resbuf rb;
  if (sds_getfiled(L"Select a TIN file", L"", L"tin", 4, &rb) != RTNORM) return RTNORM;
  std::FILE* f = std::fopen(narrow(rb.wstr()).c_str(), "r");
  if (!f) {
    sds_printf(L"\nCan't open point file. Command Terminates.");
    return RTERROR;
  }
  profile::readresult r = profile::readtriangles(f, tin);
  // The file is closed before r is checked, so a failed read closes it too.
  std::fclose(f);
  if (!r.ok) {
    sds_printf(L"%ls", widen(profile::badtextmessage("TIN file", r.badrecord)).c_str());
    return RTERROR;
  }
  return std::nullopt;
}

}  // namespace ztxcut
