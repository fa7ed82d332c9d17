// The node listing (nodelist.txt): a fixed-column report of survey points.
// Pure text forms; listing.cpp writes them into the drawing's folder.
#pragma once

#include <span>
#include <string>

#include "nodepoint.h"

namespace ztqxptx {

// Which plan coordinate comes first in the listing.
enum class list_form {
  north_first,  // listnode: number, northing, easting, elevation, description
  east_first,   // listnode2: number, easting, northing, elevation, description
};

// One row of a pad ladder: a value strictly below `below` gets `blanks`.
struct pad_row {
  double below;
  int blanks;
};

// The ladders, largest threshold first. With "%d" and "%lf" they end a point
// number from 0 to 999999999 in column 10, the plan coordinates below 1e15
// in columns 33 and 56 and an elevation below 1e8 in column 72.
extern const std::span<const pad_row> number_ladder;
extern const std::span<const pad_row> plan_ladder;
extern const std::span<const pad_row> elevation_ladder;

// The blanks that right-align a value in its column: one blank, replaced by
// the pad of every row, from the largest threshold down, that the value lies
// strictly below. A value at or above the largest threshold gets one blank,
// a negative value the longest pad. Point numbers are 32-bit integers and
// convert to doubles exactly, so one comparison serves all three ladders.
std::string columnpad(double value, std::span<const pad_row> ladder);

// The header line and the rule line, each ending in "\n".
std::string node_list_head(list_form form);

// One record: a line end first, then the pads and values, four blanks and
// the description (UTF-8). The file therefore has an empty line after the
// rule line and no line end after its last record.
std::string node_list_record(list_form form, const points::nodepoint<wchar_t>& p);

}  // namespace ztqxptx
