// Contours of a large TIN, timed:
//   terrain_contours_bench [points] [elevations] [plain]
// (defaults 100,000 points, about 200,000 triangles, and 100 elevations;
// "plain" searches the segments by scans instead of the plan index).
// Triangulates a rolling surface of random points at survey coordinates,
// writes the triangle file, loads it and draws every elevation raw and then
// smoothed into a sink that only counts.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "contour_drawing.h"
#include "contours.h"
#include "triangle_file.h"
#include "triangulate.h"

namespace {

using namespace terrain;

// Host that discards alerts, prints and progress, sends error lines to stderr and never reports a
// user break, so the timed runs are never cut short.
class QuietHost : public terrain_host {
 public:
  void alert(const std::string&) override {}
  void print(const std::string&) override {}
  void errorline(const std::string& text) override { std::fputs(text.c_str(), stderr); }
  bool userbreak() override { return false; }
  void progressstart() override {}
  void progresspercent(int) override {}
  void progressstop() override {}
  std::string format_real(double value) override { return std::to_string(value); }
};

// Sink that only counts: one polyline per header, and one vertex per entity list whose first value
// is the string "VERTEX"; every call reports made.
class CountingSink : public contour_sink {
 public:
  long polylines = 0;
  long vertices = 0;
  make_status make_polyline_header(const std::string&, const point3&, double) override {
    ++polylines;
    return make_status::made;
  }
  make_status make(const entity_list& list) override {
    if (std::get<std::string>(list[0].value) == "VERTEX") ++vertices;
    return make_status::made;
  }
  void eraselayer(const std::string&) override {}
  void zoomextents() override {}
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments are read with atoi; absent ones fall back to 100,000 points and 100 elevations.
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int elevations = argc > 2 ? std::atoi(argv[2]) : 100;
  const scan_method method =
      argc > 3 && std::string(argv[3]) == "plain" ? scan_method::plain : scan_method::indexed;
  // The site is a square of side 3000 whose corner sits at survey-sized coordinates.
  const double e0 = 500000, n0 = 4500000, side = 3000;

  // A fixed seed makes every run triangulate the same points.
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> c(0, side);
  std::vector<point3> pts;
  for (int i = 0; i < count; ++i) {
    // Plan coordinates and elevation are rounded to thousandths; at x = y = 0 the elevation is
    // exactly 100.
    const double x = std::round(c(rng) * 1000) / 1000, y = std::round(c(rng) * 1000) / 1000;
    const double z = 100 + 30 * std::sin(x / 400) * std::cos(y / 300) + 0.01 * (x + y) +
                     2 * std::sin(x / 37 + y / 53);
    pts.push_back({e0 + x, n0 + y, std::round(z * 1000) / 1000});
  }
  // The sort comes first because unique only drops neighbouring runs of points with the same plan
  // position, keeping the first of each.
  std::sort(pts.begin(), pts.end(), [](const point3& a, const point3& b) { return compare3d(a, b) < 0; });
  pts.erase(std::unique(pts.begin(), pts.end(), [](const point3& a, const point3& b) { return same_plan(a, b); }),
            pts.end());
  point3 lo{e0, n0, 0}, hi{e0 + side, n0 + side, 0};
  triangle_builder builder(super_triangle(lo, hi, 8000), circle_rule::strictinside, true, lo, hi,
                          pts.size());
  for (const point3& p : pts) builder.insert(p);
  const std::string path =
      (std::filesystem::temp_directory_path() / "contours_bench.tin").string();
  // The triangles go through a file, so the timed load below measures reading and hull building
  // but not triangulation.
  write_triangle_file(path, builder.triangles());

  QuietHost host;
  auto t0 = std::chrono::steady_clock::now();
  contour_tin tin;
  if (load_contour_tin(host, path, tin) != tin_load::loaded) return 1;
  std::printf("loaded %zu triangles, %zu hull edges, z %.3f .. %.3f in %.2f s\n",
              tin.triangles.size(), tin.hull.size(), tin.zmin, tin.zmax, seconds(t0));

  // With zmin 70, zmax 160 and 100 elevations the interval is 0.9, written "0.900000".
  const double interval = (tin.zmax - tin.zmin) / elevations;
  char dci[32];
  std::snprintf(dci, sizeof dci, "%.6f", interval);
  // "0" draws raw contours and "1" smoothed ones, as the printed labels show.
  for (const char* rounding : {"0", "1"}) {
    // Fresh settings and a fresh sink each pass keep the two runs and their counts separate.
    project_settings s;
    set_defaults(s);
    s.dci = dci;
    s.dcround = rounding;
    CountingSink sink;
    const standard_plan_services plan;
    t0 = std::chrono::steady_clock::now();
    // The lower and upper elevations go in as strings with six decimals.
    const int rc = host_code(draw_contours(host, sink, plan, srf_contours, tin,
                                {std::to_string(tin.zmin), std::to_string(tin.zmax), &s}, method));
    std::printf("%s: %d, %ld polylines, %ld vertices in %.2f s\n",
                rounding[0] == '0' ? "raw" : "smoothed", rc, sink.polylines, sink.vertices,
                seconds(t0));
  }
  // The temporary file is removed and 0 returned whatever the draw codes were.
  std::filesystem::remove(path);
  return 0;
}
