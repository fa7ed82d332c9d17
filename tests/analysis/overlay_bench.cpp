// Time of the volume command's work on two large surfaces: the two triangle
// files read, overlaid and summed, at survey coordinates. Run by hand:
//   analysis_bench [triangles per surface, default 200000]
// The plain pair scan is timed on a small sample and its prisms compared.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "overlay.h"
#include "randomtin.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void write_tin(const std::string& path, const std::vector<terrain::triangle>& tin) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  for (const auto& t : tin)
    std::fprintf(f, "%lf %lf %lf %lf %lf %lf %lf %lf %lf\n", t.v[0].x, t.v[0].y, t.v[0].z, t.v[1].x,
                 t.v[1].y, t.v[1].z, t.v[2].x, t.v[2].y, t.v[2].z);
  std::fclose(f);
}

std::vector<terrain::triangle> readtin(const std::string& path) {
  profile::tin_store tin;
  profile::readtriangles(path, tin);
  return std::move(tin.triangles);
}

}  // namespace

int main(int argc, char** argv) {
  long want = argc > 1 ? std::atol(argv[1]) : 200000;
  int ne = static_cast<int>(std::sqrt(want / 2.0));
  int np = ne + 7;  // other cells: no edge of one surface lies along the other's
  const double x0 = 500000, y0 = 4500000, size = 3000;
  std::mt19937 rng(1);
  auto ground = [](double x, double y) { return 200 + 10 * std::sin(x / 300) * std::cos(y / 200); };
  auto design = [](double x, double y) { return 195 + 0.004 * x + 0.003 * y; };
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp ? tmp : "/tmp";
  std::string epath = folder + "/bench_existing.tin", ppath = folder + "/bench_proposed.tin";
  write_tin(epath, test_tin::random_tin(rng, rng, ne, size, x0, y0, ground));
  write_tin(ppath, test_tin::random_tin(rng, rng, np, size, x0, y0, design));

  auto start = std::chrono::steady_clock::now();
  auto proposed = readtin(ppath);
  auto existing = readtin(epath);
  double tread = seconds(start);
  start = std::chrono::steady_clock::now();
  std::vector<overlay::prism> prisms;
  overlay::overlay_tins(proposed, existing, prisms);
  double toverlay = seconds(start);
  start = std::chrono::steady_clock::now();
  overlay::totals t = overlay::sumprisms(prisms);
  double tsum = seconds(start);
  std::printf("existing %zu, proposed %zu triangles; %zu prisms (%.0f MB)\n", existing.size(),
              proposed.size(), prisms.size(), prisms.size() * sizeof(overlay::prism) / 1e6);
  std::printf("read %.2f s, overlay %.2f s, sum %.2f s\n", tread, toverlay, tsum);
  std::printf("Cut=%lf\tFill=%lf\n", -t.cut, t.fill);
  prisms = {};
  // The command's form: prisms summed as they are made.
  start = std::chrono::steady_clock::now();
  overlay::totals streamed = overlay::overlay_volumes(proposed, existing);
  std::printf("overlay summed as it goes %.2f s; same totals: %s\n", seconds(start),
              std::memcmp(&t, &streamed, sizeof t) == 0 ? "yes" : "NO");

  // The plain scan on the first 200 proposed triangles, against the grid.
  std::vector<terrain::triangle> sample(proposed.begin(),
                                        proposed.begin() + std::min<size_t>(200, proposed.size()));
  std::vector<overlay::prism> plain, fast;
  start = std::chrono::steady_clock::now();
  overlay::overlay_plain(sample, existing, plain);
  double tplain = seconds(start);
  overlay::overlay_tins(sample, existing, fast);
  bool same = plain.size() == fast.size() &&
              std::memcmp(plain.data(), fast.data(), plain.size() * sizeof(overlay::prism)) == 0;
  std::printf("plain scan of %zu proposed triangles: %.2f s (the whole: about %.0f s); "
              "same prisms: %s\n",
              sample.size(), tplain, tplain * double(proposed.size()) / double(sample.size()),
              same ? "yes" : "NO");
  std::remove(epath.c_str());
  std::remove(ppath.c_str());
  return same ? 0 : 1;
}
