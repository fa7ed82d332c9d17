// The point dump: the survey points of a user selection written back as a
// point file that the terrain model opens as a project (three free-format
// numbers a line). Shared by ZTQXptdump (wide text) and ZTptdumpa (8-bit
// text) through Char; both write the same bytes for the same selection.
#pragma once

#include <string>
#include <vector>

#include "nodepoint.h"
#include "node_select.h"

namespace points {

// What the dump reads of an insert: the number from the first 32 characters
// of attribute 1's text (a longer text is cut there before its leading
// integer is read), no description.
inline constexpr node_reading dump_reading{32, false};

// One line of the point dump file, "%0.4lf %0.4lf %0.4lf\n": easting,
// northing and elevation with four decimals, the sign of a value that rounds
// to zero kept (-0.00004 gives -0.0000).
std::string dump_line(double x, double y, double z);

// The whole point dump file: the points in ascending number, points of equal
// number in the order given (the selection's last member first, as
// collectnodes fills the array). Numbers below 1 are ordinary numbers here
// and so come first.
template <class Char>
std::string dump_text(std::vector<nodepoint<Char>> nodes);

// ptdump: the user selects ZTNODE inserts, names the file to create
// ("Name of file to create", extension dat) and the points are written to
// it, replacing an existing file. Answers RTNORM once the file is written;
// RTERROR after "There are no points in the drawing!" or "... in the
// selection!" (error line) and when the file cannot be created or written
// (its message on the error line); silently, RTCAN when the selection was
// cancelled and the host's answer when the file dialog gave no file. Nothing
// is printed on success.
template <class Char>
int dumppoints();

}  // namespace points
