// Benchmark, not a test: the whole triangulate pipeline on a generated point
// file. Usage: terrain_pipeline_bench [points] [srf|srf2000] [faults+boundary]
// The third argument adds 20 fault lines between points of the file and a
// boundary of a 64-sided outer loop with a 16-sided void. It also gives the
// longest stretch of the run in which the break was not polled, which is how
// late a Ctrl-C could be taken there.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "status.h"
#include "tin_pipeline.h"

namespace {

class QuietHost : public terrain::terrain_host {
 public:
  using clock = std::chrono::steady_clock;
  void alert(const std::string& text) override { std::fprintf(stderr, "alert: %s", text.c_str()); }
  void print(const std::string& text) override { printed_ += text; }
  void errorline(const std::string&) override {}
  // Never a break; the longest stretch between two polls is kept, with what
  // the command had printed when it began: how late a break would be taken.
  bool userbreak() override {
    const clock::time_point now = clock::now();
    const double gap = std::chrono::duration<double>(now - last_).count();
    if (gap > longest_) {
      longest_ = gap;
      longest_after_ = printed_;
    }
    last_ = now;
    return false;
  }
  void progressstart() override {}
  void progresspercent(int) override {}
  void progressstop() override {}
  std::string format_real(double v) override { return std::to_string(v); }

  void start() { last_ = clock::now(); }
  // The stretch from the last poll to the end counts as well.
  void end() { userbreak(); }
  double longest() const { return longest_; }
  std::string longest_after() const {
    const std::size_t line = longest_after_.find_last_of('\n', longest_after_.size() - 2);
    return longest_after_.substr(line == std::string::npos ? 0 : line + 1);
  }

 private:
  std::string printed_ = "(the start)";
  clock::time_point last_;
  double longest_ = 0;
  std::string longest_after_;
};

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  const bool other = argc > 2 && std::string(argv[2]) == "srf2000";
  const auto dir = std::filesystem::temp_directory_path() / "terrain_pipeline_bench";
  std::filesystem::create_directories(dir);
  const bool extras = argc > 3;
  {
    // Survey points at survey coordinates, millimetre values, on a square of 1 km.
    std::mt19937 gen(1);
    std::uniform_int_distribution<long> d(0, 1000000);
    std::FILE* f = std::fopen((dir / "site.dat").c_str(), "w");
    std::FILE* faults = std::fopen((dir / "site.flt").c_str(), "w");
    for (long i = 0; i < n; ++i) {
      const double x = 500000 + d(gen) / 1000.0, y = 4500000 + d(gen) / 1000.0;
      std::fprintf(f, "%.3f %.3f %.3f\n", x, y, 100 + d(gen) / 10000.0);
    }
    // Twenty slanting faults of about 800 m side by side, their ends surveyed.
    for (int k = 0; k < 20; ++k) {
      const double x0 = 500050.0 + 45 * k, y0 = 4500100.0, x1 = x0 + 30.5, y1 = 4500900.0;
      std::fprintf(f, "%.3f %.3f 100\n%.3f %.3f 101\n", x0, y0, x1, y1);
      std::fprintf(faults, "%.3f %.3f 0 %.3f %.3f 0\n", x0, y0, x1, y1);
    }
    std::fclose(f);
    std::fclose(faults);
    std::FILE* b = std::fopen((dir / "site.bnd").c_str(), "w");
    auto ring = [&](int sides, double radius) {
      for (int k = 0; k < sides; ++k) {
        const double a0 = 2 * M_PI * k / sides, a1 = 2 * M_PI * (k + 1) / sides;
        std::fprintf(b, "%f %f 0 %f %f 0\n", 500500 + radius * std::cos(a0),
                     4500500 + radius * std::sin(a0), 500500 + radius * std::cos(a1),
                     4500500 + radius * std::sin(a1));
      }
    };
    ring(64, 450);
    ring(16, 100);
    std::fclose(b);
  }
  terrain::triangulate_settings s;
  s.point_file = (dir / "site.dat").string();
  s.temp_folder = dir.string();
  s.use_faults = s.use_boundary = extras;
  s.faultfile = (dir / "site.flt").string();
  s.boundary_file = (dir / "site.bnd").string();
  QuietHost host;
  const auto start = std::chrono::steady_clock::now();
  host.start();
  const int status = terrain::host_code(
      terrain::build_tin_files(host, other ? terrain::srf2000_variant : terrain::srf_variant, s));
  host.end();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld points%s, %s: status %d, %.2f s\n", n, extras ? " with faults and boundary" : "",
              other ? "SRFsrf2000" : "srf", status, seconds);
  std::printf("longest stretch without a break poll: %.0f ms, after \"%s\"\n",
              host.longest() * 1000, host.longest_after().c_str());
  std::filesystem::remove_all(dir);
  return status == terrain::host_code(terrain::status::normal) ? 0 : 1;
}
