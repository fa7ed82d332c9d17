// The work a command's settings imply, reckoned before it starts: a command
// whose settings ask for more than any survey needs (an elevation that is a
// northing makes millions of contour levels) is refused at once with the
// figure, instead of running for hours.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace terrain {

constexpr double kMostLevels = 100000;    // contour elevations
constexpr double kMostGridNodes = 1e8;    // mesh and volume grid corners

// Grid corners of a walk at `spacing` across a width and a height: the
// product of the two node counts (not finite when they are not).
inline double grid_nodes(double width, double height, double spacing) {
  return (std::floor(width / spacing) + 1) * (std::floor(height / spacing) + 1);
}

// A count for a message: a whole number with thousands separated by
// commas, or in exponent form when it is too large for that.
inline std::string count_name(double n) {
  char buf[64];
  if (!std::isfinite(n)) return "an unbounded number of";
  if (n >= 1e15) {
    std::snprintf(buf, sizeof buf, "%.3g", n);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.0f", std::floor(n));
  std::string digits = buf, out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace terrain
