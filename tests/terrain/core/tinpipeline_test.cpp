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
void copy_moved(const std::string& name, const std::string& target, double dx, double dy) {
  std::istringstream in(test::read_file(std::string(TERRAIN_CORE_FIXTURES) + "/" + name));
  std::string line, out;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> v;
    for (double d; fields >> d;) v.push_back(d);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i % 3 == 0) v[i] += dx;
      if (i % 3 == 1) v[i] += dy;
      out += format_lf(v[i]) + (i + 1 < v.size() ? " " : "\n");
    }
  }
  test::write_file(target, out);
}

struct terrain_project {
  explicit terrain_project(const std::string& name, double dx = 0, double dy = 0) : dir(name) {
    copy_moved("site.dat", dir.file("site.dat"), dx, dy);
    copy_moved("site.flt", dir.file("site.flt"), dx, dy);
    copy_moved("site.bnd", dir.file("site.bnd"), dx, dy);
    settings.point_file = dir.file("site.dat");
    settings.faultfile = dir.file("site.flt");
    settings.boundary_file = dir.file("site.bnd");
    settings.temp_folder = dir.file("temp");
    std::filesystem::create_directory(settings.temp_folder);
  }
  status run(const terrain_variant& v = srf_variant) { return build_tin_files(host, v, settings); }
  std::vector<triangle> tin() const {
    std::vector<triangle> t;
    read_triangle_file(dir.file("site.tin"), t);
    return t;
  }
  // Only the project's own files and the empty temp folder remain.
  void expect_no_intermediate_files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.insert(e.path().filename().string());
    }
    std::set<std::string> own = {"site.dat", "site.flt", "site.bnd", "temp"};
    if (names.count("site.tin")) own.insert("site.tin");
    EXPECT_EQ(names, own);
    EXPECT_TRUE(std::filesystem::is_empty(settings.temp_folder));
  }
  TempFolder dir;
  triangulate_settings settings;
  RecordingHost host;
};

// The raw triangulation of the fixture as the steps give it one by one.
std::string raw_triangulation(const terrain_variant& v) {
  terrain_project p("pipeline_raw");
  RecordingHost host;
  EXPECT_EQ(sortpoints(host, v, {p.settings.point_file, false, "", "", p.settings.temp_folder}), status::normal);
  EXPECT_EQ(triangulatepoints(host, v, p.settings.point_file,
                              sort_work_files_of(p.settings.temp_folder).sorted),
            status::ok);
  return test::read_file(p.dir.file("site.ttin"));
}

std::vector<triangle> raw_triangles() {
  TempFolder dir("pipeline_rawlist");
  test::write_file(dir.file("raw.tin"), raw_triangulation(srf_variant));
  std::vector<triangle> raw;
  read_triangle_file(dir.file("raw.tin"), raw);
  return raw;
}

TEST(TinPipeline, WithoutOptionsTheTinIsTheRawTriangulation) {
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    terrain_project p("pipeline_plain");
    ASSERT_EQ(p.run(v), status::normal);
    const std::string tin = test::read_file(p.dir.file("site.tin"));
    EXPECT_EQ(tin, raw_triangulation(v));
    EXPECT_FALSE(tin.empty());
    p.expect_no_intermediate_files();
    EXPECT_TRUE(p.host.alerts.empty());
  }
  terrain_project p("pipeline_messages");
  p.run();
  EXPECT_EQ(p.host.printed, "Optimizing\n\nCreating Triangulation...Triangulating\nDone\n");
}

TEST(TinPipeline, FaultLinesBecomeEdges) {
  terrain_project p("pipeline_faults");
  p.settings.use_faults = true;
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_EQ(p.host.printed,
            "Optimizing\n\nCreating Triangulation...Triangulating\nDone\n\nApplying Fault Lines...Done\n");
  const auto tin = p.tin();
  EXPECT_TRUE(test::has_edge(tin, {10.125, 9.5, 0}, {40.625, 19.375, 0}));
  EXPECT_TRUE(test::has_edge(tin, {8.625, 30.625, 0}, {49.25, 40.625, 0}));
  test::expect_same_region(raw_triangles(), tin);
  p.expect_no_intermediate_files();
}

