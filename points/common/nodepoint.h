// Survey points as the point plug-ins hold them in memory, and the rules
// that order them and read their numbers. Pure: nothing here calls the host.
//
// A survey point lives in the drawing as an insert of the block ZTNODE:
// its insertion point (group 10) is easting, northing and elevation, the
// text (group 1) of its first attribute is the point number and that of
// its third attribute the description. The release-18 plug-ins hold text
// wide, the release-15 build 8-bit; both share this code through Char.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace points {

template <class Char>
struct nodepoint {
  int32_t number = 0;                   // attribute 1, group 1: its leading integer
  double x = 0;                         // group 10: easting
  double y = 0;                         //           northing
  double z = 0;                         //           elevation
  std::basic_string<Char> description;  // attribute 3, group 1
};

// The point number of an attribute text, as the C library's text-to-long
// conversion in base 10 reads it with a 32-bit long: leading white space,
// an optional sign, decimal digits up to the first other character; 0 when
// no digit follows. A number beyond the 32-bit range clamps to its end.
// `max_chars` limits the characters looked at (a copy into a buffer of
// max_chars + 1); 0 looks at the whole text.
template <class Char>
int32_t leading_int(std::basic_string_view<Char> text, size_t max_chars = 0);

// Orders the points by number, ascending; points of equal number keep their
// order. The result is that of a bubble sort which swaps neighbours only when
// the later number is strictly smaller, computed in O(n log n).
template <class Char>
void sortnodes(std::vector<nodepoint<Char>>& nodes);

}  // namespace points
