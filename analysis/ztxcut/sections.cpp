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

lineread readsectionline(std::FILE* f, sectionline& s, long* line) {
  for (;;) {
    std::string text;
    int c = 0;
    while ((c = std::fgetc(f)) != EOF && c != '\n') text.push_back(static_cast<char>(c));
    if (c == EOF && text.empty()) return lineread::end;
    if (line) ++*line;
    if (text.find_first_not_of(" \t\r\v\f") == std::string::npos) {
      if (c == EOF) return lineread::end;
      continue;
    }
    int used = 0;
    int n = std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf%n", &s.leftdistance, &s.station,
                        &s.leftx, &s.lefty, &s.rightx, &s.righty, &used);
    if (c == EOF) return lineread::end;
    if (n != 6 || text.find_first_not_of(" \t\r\v\f", static_cast<size_t>(used)) !=
                      std::string::npos)
      return lineread::bad;
    for (double v : {s.leftdistance, s.station, s.leftx, s.lefty, s.rightx, s.righty})
      if (!std::isfinite(v) || std::fabs(v) > 1e9) return lineread::notfinite;
    return lineread::used;
  }
}

size_t cutsection(profile::profile_host& host, const double left[3], const double right[3],
                  double leftdistance, const profile::edge_store& edges,
                  std::vector<profile::profilepoint>& points) {
  // A straight cut from L whose station starts at the left end's offset:
  // -d + distance(I, L) is distance(I, L) - d to the last bit.
  size_t before = points.size();
  profile::cutsegment({host, edges, points}, left, right, -leftdistance);
  return points.size() - before;
}

std::string sectionblock(double station, const sectionends& ends,
                         const std::vector<profile::profilepoint>& crossings) {
  std::string text;
  if (!crossings.empty()) {
    char line[400];
    std::snprintf(line, sizeof line, "%lf\n", station);
    text += line;
    if (profile::end_line_wanted(ends.left)) text += profile::profile_line(ends.leftoffset, *ends.left);
    for (size_t i : profile::orderstations(crossings))
      text += profile::profile_line(crossings[i].station, crossings[i].elevation);
  }
  if (profile::end_line_wanted(ends.right)) text += profile::profile_line(ends.rightoffset, *ends.right);
  text += "X\n";
  return text;
}

}  // namespace sections
