// Cross sections of a TIN along a project's section lines: the section
// definition file (.exd) read, each line cut with the TIN's edges, and the
// section output file (.exs) written block by block.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "profile.h"

namespace sections {

// One line of the section definition file, in file order of its fields.
struct sectionline {
  double left_distance;  // plan distance from the left end to the centre (offset 0)
  double station;       // along the alignment; copied to the output
  double left_x, left_y;
  double right_x, right_y;
};

enum class line_read {
  used,     // six numbers read from one line (the last one may lack its line end)
  end,      // the end of the file
  bad,      // the line does not have the form "n,n,n,n,n,n"
  not_finite,  // six numbers, one of them nan, inf or beyond any survey (|n| > 1e9)
};

// Reads the next section line that is not blank, as "%lf,%lf,%lf,%lf,%lf,%lf"
// reads it: each of the first five numbers followed directly by a comma,
// white space allowed before any number; only white space may follow the
// sixth. A record is one line: it never takes numbers from the next; a last
// line without its line end is read as any other.
// `line` (optional) counts the lines read, blank ones included.
line_read read_section_line(std::FILE* f, sectionline& s, long* line = nullptr);

// The ends of one section: offsets, and the surface elevation at each end
// when a triangle holds it.
struct section_ends {
  double left_offset = 0;   // the negative of the left distance
  double right_offset = 0;  // plan length minus the left distance
  std::optional<double> left, right;
};

// Appends one point (offset, elevation) per crossing of the plan line L-R
// with the edges, in edge store order; the offset is distance(I, L) minus
// the left distance. A crossing exactly at an end counts. Answers the number
// of crossings appended.
size_t cutsection(profile::profile_host& host, const double left[3], const double right[3],
                  double left_distance, const profile::edge_store& edges,
                  std::vector<profile::profilepoint>& points);

// One block of the section output file: with crossings, the station line,
// the left end line (when its elevation is above 0.1) and the crossings in
// station order; then, crossings or not, the right end line under the same
// rule and "X".
std::string section_block(double station, const section_ends& ends,
                         const std::vector<profile::profilepoint>& crossings);

}  // namespace sections
