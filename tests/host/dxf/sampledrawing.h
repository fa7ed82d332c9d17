// Drawings and text dumps shared by the DXF tests and the dxftool program.
#pragma once

#include <string>

#include "drawing.h"

namespace cadhost::testing {

// A drawing with every kind of entity the host writes and reads: layers of
// several colours and states, LINE, LWPOLYLINE with bulges and widths, 2D
// and 3D POLYLINE, INSERT with ATTRIBs and its block with ATTDEFs, TEXT,
// MTEXT, LEADER with its annotation, 3DFACE, CIRCLE, ARC and POINT, at
// survey coordinates and with reals that need every digit.
drawing sample_drawing();

// The drawing as text, one line a record, fields separated by tabs:
//   header  NAME  KIND  VALUE
//   layer   NAME  COLOR  LINETYPE  FLAGS
//   block   NAME  FLAGS  X,Y,Z
//   entity  SPACE  TYPE  HANDLE  OWNER
//   group   CODE  KIND  VALUE
// SPACE is *Model_Space or the block's name; HANDLE and OWNER are upper-case
// hex (OWNER 0 for none). KIND is real, int, point, str or name; reals are
// the shortest text that reads back as the same double, points are x,y,z,
// strings are UTF-8 with \\, \t, \n and \r escaped. A header variable's
// VALUE is the text the file holds: KIND real, int or str for one group, point
// (x,y or x,y,z) for groups 10, 20 and 30, and for any other shape "groups"
// followed by a CODE=TEXT field per group. Header lines come first, in the
// drawing's order; block lines with their entities come before the
// model-space entities; the group lines of an entity follow its entity
// line. Deleted entities are left out.
std::string dump(const drawing& d);

}  // namespace cadhost::testing