TEST(TinPipeline, BoundaryKeepsTrianglesInsideTheLoopAndOutsideTheVoid) {
  terrain_project p("pipeline_boundary");
  p.settings.use_boundary = true;
  ASSERT_EQ(p.run(), status::normal);
  std::vector<edge> segs;
  read_boundary(p.settings.boundary_file, segs);
  const auto tin = p.tin();
  ASSERT_FALSE(tin.empty());
  for (const triangle& t : tin) {
    EXPECT_FALSE(crossesboundary(t, segs));
    for (const point3& v : t.v) {
      EXPECT_TRUE(v.x >= 5 && v.x <= 55 && v.y >= 5 && v.y <= 45);
      const bool in_void = v.x > 25 && v.x < 35 && v.y > 22 && v.y < 28;
      EXPECT_FALSE(in_void);
    }
  }
  // Raw triangles wholly inside the loop and away from the void are all kept.
  std::size_t inner = 0;
  for (const triangle& t : raw_triangles()) {
    bool well = true;
    for (const point3& v : t.v) well = well && v.x > 5 && v.x < 55 && v.y > 5 && v.y < 45;
    if (well && !crossesboundary(t, segs) && insideboundary(t, segs.data(), segs.size())) ++inner;
  }
  EXPECT_EQ(tin.size(), inner);
  p.expect_no_intermediate_files();
}

TEST(TinPipeline, ElevationFilterLeavesOnlyTheRange) {
  terrain_project p("pipeline_elevation");
  p.settings.use_elevation = true;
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
  for (const terrain_variant& v : {srf_variant, srf2000_variant}) {
    terrain_project local("pipeline_local");
    terrain_project moved("pipeline_moved", 500000, 4500000);
    for (terrain_project* p : {&local, &moved}) {
      p->settings.use_faults = p->settings.use_boundary = true;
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
  const std::string kNoneKept =
      "No triangle lies inside the boundaries and outside the voids of boundary file "
      "DIR/site.bnd.  The triangle file DIR/site.tin is left as it was.  Command terminates.\n";
  const std::string kNoSegment =
      "Boundary file DIR/site.bnd holds no segment, so no triangle lies inside a boundary.  The "
      "triangle file DIR/site.tin is left as it was.  Command terminates.\n";
  const std::string earlier =
      "1.000000 1.000000 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000 1.000000\n";
  struct Case {
    const char* name;
    std::function<void(terrain_project&)> setup;
    terrain::status status;
    std::vector<std::string> alerts;
  } cases[] = {
      {"boundary file missing",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         p.settings.boundary_file = p.dir.file("missing.bnd");
       },
       status::error,
       {"Could not open boundary file.\nCannot open boundary file DIR/missing.bnd: No such file or "
        "directory.\n"}},
      {"boundary file that is a folder",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         p.settings.boundary_file = p.dir.file("temp");
       },
       status::error,
       {"Could not open boundary file.\nCannot read boundary file DIR/temp: Is a directory.\n"}},
      {"break during the triangulation", [](terrain_project& p) { p.host.break_after = 10; }, status::cancel, {}},
      {"break after the insertions, with fault lines",
       [](terrain_project& p) {
         p.settings.use_faults = true;
         p.host.break_after = 42;  // the first poll after the 42 points' polls
       },
       status::cancel, {}},
      {"fault file missing",
       [](terrain_project& p) {
         p.settings.use_faults = true;
         p.settings.faultfile = p.dir.file("missing.flt");
       },
       status::error,
       {"Error opening fault line file.\nCannot open fault line file DIR/missing.flt: No such file "
        "or directory.\n"}},
      {"fault file with a typo",
       [](terrain_project& p) {
         p.settings.use_faults = true;
         test::write_file(p.settings.faultfile, "l9.375 5 100 40 45 102\n20 5 100 40 45 102\n");
       },
       status::error,
       {"Fault line file line 1 holds \"l9.375\", which is not a number.  Command terminates.\n"}},
      {"boundary file with a short line",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         test::write_file(p.settings.boundary_file, "0 0 0 10 0 0\n10 0 0 10 10\n");
       },
       status::error, {"Boundary file line 2 holds 5 numbers, 6 expected.  Command terminates.\n"}},
      {"point file holding text", [](terrain_project& p) { test::write_file(p.settings.point_file, "1 2 x\n"); },
       status::error,
       {"Point file DIR/site.dat line 1 holds \"x\", which is not a number.  Command terminates.\n"}},
      {"three points on one line",
       [](terrain_project& p) { test::write_file(p.settings.point_file, "0 0 1\n5 5 2\n10 10 3\n"); },
       status::error, {kNoTriangleAlert}},
      {"two points",
       [](terrain_project& p) { test::write_file(p.settings.point_file, "0 0 1\n5 7 2\n"); },
       status::error, {kNoTriangleAlert}},
      {"one point left by the elevation range",
       [](terrain_project& p) {
         p.settings.use_elevation = true;
         p.settings.mine = "0";
         p.settings.maxe = "1";
         test::write_file(p.settings.point_file, "0 0 1\n5 7 2\n9 1 3\n");
       },
       status::error, {kNoTriangleAlert}},
      // Clipping that would leave no triangle: an empty TIN would only take
      // the place of a good one.
      {"a void over every point",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         test::write_file(p.settings.boundary_file,
                          "-10 -10 0 -10 70 0\n-10 70 0 70 70 0\n70 70 0 70 -10 0\n70 -10 0 -10 -10 0\n"
                          "-5 -5 0 -5 65 0\n-5 65 0 65 65 0\n65 65 0 65 -5 0\n65 -5 0 -5 -5 0\n");
       },
       status::error, {kNoneKept}},
      {"a boundary away from every point, with fault lines",
       [](terrain_project& p) {
         p.settings.use_boundary = p.settings.use_faults = true;
         test::write_file(p.settings.boundary_file,
                          "100 100 0 100 110 0\n100 110 0 110 110 0\n110 110 0 110 100 0\n"
                          "110 100 0 100 100 0\n");
       },
       status::error, {kNoneKept}},
      {"an empty boundary file",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         test::write_file(p.settings.boundary_file, "");
       },
       status::error, {kNoSegment}},
      {"a boundary file of blank lines",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         test::write_file(p.settings.boundary_file, "\n  \r\n\n");
       },
       status::error, {kNoSegment}},
      {"a boundary file listing a side twice",
       [](terrain_project& p) {
         p.settings.use_boundary = true;
         test::write_file(p.settings.boundary_file,
                          "5 5 0 5 45 0\n5 45 0 55 45 0\n55 45 0 55 5 0\n55 5 0 5 5 0\n5 45 0 5 5 0\n");
       },
       status::error,
       {"Boundary file line 5 repeats the segment of line 1, which leaves a loop open at its ends.  "
        "Delete one of the two lines.  Command terminates.\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terrain_project p("pipeline_failure");
    test::write_file(p.dir.file("site.tin"), earlier);
    c.setup(p);
    EXPECT_EQ(p.run(), c.status);
    // The project's folder reads DIR.
    std::vector<std::string> alerts = p.host.alerts;
    for (std::string& a : alerts) {
      for (std::size_t at; (at = a.find(p.dir.path())) != std::string::npos;)
        a.replace(at, p.dir.path().size(), "DIR");
    }
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(test::read_file(p.dir.file("site.tin")), earlier);
    p.expect_no_intermediate_files();
  }
}

