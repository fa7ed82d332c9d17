// Benchmark, not a test: the Delaunay insertion phase alone, and the
// handing out of the triangles in output order (as the raw file is written),
// on a point file of x y z lines (see tests/bench/makepoints.py). Usage:
//   terrain_insertion_bench POINTFILE [srf|srf2000] [runs]
// The points are ordered by x first (the completed list needs it). It prints
// each phase's median time and a checksum of the triangles' bytes in output
// order, so that two builds can be compared on the same input.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "triangulate.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// FNV-1a over the triangles' bytes, in the order handed out.
struct Checksum {
  std::uint64_t h = 1469598103934665603ull;
  std::size_t count = 0;
  void add(const terrain::triangle& t) {
    ++count;
    for (const terrain::point3& v : t.v) {
      for (double c : {v.x, v.y, v.z}) {
        unsigned char b[sizeof(double)];
        std::memcpy(b, &c, sizeof c);
        for (unsigned char x : b) h = (h ^ x) * 1099511628211ull;
      }
    }
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s POINTFILE [srf|srf2000] [runs]\n", argv[0]);
    return 2;
  }
  const bool other = argc > 2 && std::string(argv[2]) == "srf2000";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  std::FILE* f = std::fopen(argv[1], "r");
  if (!f) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  std::vector<terrain::point3> points;
  terrain::point3 p;
  while (std::fscanf(f, "%lf %lf %lf", &p.x, &p.y, &p.z) == 3) points.push_back(p);
  std::fclose(f);
  if (points.empty()) return 2;
  std::stable_sort(points.begin(), points.end(),
                   [](const terrain::point3& a, const terrain::point3& b) { return a.x < b.x; });
  terrain::point3 lo = points[0], hi = points[0];
  for (const terrain::point3& q : points) {
    lo.x = std::min(lo.x, q.x), lo.y = std::min(lo.y, q.y);
    hi.x = std::max(hi.x, q.x), hi.y = std::max(hi.y, q.y);
  }
  std::vector<double> t_insert, t_collect;
  std::uint64_t sum = 0;
  std::size_t count = 0;
  for (int r = 0; r < runs; ++r) {
    auto start = std::chrono::steady_clock::now();
    terrain::triangle_builder builder(terrain::super_triangle(lo, hi, 8000),
                                     other ? terrain::circle_rule::on_circle
                                           : terrain::circle_rule::strictinside,
                                     !other, lo, hi, points.size());
    for (const terrain::point3& q : points) builder.insert(q);
    t_insert.push_back(seconds(start));
    start = std::chrono::steady_clock::now();
    Checksum c;
    builder.each_triangle([&](const terrain::triangle& t) { c.add(t); });
    t_collect.push_back(seconds(start));
    sum = c.h;
    count = c.count;
  }
  std::printf("%zu points, %zu triangles: insertion %.3f s, collection %.3f s (median of %d); "
              "checksum %016" PRIx64 "\n",
              points.size(), count, median(t_insert), median(t_collect), runs, sum);
  return 0;
}
