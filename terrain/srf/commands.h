// The handlers of srf's function table. Each answers a host status code; the
// dispatcher never passes it on.
#pragma once

#include "hosttypes.h"

namespace srf {

int makecontours();                    // c:contours
int generategrid();                    // c:rmesh
int buildtin();                        // c:triangulate
int openproject(int flag, const resbuf* args);  // c:srfopen (flag 0), srfopen (flag 1)
int setsetting(const resbuf* args);    // srfset
int listsettings();                    // srfvar: sets the LISP result itself
int drawtin();                         // c:showtin
int computevolumes();                  // c:volumes
int cutprofile();                      // ztexsec

}  // namespace srf
