// Edge file (zttin.asc) of the profile cutter.
#include "fuzzinput.h"
#include "profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::write_file("zttin.asc", data, size);
  profile::edge_store edges;
  profile::read_edge_file(path, edges);
  return 0;
}
