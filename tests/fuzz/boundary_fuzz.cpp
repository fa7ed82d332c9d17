// Boundary/void file: the segments, the check for repeated segments, and
// both plan tests of a few triangles against them.
#include <vector>

#include "boundary.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::write_file("site.bnd", data, size);
  std::vector<terrain::edge> segments;
  if (!terrain::read_boundary(path, segments)) return 0;
  terrain::check_repeated_segment_file(path);
  const terrain::triangle probes[] = {
      {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}},
      {{{-1e6, -1e6, 0}, {-1e6, 1e6, 0}, {1e6, 0, 0}}},
      {{{5, 5, 1}, {5, 5.001, 1}, {5.001, 5, 1}}}};
  for (const auto& t : probes) {
    terrain::crossesboundary(t, segments);
    terrain::insideboundary(t, segments.data(), segments.size());
  }
  return 0;
}
