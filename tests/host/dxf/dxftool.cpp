// Test tool of the DXF checks against ezdxf.
//   dxftool sample OUT.dxf   writes the sample drawing and prints its dump
//   dxftool dump IN.dxf      reads a DXF and prints the drawing's dump
//   dxftool copy IN.dxf OUT.dxf  reads a DXF, saves it again and prints the
//                            dump of the drawing read
// The dump format is described in sampledrawing.h. Errors go to standard
// error with exit status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "sampledrawing.h"

int main(int argc, char** argv) {
  using namespace cadhost;
  const bool sample = argc == 3 && std::strcmp(argv[1], "sample") == 0;
  const bool dump = argc == 3 && std::strcmp(argv[1], "dump") == 0;
  const bool copy = argc == 4 && std::strcmp(argv[1], "copy") == 0;
  if (!sample && !dump && !copy) {
    std::fprintf(stderr,
                 "usage: dxftool sample OUT.dxf | dxftool dump IN.dxf | "
                 "dxftool copy IN.dxf OUT.dxf\n");
    return 2;
  }
  std::string error;
  drawing d;
  bool ok = sample ? (d = testing::sample_drawing(), dxf_write(argv[2], d, error))
                   : dxf_read(argv[2], d, error) && (!copy || dxf_write(argv[3], d, error));
  if (!ok) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::fputs(testing::dump(d).c_str(), stdout);
  return 0;
}
