// Point file: the elevation range the triangulate dialog presets, and the
// sort into the sorted point file, in both builds' forms.
#include "fakehost.h"
#include "fuzzinput.h"
#include "point_sort.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string path = fuzz::write_file("site.dat", data, size);
  terrain::test::RecordingHost host;
  std::string mine, maxe;
  terrain::point_records read;
  terrain::elevationrange(host, path, mine, maxe, &read);
  terrain::terrain_variant chunked = terrain::srf2000_variant;
  chunked.sort_chunk = 7;  // several chunks and merges even for small inputs
  for (const auto& v : {terrain::srf_variant, terrain::srf2000_variant, chunked}) {
    terrain::sort_settings all{path, false, "", "", fuzz::folder()};
    terrain::sortpoints(host, v, all);
    terrain::sort_settings range{path, true, mine, maxe, fuzz::folder()};
    terrain::sortpoints(host, v, range);
    // In memory, once with the records the presets read.
    terrain::sorted_points sorted;
    terrain::sort_points_in_memory(host, v, range, sorted, &read);
    terrain::sort_points_in_memory(host, v, all, sorted);
  }
  return 0;
}
