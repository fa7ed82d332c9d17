// Triangle file: the terrain model's strict reader, and the profile
// technique's store with the edge list it builds from the triangles.
#include <vector>

#include "fakehost.h"
#include "fuzzinput.h"
#include "profile.h"
#include "triangle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::write_file("site.tin", data, size);
  std::vector<terrain::triangle> triangles;
  terrain::read_triangle_file(path, triangles);

  fake::host host;
  profile::tin_store tin;
  profile::readtriangles(path, tin);
  profile::edge_store fromtin;
  profile::buildedges(host, tin, fromtin);
  return 0;
}
