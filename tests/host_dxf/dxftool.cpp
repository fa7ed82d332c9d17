// Test tool of the DXF checks against ezdxf.
//   dxftool sample OUT.dxf   writes the sample drawing and prints its dump
//   dxftool dump IN.dxf      reads a DXF and prints the drawing's dump
// The dump format is described in sampledrawing.h. Errors go to standard
// error with exit status 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "sampledrawing.h"

int main(int argc, char** argv) {
  using namespace cadhost;
  if (argc != 3 || (std::strcmp(argv[1], "sample") != 0 && std::strcmp(argv[1], "dump") != 0)) {
    std::fprintf(stderr, "usage: dxftool sample OUT.dxf | dxftool dump IN.dxf\n");
    return 2;
  }
  std::string error;
  drawing d;
  if (std::strcmp(argv[1], "sample") == 0) {
    d = testing::sample_drawing();
    if (!dxf_write(argv[2], d, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  } else if (!dxf_read(argv[2], d, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::fputs(testing::dump(d).c_str(), stdout);
  return 0;
}
