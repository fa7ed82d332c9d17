// Benchmark, not a test: writing and reading a triangle file of the size a
// TIN of N points makes (2N triangles), with survey-like values (UTM
// coordinates, millimetres) and with full-digit random values.
// Usage: terrain_trianglefile_bench [points]
// Prints the best of three runs of each step and the read/write ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "planes.h"
#include "triangle_file.h"

namespace {

// Times the step three times on the steady clock and returns the shortest run in seconds; the
// 1e300 start lets the first run always win.
double best_of3(const std::function<void()>& step) {
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    const auto start = std::chrono::steady_clock::now();
    step();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::vector<terrain::triangle> triangles(long count, bool survey) {
  // A fixed seed gives the same triangles on every run, so timings compare across runs.
  std::mt19937 gen(3);
  std::uniform_int_distribution<long> mm(0, 2000000);
  std::uniform_real_distribution<double> any(0, 2000), near(-3, 3);
  std::vector<terrain::triangle> out(static_cast<std::size_t>(count));
  for (terrain::triangle& t : out) {
    if (survey) {
      // z spans 0 to 100000 mm, so elevations fall between 100 and 200 m.
      const long x = mm(gen), y = mm(gen), z = mm(gen) / 20;
      // Each vertex keeps three decimals: with x = 0 the three x values are 500000, 500000.997 and
      // 500001.994, while y alternates between two values.
      for (long k = 0; k < 3; ++k)
        t.v[k] = {500000 + double(x + 997 * k) / 1000, 4500000 + double(y + 1409 * (k % 2)) / 1000,
                  100 + double(z + 37 * k) / 1000};
    } else {
      const double x = any(gen), y = any(gen);
      // Full-precision doubles, each vertex within 3 of one random centre.
      for (terrain::point3& v : t.v) v = {x + near(gen), y + near(gen), near(gen) + 100};
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
  const auto dir = std::filesystem::temp_directory_path() / "terrain_trianglefile_bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench.tin").string();
  for (bool survey : {true, false}) {
    // Two triangles per point, as the header notes: the default 1000000 points gives 2000000
    // triangles.
    const std::vector<terrain::triangle> tin = triangles(2 * points, survey);
    const double write = best_of3([&] {
      if (!terrain::write_triangle_file(path, tin)) std::exit(1);
    });
    // Bytes divided by 1048576 gives MiB.
    const double size = double(std::filesystem::file_size(path)) / 1048576;
    std::vector<terrain::triangle> back;
    const double read = best_of3([&] {
      // Clearing first means every timed run starts from an empty vector.
      back.clear();
      // Any failed step ends the program with status 1 instead of printing a timing.
      if (terrain::read_triangle_file(path, back) != terrain::tin_read::read) std::exit(1);
    });
    const double load = best_of3([&] {
      if (terrain::load_plane_triangles(path, back) != terrain::load_status::loaded) std::exit(1);
    });
    std::printf("%ld triangles, %s, %.0f MiB: write %.3f s, read %.3f s (%.2fx), "
                "load for planes %.3f s (%.2fx)\n",
                2 * points, survey ? "survey values" : "random values", size, write, read,
                read / write, load, load / write);
  }
  // Removes the temporary folder and the file written into it.
  std::filesystem::remove_all(dir);
  return 0;
}
