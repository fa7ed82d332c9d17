// The firewall around every call the host makes into a point plug-in: no
// exception may cross into the host. An exception is reported on the host's
// error line and the call answers RTERROR.
#pragma once

#include <new>

#include "aced.h"

namespace points {

template <class Char, class F>
int firewall(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    if constexpr (sizeof(Char) == 1)
      acdbFail("\nOut of memory.");
    else
      acdbFail(L"\nOut of memory.");
  } catch (...) {
    if constexpr (sizeof(Char) == 1)
      acdbFail("\nUnexpected internal error.");
    else
      acdbFail(L"\nUnexpected internal error.");
  }
  return RTERROR;
}

}  // namespace points
