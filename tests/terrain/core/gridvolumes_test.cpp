// Grid volumes: the report of known cut and fill between planes, the cells
// left out, the factor and the feet rule, the last qualifying triangle, the
// messages, the index against the plain scan and survey coordinates.
#include "grid_volumes.h"
#include "work_limits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "status.h"
#include "meshsupport.h"

namespace terrain::test {
namespace {

using Plane = std::function<double(double, double)>;

// The rectangle x0..x1 by y0..y1 as two clockwise triangles on the plane.
std::vector<triangle> rectangle(double x0, double y0, double x1, double y1, const Plane& z) {
  auto p = [&](double x, double y) { return point3{x, y, z(x, y)}; };
  return {{{p(x0, y0), p(x0, y1), p(x1, y1)}}, {{p(x0, y0), p(x1, y1), p(x1, y0)}}};
}

Plane level(double z) {
  return [z](double, double) { return z; };
}

struct VolumeRun {
  RecordingHost host;
  volume_totals totals;
  status rc = status::ok;
};

// Writes the two surfaces as "existing.tin" and "proposed.tin" and runs the
// volumes on their point file names.
void run_volumes(VolumeRun& run, const TempFolder& folder, const std::vector<triangle>& existing,
                const std::vector<triangle>& proposed, double cell_size, double factor = 1,
                bool feet = false, bool plain_scan = false) {
  write_triangle_file(folder.file("existing.tin"), existing);
  write_triangle_file(folder.file("proposed.tin"), proposed);
  volume_settings s;
  s.existing = folder.file("existing.txt");
  s.proposed = folder.file("proposed.txt");
  s.cell_size = cell_size;
  s.fill_factor = factor;
  s.feet = feet;
  s.plain_scan = plain_scan;
  run.rc = compute_grid_volumes(run.host, s, &run.totals);
}

TEST(GridVolumes, ReportsKnownCutAndFillBetweenPlanes) {
  const std::vector<triangle> base = rectangle(0, 0, 10, 10, level(10));
  // Rises by 0.2 a unit of x through the existing level at x = 5: the five
  // cells of each row left of 5 lie below (cut 25), the five right of it
  // above (fill 25 before the factor).
  const std::vector<triangle> ramp =
      rectangle(0, 0, 10, 10, [](double x, double) { return 10 + 0.2 * (x - 5); });
  struct Case {
    const char* what;
    std::vector<triangle> proposed;
    double cell_size, factor;
    bool feet;
    const char* report;
  } cases[] = {
      {"identical surfaces", base, 1, 1, false,
       "Cut=0.000000\tFill=0.000000\tNet=Fill 0.000000 Cubic Meters\n"},
      {"one unit above", rectangle(0, 0, 10, 10, level(11)), 1, 1, false,
       "Cut=0.000000\tFill=100.000000\tNet=Fill 100.000000 Cubic Meters\n"},
      {"one unit above, feet", rectangle(0, 0, 10, 10, level(11)), 1, 1, true,
       "Cut=0.000000\tFill=3.703704\tNet=Fill 3.703704 Cubic Yards\n"},
      {"one unit below", rectangle(0, 0, 10, 10, level(9)), 2, 1, false,
       "Cut=100.000000\tFill=0.000000\tNet=Cut 100.000000 Cubic Meters\n"},
      {"ramp, fill doubled", ramp, 1, 2, false,
       "Cut=25.000000\tFill=50.000000\tNet=Fill 25.000000 Cubic Meters\n"},
      {"ramp, no fill factor", ramp, 1, 0, false,
       "Cut=25.000000\tFill=0.000000\tNet=Cut 25.000000 Cubic Meters\n"},
      {"a row of cells off the proposed surface", rectangle(0, 0, 10, 9, level(11)), 1, 1, false,
       "Cut=0.000000\tFill=90.000000\tNet=Fill 90.000000 Cubic Meters\n"},
      {"cells of 0.05 do not drift", rectangle(0, 0, 10, 10, level(11)), 0.05, 1, false,
       "Cut=0.000000\tFill=100.000000\tNet=Fill 100.000000 Cubic Meters\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("volumes_planes");
    VolumeRun run;
    run_volumes(run, folder, base, c.proposed, c.cell_size, c.factor, c.feet);
    EXPECT_EQ(run.rc, status::normal);
    EXPECT_EQ(run.host.printed, std::string("\nCalculating Volume...Done\n") + c.report);
    EXPECT_TRUE(run.host.alerts.empty());
  }
}

TEST(GridVolumes, CellsOfManySmallStepsSumWithoutLoss) {
  TempFolder folder("volumes_drift");
  VolumeRun run;
  run_volumes(run, folder, rectangle(0, 0, 10, 10, level(10)), rectangle(0, 0, 10, 10, level(11)),
             0.05);
  EXPECT_NEAR(run.totals.fill, 100, 1e-9);  // 99.0025 when the walk adds s again and again
}

TEST(GridVolumes, SharedEdgeTakesTheLastTriangle) {
  // step.tin: level 1 above the diagonal, level 2 below it, the lower one
  // last in the file; corners on the diagonal are at 2.
  TempFolder folder("volumes_shared");
  VolumeRun run;
  run_volumes(run, folder, fixture_tin("step.tin"), rectangle(0, 0, 10, 10, level(2)), 5);
  EXPECT_EQ(run.rc, status::normal);
  EXPECT_DOUBLE_EQ(run.totals.fill, 25 * 0.25 + 25 * 0.75 + 25 * 0.25);
  EXPECT_EQ(run.totals.cut, 0);
}

TEST(GridVolumes, SurfaceFilesAreFoundByTheirTriangleFile) {
  TempFolder folder("volumes_paths");
  write_triangle_file(folder.file("ground.tin"), rectangle(0, 0, 4, 4, level(1)));
  write_triangle_file(folder.file("design"), rectangle(0, 0, 4, 4, level(3)));
  write_triangle_file(folder.file("design.tin"), rectangle(0, 0, 4, 4, level(2)));
  volume_settings s;
  s.existing = folder.file("ground.tin");  // the triangle file itself
  s.proposed = folder.file("design");      // no extension: ".tin" is appended
  s.cell_size = 1;
  RecordingHost host;
  volume_totals totals;
  EXPECT_EQ(compute_grid_volumes(host, s, &totals), status::normal);
  EXPECT_EQ(totals.fill, 16);
}

TEST(GridVolumes, FailuresEndTheCommandWithAnAlert) {
  struct Case {
    const char* what;
    bool existing, proposed;
    double cell_size;
    const char* alert;
  } cases[] = {
      {"existing missing", false, true, 1,
       "Existing Surface does not exist.\nTry creating the surface first, or\ncheck the path and "
       "filename.\n"},
      {"proposed missing", true, false, 1,
       "Proposed Surface does not exist.\nTry creating the surface first, or\ncheck the path and "
       "filename.\n"},
      {"cell size 0", true, true, 0, "Cell size must be greater than 0.  Command terminates.\n"},
      {"cell size not a number", true, true, std::nan(""),
       "Cell size must be greater than 0.  Command terminates.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("volumes_failures");
    if (c.existing) write_triangle_file(folder.file("e.tin"), rectangle(0, 0, 1, 1, level(0)));
    if (c.proposed) write_triangle_file(folder.file("p.tin"), rectangle(0, 0, 1, 1, level(0)));
    volume_settings s;
    s.existing = folder.file("e.txt");
    s.proposed = folder.file("p.txt");
    s.cell_size = c.cell_size;
    RecordingHost host;
    EXPECT_EQ(compute_grid_volumes(host, s), status::error);
    EXPECT_EQ(host.alerts, std::vector<std::string>{c.alert});
    EXPECT_EQ(host.printed, "");
  }
}

TEST(GridVolumes, AGridBeyondReasonIsRefusedBeforeTheWalk) {
  // About 20,001 by 20,001 corners: four times 10^8.
  TempFolder folder("volumes_nodes");
  VolumeRun run;
  run_volumes(run, folder, rectangle(0, 0, 1, 1, level(10)), rectangle(0, 0, 1, 1, level(11)),
             0.00005);
  EXPECT_EQ(run.rc, status::error);
  ASSERT_EQ(run.host.alerts.size(), 1u);
  EXPECT_NE(run.host.alerts[0].find(" make 400,0"), std::string::npos) << run.host.alerts[0];
  EXPECT_NE(run.host.alerts[0].find(" grid nodes, more than 100,000,000."), std::string::npos)
      << run.host.alerts[0];
  EXPECT_EQ(run.host.printed.find("Cut="), std::string::npos);
  EXPECT_EQ(grid_nodes(9999, 9999, 1), 1e8);  // the limit itself is walked
  EXPECT_EQ(count_name(1234567), "1,234,567");
}

// The break is polled once a triangle of each surface read, while the
// surfaces are filed in the index, then once a cell: a break at any poll ends
// the command without a report, one while the surfaces load before the walk
// begins.
TEST(GridVolumes, UserBreakPrintsNoReport) {
  TempFolder folder("volumes_break");
  const auto existing = rectangle(0, 0, 10, 10, level(10));
  const auto proposed = rectangle(0, 0, 10, 10, level(11));
  for (const bool plain_scan : {false, true}) {
    SCOPED_TRACE(plain_scan ? "plain scan" : "index");
    VolumeRun unbroken;
    run_volumes(unbroken, folder, existing, proposed, 1, 1, false, plain_scan);
    ASSERT_EQ(unbroken.rc, status::normal);
    const int loading = int(existing.size() + proposed.size());
    ASSERT_GE(unbroken.host.polls, loading + 100);
    for (int at = 0; at < unbroken.host.polls; ++at) {
      SCOPED_TRACE("break at poll " + std::to_string(at));
      VolumeRun run;
      run.host.break_after = at;
      run_volumes(run, folder, existing, proposed, 1, 1, false, plain_scan);
      EXPECT_EQ(run.rc, status::cancel);
      EXPECT_EQ(run.host.polls, at + 1);
      EXPECT_EQ(run.host.printed, at < loading ? "" : "\nCalculating Volume...");
      EXPECT_TRUE(run.host.alerts.empty());
    }
  }
}

TEST(GridVolumes, SurfaceWithoutTrianglesLeavesEveryCellOut) {
  TempFolder folder("volumes_empty");
  VolumeRun run;
  run_volumes(run, folder, {}, rectangle(0, 0, 10, 10, level(11)), 1);
  EXPECT_EQ(run.rc, status::normal);
  EXPECT_EQ(run.host.printed,
            "\nCalculating Volume...Done\n"
            "Cut=0.000000\tFill=0.000000\tNet=Fill 0.000000 Cubic Meters\n");
}

// The plain scan walks cell by cell, looking each corner up anew; the index
// walks node by node. Both give the same sums, to the bit.
TEST(GridVolumes, IndexSumsWhatThePlainScanSums) {
  auto bumpy = [](double base, double dx, double dy, double noise) {
    return [=](double x, double y, std::mt19937& rng) {
      return base + dx * x + dy * y + std::uniform_real_distribution<double>(-noise, noise)(rng);
    };
  };
  struct Case {
    const char* what;
    std::vector<triangle> existing, proposed;
    double factor;
    std::vector<double> cell_sizes;
  } cases[] = {
      {"two surveys of one site", random_tin(21, 300, 40, bumpy(20, 0.1, 0.05, 2)),
       random_tin(22, 250, 40, bumpy(20.5, 0.1, 0.05, 2)), 1.25, {1.0, 0.5, 0.7}},
      // The proposed surface covers a third of the existing one and reaches
      // past it: many cells have some corners on both and some off one.
      {"partly overlapping surfaces", random_tin(41, 400, 30, bumpy(50, 0.2, -0.1, 1)),
       moved(random_tin(42, 200, 20, bumpy(52.4, 0.2, -0.1, 1)), 18, 12), 1.1,
       {1.0, 0.3, 2.5, 1.7}},
  };
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Case& c : cases) {
    for (double cell_size : c.cell_sizes) {
      SCOPED_TRACE(std::string(c.what) + ", cell " + shortest(cell_size));
      TempFolder folder("volumes_index");
      VolumeRun indexed, scanned;
      run_volumes(indexed, folder, c.existing, c.proposed, cell_size, c.factor, false, false);
      run_volumes(scanned, folder, c.existing, c.proposed, cell_size, c.factor, false, true);
      EXPECT_NE(indexed.totals.cut, 0);
      EXPECT_NE(indexed.totals.fill, 0);
      EXPECT_EQ(bits(indexed.totals.cut), bits(scanned.totals.cut));
      EXPECT_EQ(bits(indexed.totals.fill), bits(scanned.totals.fill));
      EXPECT_EQ(bits(indexed.totals.net), bits(scanned.totals.net));
      EXPECT_EQ(indexed.host.printed, scanned.host.printed);
    }
  }
}

TEST(GridVolumes, SurveyCoordinatesGiveTheVolumesAtTheOrigin) {
  const double dx = 500000, dy = 4500000;
  struct Case {
    const char* what;
    std::vector<triangle> existing, proposed;
    double cell_size;
  } cases[] = {
      {"ramp over a level",
       rectangle(0, 0, 10, 10, level(100)),
       rectangle(0, 0, 10, 10, [](double x, double y) { return 100 + 0.2 * (x - 5) + 0.03 * y; }),
       0.5},
      {"random TINs",
       random_tin(31, 200, 30, [](double x, double, std::mt19937&) { return 100 + 0.3 * x; }),
       random_tin(32, 200, 30, [](double, double y, std::mt19937&) { return 101 - 0.1 * y; }), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("volumes_survey");
    VolumeRun origin, survey;
    run_volumes(origin, folder, c.existing, c.proposed, c.cell_size);
    run_volumes(survey, folder, moved(c.existing, dx, dy), moved(c.proposed, dx, dy), c.cell_size);
    ASSERT_EQ(origin.rc, status::normal);
    ASSERT_EQ(survey.rc, status::normal);
    EXPECT_NE(origin.totals.cut, 0);
    EXPECT_NEAR(survey.totals.cut, origin.totals.cut, 1e-6);
    EXPECT_NEAR(survey.totals.fill, origin.totals.fill, 1e-6);
    EXPECT_NEAR(survey.totals.net, origin.totals.net, 1e-6);
  }
}

}  // namespace
}  // namespace terrain::test
