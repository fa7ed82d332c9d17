// The triangulate command's file pipeline: the project triangle file for each
// combination of options, the files left after success, failure and break,
// and the same project moved to survey coordinates.
#include "tin_pipeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "boundary.h"
#include "fakehost.h"
#include "status.h"
#include "number_file.h"
#include "point_sort.h"
#include "project_paths.h"
#include "tinchecks.h"
#include "triangle_file.h"
#include "triangulate.h"

namespace terrain {
namespace {

using test::RecordingHost;
using test::TempFolder;

// Copies a fixture, every record's x and y moved by the offsets (records of
// three numbers: points; of six: segments).
void copymoved(const std::string& name, const std::string& target, double dx, double dy) {
  std::istringstream in(test::readfile(std::string(TERRAIN_CORE_FIXTURES) + "/" + name));
  std::string line, out;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> v;
    for (double d; fields >> d;) v.push_back(d);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i % 3 == 0) v[i] += dx;
      if (i % 3 == 1) v[i] += dy;
      out += formatlf(v[i]) + (i + 1 < v.size() ? " " : "\n");
    }
  }
  test::writefile(target, out);
}

struct Project {
  explicit Project(const std::string& name, double dx = 0, double dy = 0) : dir(name) {
    copymoved("site.dat", dir.file("site.dat"), dx, dy);
    copymoved("site.flt", dir.file("site.flt"), dx, dy);
    copymoved("site.bnd", dir.file("site.bnd"), dx, dy);
    settings.pointfile = dir.file("site.dat");
    settings.faultfile = dir.file("site.flt");
    settings.boundaryfile = dir.file("site.bnd");
    settings.tempfolder = dir.file("temp");
    std::filesystem::create_directory(settings.tempfolder);
  }
  status run(const TerrainVariant& v = srfvariant) { return buildtinfiles(host, v, settings); }
  std::vector<triangle> tin() const {
    std::vector<triangle> t;
    readtrianglefile(dir.file("site.tin"), t);
    return t;
  }
  // Only the project's own files and the empty temp folder remain.
  void expectnointermediatefiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.insert(e.path().filename().string());
    }
    std::set<std::string> own = {"site.dat", "site.flt", "site.bnd", "temp"};
    if (names.count("site.tin")) own.insert("site.tin");
    EXPECT_EQ(names, own);
    EXPECT_TRUE(std::filesystem::is_empty(settings.tempfolder));
  }
  TempFolder dir;
  TriangulateSettings settings;
  RecordingHost host;
};

// The raw triangulation of the fixture as the steps give it one by one.
std::string rawtriangulation(const TerrainVariant& v) {
  Project p("pipeline_raw");
  RecordingHost host;
  EXPECT_EQ(sortpoints(host, v, {p.settings.pointfile, false, "", "", p.settings.tempfolder}), status::normal);
  EXPECT_EQ(triangulatepoints(host, v, p.settings.pointfile,
                              sortworkfiles(p.settings.tempfolder).sorted),
            status::ok);
  return test::readfile(p.dir.file("site.ttin"));
}

std::vector<triangle> rawtriangles() {
  TempFolder dir("pipeline_rawlist");
  test::writefile(dir.file("raw.tin"), rawtriangulation(srfvariant));
  std::vector<triangle> raw;
  readtrianglefile(dir.file("raw.tin"), raw);
  return raw;
}

TEST(TinPipeline, WithoutOptionsTheTinIsTheRawTriangulation) {
  for (const TerrainVariant& v : {srfvariant, srf2000variant}) {
    Project p("pipeline_plain");
    ASSERT_EQ(p.run(v), status::normal);
    const std::string tin = test::readfile(p.dir.file("site.tin"));
    EXPECT_EQ(tin, rawtriangulation(v));
    EXPECT_FALSE(tin.empty());
    p.expectnointermediatefiles();
    EXPECT_TRUE(p.host.alerts.empty());
  }
  Project p("pipeline_messages");
  p.run();
  EXPECT_EQ(p.host.printed, "Optimizing\n\nCreating Triangulation...Triangulating\nDone\n");
}

