// DXF drawing: read, and what was read written out again.
#include <string>

#include "drawing.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string path = fuzz::write_file("in.dxf", data, size);
  cadhost::drawing d;
  std::string error;
  if (cadhost::dxf_read(path, d, error)) cadhost::dxf_write(fuzz::folder() + "/out.dxf", d, error);
  return 0;
}