// The break is polled in every step: once a point inserted, once a raw
// triangle written, once a triangle the fault step reads and writes, once a
// triangle the boundary clips and once a block of the last copy. A break at
// any poll ends the run there, the earlier TIN byte for byte and no work file
// left.
TEST(TinPipeline, ABreakAtAnyPollLeavesTheEarlierTin) {
  const std::string earlier =
      "1.000000 1.000000 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000 1.000000\n";
  struct Case {
    const char* name;
    bool faults, boundary;
  } cases[] = {
      {"no option", false, false},
      {"fault lines", true, false},
      {"boundary", false, true},
      {"fault lines and boundary", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto with_options = [&](terrain_project& p) {
      p.settings.use_faults = c.faults;
      p.settings.use_boundary = c.boundary;
    };
    int polls = 0;
    std::size_t triangles = 0;
    {
      terrain_project p("pipeline_every_break");
      with_options(p);
      ASSERT_EQ(p.run(), status::normal);
      polls = p.host.polls;
      triangles = p.tin().size();
    }
    // Each step after the insertions polls at least once a triangle.
    const int steps = 1 + (c.faults ? 2 : 0) + (c.boundary ? 1 : 0);
    EXPECT_GT(polls, 42 + steps * int(triangles));
    for (int at = 0; at < polls; ++at) {
      SCOPED_TRACE("break at poll " + std::to_string(at));
      terrain_project p("pipeline_every_break");
      with_options(p);
      test::write_file(p.dir.file("site.tin"), earlier);
      p.host.break_after = at;
      EXPECT_EQ(p.run(), status::cancel);
      EXPECT_EQ(p.host.polls, at + 1);
      EXPECT_TRUE(p.host.alerts.empty());
      EXPECT_EQ(test::read_file(p.dir.file("site.tin")), earlier);
      p.expect_no_intermediate_files();
    }
  }
}

// A fault or boundary file that cannot be opened ends the command before any
// work: nothing is sorted or triangulated, and no break is polled.
TEST(TinPipeline, UnopenedFaultOrBoundaryFileEndsBeforeAnyWork) {
  for (bool faults : {true, false}) {
    SCOPED_TRACE(faults ? "fault line file" : "boundary file");
    terrain_project p("pipeline_unopened");
    p.settings.use_faults = p.settings.use_boundary = true;
    (faults ? p.settings.faultfile : p.settings.boundary_file) = p.dir.file("missing.txt");
    EXPECT_EQ(p.run(), status::error);
    ASSERT_EQ(p.host.alerts.size(), 1u);
    EXPECT_NE(p.host.alerts[0].find("missing.txt: No such file or directory."), std::string::npos);
    EXPECT_EQ(p.host.printed, "");
    EXPECT_EQ(p.host.polls, 0);
    EXPECT_FALSE(std::filesystem::exists(p.dir.file("site.tin")));
    p.expect_no_intermediate_files();
  }
}

// The project triangle file is replaced only when complete: one that cannot
// be written whole leaves the earlier one, and the alert names the file.
TEST(TinPipeline, TinThatCannotBeWrittenLeavesTheEarlierOne) {
  terrain_project p("pipeline_devicefull");
  // A link to a device that takes nothing: the writes fail as on a full disk.
  std::filesystem::create_symlink("/dev/full", p.dir.file("site.tin"));
  EXPECT_EQ(p.run(), status::error);
  ASSERT_EQ(p.host.alerts.size(), 1u);
  EXPECT_EQ(p.host.alerts[0], "Could not write triangle file " + p.dir.file("site.tin") +
                                ": No space left on device.  Command terminates.\n");
  EXPECT_TRUE(std::filesystem::is_symlink(p.dir.file("site.tin")));
  std::filesystem::remove(p.dir.file("site.tin"));
  p.expect_no_intermediate_files();
}

// A project triangle file whose temporary cannot be made (a link into a
// folder that is not there) leaves the link, and the alert says which file
// and why.
TEST(TinPipeline, TinThatCannotBeMadeSaysWhy) {
  terrain_project p("pipeline_dangling");
  std::filesystem::create_symlink(p.dir.file("gone/site.tin"), p.dir.file("site.tin"));
  EXPECT_EQ(p.run(), status::error);
  EXPECT_EQ(p.host.alerts, std::vector<std::string>{std::string(kTriangleOutputAlert) +
                                                    "Cannot write " + p.dir.file("site.tin") +
                                                    ": No such file or directory."});
  EXPECT_TRUE(std::filesystem::is_symlink(p.dir.file("site.tin")));
  std::filesystem::remove(p.dir.file("site.tin"));
  p.expect_no_intermediate_files();
}

// A .tin that is a folder cannot be replaced: whether the triangles go to it
// straight or through the raw and faulted files, the command says so after
// the triangulation, and no work file remains.
TEST(TinPipeline, TinThatIsAFolderIsNotReplaced) {
  for (bool options : {false, true}) {
    SCOPED_TRACE(options ? "fault lines and boundary" : "no options");
    terrain_project p("pipeline_tinfolder");
    std::filesystem::create_directory(p.dir.file("site.tin"));
    p.settings.use_faults = p.settings.use_boundary = options;
    EXPECT_EQ(p.run(), status::error);
    EXPECT_EQ(p.host.alerts, std::vector<std::string>{std::string(kTriangleOutputAlert) +
                                                      "Cannot write " + p.dir.file("site.tin") +
                                                      ": Is a directory."});
    EXPECT_NE(p.host.printed.find("Done\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(p.dir.file("site.tin")));
    std::filesystem::remove(p.dir.file("site.tin"));
    p.expect_no_intermediate_files();
  }
}

// The work files of a run are its own: files of another run in the same TEMP
// folder (named as the sort's work files are) are neither read nor touched.
TEST(TinPipeline, WorkFilesOfAnotherRunAreLeftAlone) {
  terrain_project alone("pipeline_alone");
  ASSERT_EQ(alone.run(), status::normal);
  terrain_project p("pipeline_shared");
  const std::string other = "0.000000 0.000000 0.000000\n9.000000 9.000000 9.000000\n";
  const sort_work_files names = sort_work_files_of(p.settings.temp_folder);
  for (const std::string& f : {names.work, names.sorted}) test::write_file(f, other);
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_EQ(test::read_file(p.dir.file("site.tin")), test::read_file(alone.dir.file("site.tin")));
  for (const std::string& f : {names.work, names.sorted}) EXPECT_EQ(test::read_file(f), other);
}

TEST(TinPipeline, PointFileWithoutExtension) {
  terrain_project p("pipeline_noext");
  std::filesystem::create_directory(p.dir.file("v1.2"));
  std::filesystem::copy_file(p.settings.point_file, p.dir.file("v1.2/survey"));
  p.settings.point_file = p.dir.file("v1.2/survey");
  ASSERT_EQ(p.run(), status::normal);
  EXPECT_TRUE(test::exists(p.dir.file("v1.2/survey.tin")));
  EXPECT_EQ(derived_path("/a/site.dat", ".tin"), "/a/site.tin");
  EXPECT_EQ(derived_path("/a/site.v2.dat", ".set"), "/a/site.v2.set");
  EXPECT_EQ(derived_path("/a.b/site", ".tin"), "/a.b/site.tin");
}

}  // namespace
}  // namespace terrain
