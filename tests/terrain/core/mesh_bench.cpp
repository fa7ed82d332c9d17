// Timing of the grid mesh and the grid volumes over TINs of about 200,000
// triangles on a 500 x 500 site (100,000 random points each), mesh spacing 1
// and cell size 1. Prints the figures; run by hand:
//   terrain_mesh_bench [points]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "grid_volumes.h"
#include "mesh.h"
#include "meshsupport.h"

namespace {

using terrain::test::RecordingHost;

// Counts what it is given and keeps nothing.
class CountingSink : public terrain::entity_sink {
 public:
  // Every make is counted and answered made, so the mesh never takes a failure path and the timing
  // leaves out the cost of keeping the lists.
  std::size_t made = 0;
  terrain::make_status make(const terrain::entity_list&) override {
    ++made;
    return terrain::make_status::made;
  }
  void eraselayer(const std::string&) override {}
  void zoomextents() override {}
};

// Elapsed seconds on the steady clock since the given start, taken once for each phase.
double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number gives atoi's 0 points; without one, 100,000 points are used.
  const int points = argc > 1 ? std::atoi(argv[1]) : 100000;
  terrain::test::TempFolder folder("mesh_bench");
  auto t0 = std::chrono::steady_clock::now();
  const auto rolling = [](double x, double y, std::mt19937&) {
    return 100 + 0.02 * x + 0.01 * y + 3 * std::sin(x / 40) * std::cos(y / 55);
  };
  const auto tilted = [](double x, double y, std::mt19937&) { return 101 + 0.015 * x - 0.01 * y; };
  // Seeds 1 and 2 give different point sets, so the two TINs differ in plan as well as in surface.
  terrain::write_triangle_file(folder.file("existing.tin"), terrain::test::random_tin(1, points, 500, rolling));
  terrain::write_triangle_file(folder.file("proposed.tin"), terrain::test::random_tin(2, points, 500, tilted));
  std::printf("TINs of %d points made in %.2f s\n", points, seconds(t0));

  RecordingHost host;
  terrain::mesh_tin tin;
  t0 = std::chrono::steady_clock::now();
  // The .tin beside the named .txt file is read, as the preparation tests show; with no
  // triangulation step passed, any status but ok ends the bench with 1.
  if (terrain::load_mesh_tin(host, folder.file("existing.txt"), nullptr, tin) != terrain::status::ok) return 1;
  std::printf("mesh: %zu triangles read in %.2f s\n", tin.triangles.size(), seconds(t0));
  terrain::mesh_settings s;
  s.spacing = 1;
  s.skirts = true;
  s.layer = "ZT_Mesh";
  CountingSink sink;
  t0 = std::chrono::steady_clock::now();
  const int rc = terrain::host_code(terrain::draw_grid_mesh(host, sink, tin, s));
  std::printf("mesh: spacing 1, %zu entities in %.2f s (result %d)\n", sink.made, seconds(t0), rc);

  terrain::volume_settings v;
  v.existing = folder.file("existing.txt");
  v.proposed = folder.file("proposed.txt");
  v.cell_size = 1;
  // The mesh run's messages are dropped, so the line printed below shows only what the volume
  // computation printed.
  host.printed.clear();
  t0 = std::chrono::steady_clock::now();
  const int vrc = terrain::host_code(terrain::compute_grid_volumes(host, v));
  std::printf("volumes: cell size 1 in %.2f s (result %d)%s", seconds(t0), vrc, host.printed.c_str());
  return 0;
}