TEST(TinPipeline, FaultLinesBecomeEdges) {
  Project p("pipeline_faults");
  p.settings.usefaults = true;
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_EQ(p.host.printed,
            "Optimizing\n\nCreating Triangulation...Triangulating\nDone\n\nApplying Fault Lines...Done\n");
  const auto tin = p.tin();
  EXPECT_TRUE(test::hasedge(tin, {10.125, 9.5, 0}, {40.625, 19.375, 0}));
  EXPECT_TRUE(test::hasedge(tin, {8.625, 30.625, 0}, {49.25, 40.625, 0}));
  test::expectsameregion(rawtriangles(), tin);
  p.expectnointermediatefiles();
}

TEST(TinPipeline, BoundaryKeepsTrianglesInsideTheLoopAndOutsideTheVoid) {
  Project p("pipeline_boundary");
  p.settings.useboundary = true;
  ASSERT_EQ(p.run(), status::normal);
  std::vector<edge> segs;
  readboundary(p.settings.boundaryfile, segs);
  const auto tin = p.tin();
  ASSERT_FALSE(tin.empty());
  for (const triangle& t : tin) {
    EXPECT_FALSE(crossesboundary(t, segs));
    for (const point3& v : t.v) {
      EXPECT_TRUE(v.x >= 5 && v.x <= 55 && v.y >= 5 && v.y <= 45);
      const bool invoid = v.x > 25 && v.x < 35 && v.y > 22 && v.y < 28;
      EXPECT_FALSE(invoid);
    }
  }
  // Raw triangles wholly inside the loop and away from the void are all kept.
  std::size_t inner = 0;
  for (const triangle& t : rawtriangles()) {
    bool well = true;
    for (const point3& v : t.v) well = well && v.x > 5 && v.x < 55 && v.y > 5 && v.y < 45;
    if (well && !crossesboundary(t, segs) && insideboundary(t, segs.data(), segs.size())) ++inner;
  }
  EXPECT_EQ(tin.size(), inner);
  p.expectnointermediatefiles();
}

TEST(TinPipeline, ElevationFilterLeavesOnlyTheRange) {
  Project p("pipeline_elevation");
  p.settings.useelevation = true;
  p.settings.mine = "100";
  p.settings.maxe = "108";
  ASSERT_EQ(p.run(), status::normal);
  const auto tin = p.tin();
  ASSERT_FALSE(tin.empty());
  for (const triangle& t : tin) {
    for (const point3& v : t.v) {
      EXPECT_GE(v.z, 100);
      EXPECT_LE(v.z, 108);
    }
  }
}

TEST(TinPipeline, AllOptionsAtSurveyCoordinatesGiveTheSameTinMoved) {
  for (const TerrainVariant& v : {srfvariant, srf2000variant}) {
    Project local("pipeline_local");
    Project moved("pipeline_moved", 500000, 4500000);
    for (Project* p : {&local, &moved}) {
      p->settings.usefaults = p->settings.useboundary = true;
      ASSERT_EQ(p->run(v), status::normal);
    }
    const auto a = local.tin(), b = moved.tin();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a[i].v[k].x + 500000, b[i].v[k].x);
        EXPECT_EQ(a[i].v[k].y + 4500000, b[i].v[k].y);
        EXPECT_EQ(a[i].v[k].z, b[i].v[k].z);
      }
    }
  }
}

