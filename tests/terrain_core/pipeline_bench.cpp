// Benchmark, not a test: the whole triangulate pipeline on a generated point
// file. Usage: terrain_pipeline_bench [points] [srf|srf2000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "hosttypes.h"
#include "tinpipeline.h"

namespace {

// Host that discards output, never requests a break and reports only alerts, on stderr, so console
// output doesn't affect the timing.
class QuietHost : public terrain::TerrainHost {
 public:
  void alert(const std::string& text) override { std::fprintf(stderr, "alert: %s", text.c_str()); }
  void print(const std::string&) override {}
  void errorline(const std::string&) override {}
  bool userbreak() override { return false; }
  void progressstart() override {}
  void progresspercent(int) override {}
  void progressstop() override {}
  std::string formatreal(double v) override { return std::to_string(v); }
};

}  // namespace

int main(int argc, char** argv) {
  // If the first argument isn't a number, atol returns 0 and an empty point file is written.
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  // Any second argument other than "srf2000" selects the srf variant.
  const bool other = argc > 2 && std::string(argv[2]) == "srf2000";
  const auto dir = std::filesystem::temp_directory_path() / "terrain_pipeline_bench";
  std::filesystem::create_directories(dir);
  {
    // Survey points at survey coordinates, millimetre values.
    std::mt19937 gen(1);
    // Each draw is divided below, e.g. 1000000/1000.0 gives x up to 501000 and 1000000/10000.0
    // gives z up to 200.
    std::uniform_int_distribution<long> d(0, 1000000);
    std::FILE* f = std::fopen((dir / "site.dat").c_str(), "w");
    // The fixed seed gives the same points on every run with the same count.
    for (long i = 0; i < n; ++i) {
      std::fprintf(f, "%.3f %.3f %.3f\n", 500000 + d(gen) / 1000.0, 4500000 + d(gen) / 1000.0,
                   100 + d(gen) / 10000.0);
    }
    std::fclose(f);
  }
  terrain::TriangulateSettings s;
  s.pointfile = (dir / "site.dat").string();
  s.tempfolder = dir.string();
  QuietHost host;
  // Only the pipeline call is timed; generating and deleting the file are not.
  const auto start = std::chrono::steady_clock::now();
  const int status =
      terrain::buildtinfiles(host, other ? terrain::srf2000variant : terrain::srfvariant, s);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld points, %s: status %d, %.2f s\n", n, other ? "SRFsrf2000" : "srf", status,
              seconds);
  std::filesystem::remove_all(dir);
  // Any status other than RTNORM makes the exit code 1.
  return status == RTNORM ? 0 : 1;
}
