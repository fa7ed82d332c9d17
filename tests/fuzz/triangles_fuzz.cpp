// Triangle file: the terrain model's reader, and the profile technique's
// reader with the edge list it builds from the triangles.
#include <cstdio>
#include <vector>

#include "fuzzinput.h"
#include "profile.h"
#include "triangle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::writefile("site.tin", data, size);
  std::vector<terrain::triangle> triangles;
  terrain::readtrianglefile(path, triangles);

  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  profile::profilehost host;
  host.print = [](const std::string&) {};
  profile::tinstore tin;
  profile::readtriangles(f, tin);
  profile::edgestore fromtin;
  profile::buildedges(host, tin, fromtin);
  profile::edgestore fromfile;
  profile::buildedges(host, f, fromfile);
  std::fclose(f);
  return 0;
}
