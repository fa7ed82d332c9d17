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
  double leftdistance;  // plan distance from the left end to the centre (offset 0)
  double station;       // along the alignment; copied to the output
  double leftx, lefty;
  double rightx, righty;
};

enum class lineread {
  used,  // six numbers read, and the read ended before the end of the file
  end,   // the read met the end of the file: its numbers are not used
  bad,   // the text does not have the form "n,n,n,n,n,n"
};

// Reads one section line with "%lf,%lf,%lf,%lf,%lf,%lf": each of the first
// five numbers followed directly by a comma, white space allowed before any
// number, the line end passed over by the next read.
lineread readsectionline(std::FILE* f, sectionline& s);

// The ends of one section: offsets, and the surface elevation at each end
// when a triangle holds it.
struct sectionends {
  double leftoffset = 0;   // the negative of the left distance
  double rightoffset = 0;  // plan length minus the left distance
  std::optional<double> left, right;
};

// Appends one point (offset, elevation) per crossing of the plan line L-R
// with the edges, in edge store order; the offset is distance(I, L) minus
// the left distance. A crossing exactly at an end counts. Answers the number
// of crossings appended.
size_t cutsection(const profile::profilehost& host, const double left[3], const double right[3],
                  double leftdistance, const profile::edgestore& edges,
                  std::vector<profile::profilepoint>& points);

// One block of the section output file: with crossings, the station line,
// the left end line (when its elevation is above 0.1) and the crossings in
// station order; then, crossings or not, the right end line under the same
// rule and "X".
std::string sectionblock(double station, const sectionends& ends,
                         const std::vector<profile::profilepoint>& crossings);

}  // namespace sections
