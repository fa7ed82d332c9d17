// Fault file: every fault forced into a small TIN, in three and two
// dimensions.
#include <string>

#include "fakehost.h"
#include "faults.h"
#include "fuzzinput.h"

namespace {

// A 6 x 6 grid of unit squares, two clockwise triangles each, z = x + y.
std::string grid_tin() {
  std::string text;
  char line[256];
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) {
      std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d\n%d %d %d %d %d %d %d %d %d\n",
                    x, y, x + y, x, y + 1, x + y + 1, x + 1, y + 1, x + y + 2,
                    x, y, x + y, x + 1, y + 1, x + y + 2, x + 1, y, x + y + 1);
      text += line;
    }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static const std::string tin = grid_tin();
  std::string faults = fuzz::write_file("site.flt", data, size);
  terrain::test::RecordingHost host;
  for (int dimension : {3, 2}) {
    std::string raw = fuzz::write_file("site.ttin", reinterpret_cast<const uint8_t*>(tin.data()), tin.size());
    terrain::applyfaults(host, terrain::srf_variant, {raw, faults, dimension, false, ""});
  }
  return 0;
}
