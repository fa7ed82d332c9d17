// Times the profile technique on a TIN of about 200,000 triangles (a jittered
// lattice, written to a triangle file) along a 5 km alignment of lines and
// arcs, with the fake host's real segment intersections. Run by hand:
//   profile_bench [triangle file folder]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "fakehost.h"
#include "profile.h"

namespace {

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? std::string(argv[1]) + "/" : fake::temp_folder();
  std::string path = folder + "bench.tin";
  // 317 x 317 lattice points, 10 m apart, jittered, at survey coordinates:
  // 2 x 316 x 316 = 199,712 triangles over 3.16 km square.
  const int n = 317;
  const double x0 = 500000, y0 = 4500000, step = 10;
  unsigned seed = 1;
  auto rnd = [&]() {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  std::vector<double> px(n * n), py(n * n), pz(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      px[i * n + j] = x0 + i * step + (rnd() - 0.5) * 4;
      py[i * n + j] = y0 + j * step + (rnd() - 0.5) * 4;
      pz[i * n + j] = 100 + 10 * std::sin(i * 0.05) + 5 * std::cos(j * 0.07) + rnd();
    }
  std::FILE* out = std::fopen(path.c_str(), "w");
  auto vtx = [&](int i, int j) {
    int k = i * n + j;
    std::fprintf(out, "%lf %lf %lf ", px[k], py[k], pz[k]);
  };
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      vtx(i, j), vtx(i, j + 1), vtx(i + 1, j), std::fputc('\n', out);
      vtx(i + 1, j), vtx(i, j + 1), vtx(i + 1, j + 1), std::fputc('\n', out);
    }
  std::fclose(out);

  fake::host host;
  auto t = std::chrono::steady_clock::now();
  profile::tin_store tin;
  profile::edge_store edges;
  profile::readtriangles(path, tin);
  double tread = seconds(t);
  t = std::chrono::steady_clock::now();
  profile::buildedges(host.services(), tin, edges);
  double tedges = seconds(t);

  // A zig-zag of straight runs and arcs of bulge 0.3, 1 and -2, about 5 km.
  std::vector<fake::poly_vertex> v;
  double x = x0 + 50, y = y0 + 50;
  const double bulges[] = {0, 0.3, 0, 1, 0, -2, 0};
  for (int k = 0; k < 28; ++k) {
    v.push_back({x, y, bulges[k % 7]});
    x += 100;
    y += (k % 2 ? -1 : 1) * 90;
  }
  v.push_back({x, y, 0});
  const int64_t ent[2] = {host.addlwpolyline(v), 1};
  std::vector<profile::profilepoint> points;
  host.inters_calls.reserve(1 << 20);
  t = std::chrono::steady_clock::now();
  profile::walk_result w = profile::walkalignment({host.services(), edges, points}, ent, 0);
  double twalk = seconds(t);
  t = std::chrono::steady_clock::now();
  std::vector<size_t> order = profile::orderstations(points);
  auto ends = profile::tinelevation(tin, w.start_x, w.start_y);
  double torder = seconds(t);
  std::printf("triangles %zu, edges %zu, alignment %.1f m, crossings %zu, host intersections %zu\n",
              tin.triangles.size(), edges.size(), w.final_station, points.size(),
              host.inters_calls.size());
  std::printf("readtriangles %.2f s, buildedges %.2f s, walk %.2f s, order+elevation %.3f s\n",
              tread, tedges, twalk, torder);
  // The same walk over every edge, as the plain scan does it, on the first
  // three spans of the alignment.
  std::vector<fake::poly_vertex> shortv(v.begin(), v.begin() + 4);
  const int64_t shortent[2] = {host.addlwpolyline(shortv), 1};
  std::vector<profile::profilepoint> a, b;
  host.record_inters = false;
  t = std::chrono::steady_clock::now();
  double short_length = profile::walkalignment({host.services(), edges, a}, shortent, 0).final_station;
  double tgrid = seconds(t);
  edges.set_plain_scan(true);
  t = std::chrono::steady_clock::now();
  profile::walkalignment({host.services(), edges, b}, shortent, 0);
  double tplain = seconds(t);
  bool same = a.size() == b.size();
  for (size_t i = 0; same && i < a.size(); ++i)
    same = a[i].station == b[i].station && a[i].elevation == b[i].elevation;
  std::printf("first %.0f m: grid %.3f s, plain scan %.1f s, %zu crossings, %s\n", short_length,
              tgrid, tplain, a.size(), same ? "same crossings" : "CROSSINGS DIFFER");
  std::printf("start elevation %s, lines %zu\n", ends ? "found" : "none", order.size());
  return 0;
}
