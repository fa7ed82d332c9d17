// ZTQXptx: the drawing's survey points (ZTNODE inserts) written as point
// files, LandXML and the node listing, and the LISP queries of the suite's
// menus. Each writer answers RTNORM after writing its file and RTERROR (or
// RTCAN when the user cancelled) when it wrote nothing.
#pragma once

#include <string>

namespace ztqxptx {

// Point exports (exports.cpp).
int writepnezd();
int writepenzd();
int writexyz();
int writelandxml();

// The web address written as the LandXML Application's manufacturerURL: the
// environment variable ZTQX_MANUFACTURER_URL (UTF-8) when it is set, else
// the suite maker's address.
std::wstring manufacturer_url();

// Node listing in the drawing's folder (listing.cpp).
int writenodelist();
int writenodelist2();

// LISP queries (queries.cpp); each sets its own LISP result.
int getnum();
int getcrd();
int getreg();

}  // namespace ztqxptx
