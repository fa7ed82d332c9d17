// Section definition lines, section cuts and the blocks of the section
// output file.
//
// Section output file (.exs), 8-bit text, one block per section line:
//   "%lf\n"      station             (only with crossings)
//   "%lf %lf\n"  left end            (only with crossings, elevation > 0.1)
//   "%lf %lf\n"  each crossing       (offset, elevation, orderstations order)
//   "%lf %lf\n"  right end           (elevation > 0.1)
//   "X\n"
#include "sections.h"

#include <cmath>
#include <string>

namespace sections {

line_read read_section_line(std::FILE* f, sectionline& s, long* line) {
  for (;;) {
    std::string text;
    int c = 0;
    while ((c = std::fgetc(f)) != EOF && c != '\n') text.push_back(static_cast<char>(c));
    if (c == EOF && text.empty()) return line_read::end;
    if (line) ++*line;
    if (text.find_first_not_of(" \t\r\v\f") == std::string::npos) {
      if (c == EOF) return line_read::end;
      continue;
    }
    int used = 0;
    // A last line without its line end is a line like any other.
    int n = std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf%n", &s.left_distance, &s.station,
                        &s.left_x, &s.left_y, &s.right_x, &s.right_y, &used);
    if (n != 6 || text.find_first_not_of(" \t\r\v\f", static_cast<size_t>(used)) !=
                      std::string::npos)
      return line_read::bad;
    for (double v : {s.left_distance, s.station, s.left_x, s.left_y, s.right_x, s.right_y})
      if (!std::isfinite(v) || std::fabs(v) > 1e9) return line_read::not_finite;
    return line_read::used;
  }
}

size_t cutsection(profile::profile_host& host, const double left[3], const double right[3],
                  double left_distance, const profile::edge_store& edges,
                  std::vector<profile::profilepoint>& points) {
  // A straight cut from L whose station starts at the left end's offset:
  // -d + distance(I, L) is distance(I, L) - d to the last bit.
  size_t before = points.size();
  profile::cutsegment({host, edges, points}, left, right, -left_distance);
  return points.size() - before;
}

std::string section_block(double station, const section_ends& ends,
                         const std::vector<profile::profilepoint>& crossings) {
  std::string text;
  if (!crossings.empty()) {
    char line[400];
    std::snprintf(line, sizeof line, "%lf\n", station);
    text += line;
    if (profile::end_line_wanted(ends.left)) text += profile::profile_line(ends.left_offset, *ends.left);
    for (size_t i : profile::orderstations(crossings))
      text += profile::profile_line(crossings[i].station, crossings[i].elevation);
  }
  if (profile::end_line_wanted(ends.right)) text += profile::profile_line(ends.right_offset, *ends.right);
  text += "X\n";
  return text;
}

}  // namespace sections
