// Edge file (zttin.asc) of the profile cutter.
#include <cstdio>

#include "fuzzinput.h"
#include "profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::writefile("zttin.asc", data, size);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  profile::edgestore edges;
  profile::readedgefile(f, edges);
  std::fclose(f);
  return 0;
}