// What each failure leaves: an earlier project triangle file is never touched,
// and no work file remains (the sort's, the raw and the faulted triangles).
TEST(TinPipeline, FailuresAndBreakLeaveTheEarlierTin) {
  const std::string earlier =
      "1.000000 1.000000 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000 1.000000\n";
  struct Case {
    const char* name;
    std::function<void(Project&)> setup;
    terrain::status status;
    std::vector<std::string> alerts;
  } cases[] = {
      {"boundary file missing",
       [](Project& p) {
         p.settings.useboundary = true;
         p.settings.boundaryfile = p.dir.file("missing.bnd");
       },
       status::error, {"Could not open boundary file."}},
      {"break during the triangulation", [](Project& p) { p.host.breakafter = 10; }, status::cancel, {}},
      {"break in the fault step",
       [](Project& p) {
         p.settings.usefaults = true;
         p.host.breakafter = 42;  // the first poll after the 42 points' polls
       },
       status::cancel, {}},
      {"fault file missing",
       [](Project& p) {
         p.settings.usefaults = true;
         p.settings.faultfile = p.dir.file("missing.flt");
       },
       status::error, {"Error opening fault line file.\n"}},
      {"fault file with a typo",
       [](Project& p) {
         p.settings.usefaults = true;
         test::writefile(p.settings.faultfile, "l9.375 5 100 40 45 102\n20 5 100 40 45 102\n");
       },
       status::error,
       {"Fault line file line 1 holds \"l9.375\", which is not a number.  Command terminates.\n"}},
      {"boundary file with a short line",
       [](Project& p) {
         p.settings.useboundary = true;
         test::writefile(p.settings.boundaryfile, "0 0 0 10 0 0\n10 0 0 10 10\n");
       },
       status::error, {"Boundary file line 2 holds 5 numbers, 6 expected.  Command terminates.\n"}},
      {"point file holding text", [](Project& p) { test::writefile(p.settings.pointfile, "1 2 x\n"); },
       status::error, {"Point file line 1 holds \"x\", which is not a number.  Command terminates.\n"}},
      {"three points on one line",
       [](Project& p) { test::writefile(p.settings.pointfile, "0 0 1\n5 5 2\n10 10 3\n"); },
       status::error, {kNoTriangleAlert}},
      {"two points",
       [](Project& p) { test::writefile(p.settings.pointfile, "0 0 1\n5 7 2\n"); },
       status::error, {kNoTriangleAlert}},
      {"one point left by the elevation range",
       [](Project& p) {
         p.settings.useelevation = true;
         p.settings.mine = "0";
         p.settings.maxe = "1";
         test::writefile(p.settings.pointfile, "0 0 1\n5 7 2\n9 1 3\n");
       },
       status::error, {kNoTriangleAlert}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project p("pipeline_failure");
    test::writefile(p.dir.file("site.tin"), earlier);
    c.setup(p);
    EXPECT_EQ(p.run(), c.status);
    EXPECT_EQ(p.host.alerts, c.alerts);
    EXPECT_EQ(test::readfile(p.dir.file("site.tin")), earlier);
    p.expectnointermediatefiles();
  }
}

// The project triangle file is replaced only when complete: one that cannot
// be written whole leaves the earlier one, and the alert names the file.
TEST(TinPipeline, TinThatCannotBeWrittenLeavesTheEarlierOne) {
  Project p("pipeline_devicefull");
  // A link to a device that takes nothing: the writes fail as on a full disk.
  std::filesystem::create_symlink("/dev/full", p.dir.file("site.tin"));
  EXPECT_EQ(p.run(), status::error);
  ASSERT_EQ(p.host.alerts.size(), 1u);
  EXPECT_EQ(p.host.alerts[0], "Could not write triangle file " + p.dir.file("site.tin") +
                                ": No space left on device.  Command terminates.\n");
  EXPECT_TRUE(std::filesystem::is_symlink(p.dir.file("site.tin")));
  std::filesystem::remove(p.dir.file("site.tin"));
  p.expectnointermediatefiles();
}

// The work files of a run are its own: files of another run in the same TEMP
// folder (named as the sort's work files are) are neither read nor touched.
TEST(TinPipeline, WorkFilesOfAnotherRunAreLeftAlone) {
  Project alone("pipeline_alone");
  ASSERT_EQ(alone.run(), status::normal);
  Project p("pipeline_shared");
  const std::string other = "0.000000 0.000000 0.000000\n9.000000 9.000000 9.000000\n";
  const SortWorkFiles names = sortworkfiles(p.settings.tempfolder);
  for (const std::string& f : {names.work, names.sorted}) test::writefile(f, other);
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_EQ(test::readfile(p.dir.file("site.tin")), test::readfile(alone.dir.file("site.tin")));
  for (const std::string& f : {names.work, names.sorted}) EXPECT_EQ(test::readfile(f), other);
}

TEST(TinPipeline, PointFileWithoutExtension) {
  Project p("pipeline_noext");
  std::filesystem::create_directory(p.dir.file("v1.2"));
  std::filesystem::copy_file(p.settings.pointfile, p.dir.file("v1.2/survey"));
  p.settings.pointfile = p.dir.file("v1.2/survey");
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_TRUE(test::exists(p.dir.file("v1.2/survey.tin")));
  EXPECT_EQ(derivedpath("/a/site.dat", ".tin"), "/a/site.tin");
  EXPECT_EQ(derivedpath("/a/site.v2.dat", ".set"), "/a/site.v2.set");
  EXPECT_EQ(derivedpath("/a.b/site", ".tin"), "/a.b/site.tin");
}

}  // namespace
}  // namespace terrain
