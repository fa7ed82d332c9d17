// The grid mesh: grid lines with gaps and skirts, the base polyline, the
// walk's ends, the messages, the index against the plain scan and survey
// coordinates.
#include "mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "status.h"
#include "meshsupport.h"

namespace terrain::test {
namespace {

mesh_tin tinof(const std::vector<triangle>& triangles) {
  mesh_tin tin;
  tin.triangles = triangles;
  tin.extents = extents_of(tin.triangles);
  return tin;
}

mesh_settings settings_of(double spacing, bool skirts, double base = 1, double factor = 1) {
  mesh_settings s;
  s.spacing = spacing;
  s.factor = factor;
  s.base = base;
  s.skirts = skirts;
  s.layer = "ZT_Mesh";
  return s;
}

struct MeshRun {
  RecordingHost host;
  RecordingSink sink;
  status rc = status::ok;
};

void run_mesh(MeshRun& run, const std::vector<triangle>& triangles, const mesh_settings& s) {
  run.rc = draw_grid_mesh(run.host, run.sink, tinof(triangles), s);
}

// Two unit squares with a gap of two units between them along x, skirts to
// elevation 1. Lines of constant x keep one segment each (x = 2 keeps none);
// lines of constant y break at the gap: the first polyline starts at the base,
// the second ends there. The base polyline joins the starts of the lines of
// constant x.
const std::vector<std::string> kTwoSquaresWithSkirts = {
    "LAYER 6=CONTINUOUS 2=ZT_Mesh 62=3",
    // lines of constant x
    "POLYLINE 8=ZT_Mesh 10=0,0,5 66=1 70=8", "VERTEX 10=0,0,1 70=32", "VERTEX 10=0,0,5 70=32",
    "VERTEX 10=0,1,5 70=32", "VERTEX 10=0,1,1 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=1,0,5 66=1 70=8", "VERTEX 10=1,0,1 70=32", "VERTEX 10=1,0,5 70=32",
    "VERTEX 10=1,1,5 70=32", "VERTEX 10=1,1,1 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=3,0,7 66=1 70=8", "VERTEX 10=3,0,1 70=32", "VERTEX 10=3,0,7 70=32",
    "VERTEX 10=3,1,7 70=32", "VERTEX 10=3,1,1 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=4,0,7 66=1 70=8", "VERTEX 10=4,0,1 70=32", "VERTEX 10=4,0,7 70=32",
    "VERTEX 10=4,1,7 70=32", "VERTEX 10=4,1,1 70=32", "SEQEND",
    // lines of constant y
    "POLYLINE 8=ZT_Mesh 10=0,0,5 66=1 70=8", "VERTEX 10=0,0,1 70=32", "VERTEX 10=0,0,5 70=32",
    "VERTEX 10=1,0,5 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=3,0,7 66=1 70=8", "VERTEX 10=3,0,7 70=32", "VERTEX 10=4,0,7 70=32",
    "VERTEX 10=4,0,1 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=0,1,5 66=1 70=8", "VERTEX 10=0,1,1 70=32", "VERTEX 10=0,1,5 70=32",
    "VERTEX 10=1,1,5 70=32", "SEQEND",
    "POLYLINE 8=ZT_Mesh 10=3,1,7 66=1 70=8", "VERTEX 10=3,1,7 70=32", "VERTEX 10=4,1,7 70=32",
    "VERTEX 10=4,1,1 70=32", "SEQEND",
    // base polyline
    "POLYLINE 8=ZT_Mesh 10=0,0,1 66=1 70=8", "VERTEX 10=0,0,1 70=32", "VERTEX 10=1,0,1 70=32",
    "VERTEX 10=3,0,1 70=32", "VERTEX 10=4,0,1 70=32", "SEQEND",
};

TEST(Mesh, GapsSplitLinesAndSkirtsDropFromTheEnds) {
  MeshRun run;
  run_mesh(run, fixture_tin("twosquares.tin"), settings_of(1, true));
  EXPECT_EQ(run.rc, status::ok);
  EXPECT_EQ(render(run.sink.lists), kTwoSquaresWithSkirts);
  EXPECT_EQ(run.sink.erased, std::vector<std::string>{"ZT_Mesh"});
  EXPECT_EQ(run.host.printed, "\nGenerating Grid...Done\n");
  EXPECT_TRUE(run.host.alerts.empty());
  EXPECT_TRUE(run.host.errors.empty());
}

TEST(Mesh, WithoutSkirtsNoBaseVertexAndNoBasePolyline) {
  MeshRun run;
  run_mesh(run, fixture_tin("twosquares.tin"), settings_of(1, false));
  EXPECT_EQ(run.rc, status::ok);
  // The listing above without its base points (elevation 1) and without the
  // base polyline's SEQEND.
  std::vector<std::string> expected;
  for (const std::string& line : kTwoSquaresWithSkirts)
    if (line.find(",1 ") == std::string::npos) expected.push_back(line);
  expected.pop_back();
  EXPECT_EQ(render(run.sink.lists), expected);
}

TEST(Mesh, FactorScalesMeshAndBase) {
  MeshRun run;
  run_mesh(run, fixture_tin("tilted.tin"), settings_of(10, true, 90, 2));
  ASSERT_EQ(run.rc, status::ok);
  const std::vector<std::string> lines = render(run.sink.lists);
  ASSERT_GE(lines.size(), 7u);
  // The first line of constant x: (0,0) to (0,10) on z = 100 + 0.5x + 0.25y,
  // twice, with the base 90 twice.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7),
            (std::vector<std::string>{"POLYLINE 8=ZT_Mesh 10=0,0,200 66=1 70=8",
                                      "VERTEX 10=0,0,180 70=32", "VERTEX 10=0,0,200 70=32",
                                      "VERTEX 10=0,10,205 70=32", "VERTEX 10=0,10,180 70=32",
                                      "SEQEND"}));
}

TEST(Mesh, SharedDiagonalTakesTheFirstTriangle) {
  // step.tin: the upper-left triangle (level 1) comes first in the file.
  MeshRun run;
  run_mesh(run, fixture_tin("step.tin"), settings_of(5, false));
  ASSERT_EQ(run.rc, status::ok);
  const std::vector<std::string> lines = render(run.sink.lists);
  // Line x = 5: (5,0) lies in the lower-right triangle only, (5,5) on the
  // diagonal, (5,10) in the upper-left one.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VERTEX 10=5,0,2 70=32"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VERTEX 10=5,5,1 70=32"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "VERTEX 10=5,5,2 70=32"), lines.end());
}

// The last cell of a line reaches past the TIN's maximum unless the extent is
// a whole multiple of the spacing; it is drawn only when its far end lies on
// the TIN, here exactly on the hull edge at 10.
TEST(Mesh, LastCellIsDrawnOnlyWhenItsFarEndIsOnTheTin) {
  struct Case {
    double spacing;
    std::size_t lines;     // per pass
    std::size_t vertices;  // per line
    double far;            // the highest coordinate reached
  } cases[] = {{4, 3, 3, 8}, {5, 3, 3, 10}, {2.5, 5, 5, 10}, {3, 4, 4, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    MeshRun run;
    run_mesh(run, fixture_tin("flat.tin"), settings_of(c.spacing, false));
    ASSERT_EQ(run.rc, status::ok);
    std::size_t polylines = 0, vertices = 0;
    double far = 0;
    for (const entity_list& l : run.sink.lists) {
      const std::string type = entitytype(l);
      if (type == "POLYLINE") ++polylines;
      if (type != "VERTEX") continue;
      ++vertices;
      const point3 p = std::get<point3>(l[1].value);
      far = std::max({far, p.x, p.y});
    }
    EXPECT_EQ(polylines, 2 * c.lines);
    EXPECT_EQ(vertices, 2 * c.lines * c.vertices);
    EXPECT_EQ(far, c.far);
  }
}

TEST(Mesh, GridCoordinatesDoNotDrift) {
  // Adding 0.05 two hundred times falls short of 10 and loses the last line.
  MeshRun run;
  run_mesh(run, fixture_tin("flat.tin"), settings_of(0.05, false));
  ASSERT_EQ(run.rc, status::ok);
  std::size_t polylines = 0, vertices = 0;
  bool reached = false;
  for (const entity_list& l : run.sink.lists) {
    const std::string type = entitytype(l);
    if (type == "POLYLINE") {
      ++polylines;
      const point3 p = std::get<point3>(l[2].value);
      reached = reached || (p.x == 10 && p.y == 0);
    }
    if (type == "VERTEX") ++vertices;
  }
  EXPECT_EQ(polylines, 2u * 201);         // one unbroken polyline per line
  EXPECT_EQ(vertices, 2u * 201 * 201);  // every grid point of every line
  EXPECT_TRUE(reached);                  // the line x = 10 is there
}

TEST(Mesh, AGridBeyondReasonIsRefusedBeforeAnythingIsDrawn) {
  // A TIN a kilometre wide at a spacing of a millimetre: 10^12 nodes.
  MeshRun run;
  run_mesh(run, {{{{0, 0, 1}, {0, 1000, 1}, {1000, 0, 1}}}}, settings_of(0.001, false));
  EXPECT_EQ(run.rc, status::error);
  ASSERT_EQ(run.host.alerts.size(), 1u);
  EXPECT_NE(run.host.alerts[0].find(" makes 1,000,0"), std::string::npos) << run.host.alerts[0];
  EXPECT_NE(run.host.alerts[0].find(" grid nodes, more than 100,000,000."), std::string::npos)
      << run.host.alerts[0];
  EXPECT_TRUE(run.sink.lists.empty());
}

TEST(Mesh, SettingsThatAreNotUsableEndTheCommandWithAMessage) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    mesh_settings settings;
    const char* alert;
  } cases[] = {
      {"spacing 0", settings_of(0, false),
       "Grid spacing must be a number greater than 0.  Command terminates.\n"},
      {"negative spacing", settings_of(-1, false),
       "Grid spacing must be a number greater than 0.  Command terminates.\n"},
      {"spacing not a number", settings_of(nan, false),
       "Grid spacing must be a number greater than 0.  Command terminates.\n"},
      {"factor not a number", settings_of(1, false, 0, nan),
       "Vertical factor must be a number.  Command terminates.\n"},
      {"base not a number with skirts", settings_of(1, true, nan),
       "Base elevation must be a number.  Command terminates.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRun run;
    run_mesh(run, fixture_tin("flat.tin"), c.settings);
    EXPECT_EQ(run.rc, status::error);
    EXPECT_EQ(run.host.alerts, std::vector<std::string>{c.alert});
    EXPECT_TRUE(run.sink.lists.empty());
  }
  MeshRun no_skirts;  // the base is not used without skirts
  run_mesh(no_skirts, fixture_tin("flat.tin"), settings_of(5, false, nan));
  EXPECT_EQ(no_skirts.rc, status::ok);
}

// Which make fails, found in the listing of a run that succeeds.
using Selector = std::function<std::size_t(const std::vector<std::string>&)>;

std::size_t first_of(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].rfind(prefix, 0) == 0) return k;
  return lines.size();
}

TEST(Mesh, EntityFailuresGoToTheErrorLine) {
  const std::size_t n = kTwoSquaresWithSkirts.size();
  struct Case {
    const char* what;
    Selector at;
    make_status status;
    const char* message;  // empty: the failure is not looked at
  } cases[] = {
      {"layer list", [](auto&) { return 0; }, make_status::no_list,
       "SRF: Unable to make result buffer list for mesh layer\n"},
      {"layer not made", [](auto&) { return 0; }, make_status::not_made, ""},
      {"mesh line list", [](auto& l) { return first_of(l, "POLYLINE"); }, make_status::no_list,
       "SRF: Unable to create result buffer list for mesh line\n"},
      {"mesh line not made", [](auto& l) { return first_of(l, "POLYLINE"); },
       make_status::not_made, "SRF: Unable to start mesh line\n"},
      {"mesh line after a gap", [](auto&) { return 30; }, make_status::not_made,
       "SRF: Unable to start mesh line\n"},
      {"mesh vertex list", [](auto& l) { return first_of(l, "VERTEX 10=0,0,5"); },
       make_status::no_list, "SRF: Unable to create vertex for mesh line\n"},
      {"mesh vertex not made", [](auto& l) { return first_of(l, "VERTEX 10=0,0,5"); },
       make_status::not_made, ""},
      {"skirt vertex list", [](auto& l) { return first_of(l, "VERTEX 10=0,0,1"); },
       make_status::no_list, "SRF: Unable to create vertex for skirt\n"},
      {"skirt vertex not made", [](auto& l) { return first_of(l, "VERTEX 10=0,1,1"); },
       make_status::not_made, "SRF: Unable to create vertex for skirt\n"},
      {"end of mesh line list", [](auto& l) { return first_of(l, "SEQEND"); },
       make_status::no_list, "Unable to create result buffer to end mesh line\n"},
      {"end of mesh line not made", [](auto& l) { return first_of(l, "SEQEND"); },
       make_status::not_made, "Unable to end mesh line\n"},
      {"base polyline list", [n](auto&) { return n - 6; }, make_status::no_list,
       "SRF: Error creating result buffer for skirt\n"},
      {"base polyline not made", [n](auto&) { return n - 6; }, make_status::not_made,
       "SRF: Error starting skirt\n"},
      {"base vertex list", [n](auto&) { return n - 3; }, make_status::no_list,
       "SRF: Error creating result buffer for skirt vertex\n"},
      {"base vertex not made", [n](auto&) { return n - 2; }, make_status::not_made,
       "SRF: Error adding skirt vertex\n"},
      {"base end list", [n](auto&) { return n - 1; }, make_status::no_list,
       "SRF: Error ending skirt segment\n"},
      {"base end not made", [n](auto&) { return n - 1; }, make_status::not_made,
       "SRF: Error ending skirt segment\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRun run;
    run.sink.failat = c.at(kTwoSquaresWithSkirts);
    run.sink.fail_with = c.status;
    run_mesh(run, fixture_tin("twosquares.tin"), settings_of(1, true));
    if (*c.message == 0) {
      EXPECT_EQ(run.rc, status::ok);
      EXPECT_TRUE(run.host.errors.empty());
      EXPECT_EQ(run.sink.lists.size(), n);
      continue;
    }
    EXPECT_EQ(run.rc, status::error);
    EXPECT_EQ(run.host.errors, std::vector<std::string>{c.message});
    EXPECT_TRUE(run.host.alerts.empty());
    // Nothing is made after the failure; what was made stays.
    EXPECT_EQ(run.sink.lists.size(), run.sink.failat + 1);
    EXPECT_EQ(run.host.printed.find("Done"), std::string::npos);
  }
}

TEST(Mesh, UserBreakEndsTheWalkAndKeepsWhatWasMade) {
  MeshRun run;
  run.host.break_after = 2;  // before the third line of constant x
  mesh_settings s = settings_of(1, true);
  s.plain_scan = true;  // no index to build: the walk's polls come first
  run_mesh(run, fixture_tin("twosquares.tin"), s);
  EXPECT_EQ(run.rc, status::cancel);
  EXPECT_EQ(render(run.sink.lists),
            std::vector<std::string>(kTwoSquaresWithSkirts.begin(),
                                     kTwoSquaresWithSkirts.begin() + 13));
  EXPECT_EQ(run.host.printed, "\nGenerating Grid...");
}

// The index build polls the break once a triangle: a break there ends the
// command before anything is drawn or erased.
TEST(Mesh, UserBreakWhileTheIndexIsBuiltDrawsNothing) {
  MeshRun run;
  run.host.break_after = 0;
  run_mesh(run, fixture_tin("twosquares.tin"), settings_of(1, true));
  EXPECT_EQ(run.rc, status::cancel);
  EXPECT_TRUE(run.sink.lists.empty());
  EXPECT_TRUE(run.sink.erased.empty());
  EXPECT_EQ(run.host.printed, "");
}

TEST(Mesh, IndexDrawsWhatThePlainScanDraws) {
  const std::vector<triangle> tin = random_tin(
      3, 300, 40, [](double x, double y, std::mt19937& rng) {
        return 50 + 0.3 * x - 0.2 * y + std::uniform_real_distribution<double>(0, 1)(rng);
      });
  for (double spacing : {0.5, 1.0, 0.7}) {
    SCOPED_TRACE(spacing);
    mesh_settings s = settings_of(spacing, true, 40, 1.5);
    MeshRun indexed, scanned;
    run_mesh(indexed, tin, s);
    s.plain_scan = true;
    run_mesh(scanned, tin, s);
    ASSERT_EQ(indexed.rc, status::ok);
    ASSERT_EQ(scanned.rc, status::ok);
    EXPECT_GT(indexed.sink.lists.size(), 1000u);
    EXPECT_EQ(render(indexed.sink.lists), render(scanned.sink.lists));
  }
}

TEST(Mesh, SurveyCoordinatesGiveTheMeshAtTheOriginMoved) {
  const double dx = 500000, dy = 4500000;
  struct Case {
    const char* what;
    std::vector<triangle> tin;
    double spacing;
  } cases[] = {
      {"tilted square", fixture_tin("tilted.tin"), 0.5},
      {"two squares", fixture_tin("twosquares.tin"), 0.25},
      {"random TIN", random_tin(5, 200, 30,
                               [](double x, double y, std::mt19937&) {
                                 return 100 + 0.37 * x + 0.11 * y;
                               }),
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const mesh_settings s = settings_of(c.spacing, true, 95, 1);
    MeshRun origin, survey;
    run_mesh(origin, c.tin, s);
    run_mesh(survey, moved(c.tin, dx, dy), s);
    ASSERT_EQ(origin.rc, status::ok);
    ASSERT_EQ(survey.rc, status::ok);
    EXPECT_EQ(rendered_at(survey.sink.lists, dx, dy), rendered_at(origin.sink.lists, 0, 0));
  }
}

// ---- preparation -------------------------------------------------------------

TEST(MeshPreparation, MissingTriangleFileRunsTheTriangulationOnce) {
  TempFolder folder("mesh_missing");
  const std::string points = folder.file("site.txt");
  RecordingHost host;
  mesh_tin tin;
  int builds = 0;
  const status rc = load_mesh_tin(host, points, [&] {
    ++builds;
    write_file(folder.file("site.tin"), read_file(fixture("tilted.tin")));
  }, tin);
  EXPECT_EQ(rc, status::ok);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(host.alerts,
            std::vector<std::string>{"Triangle file does not exist.  You will automatically be "
                                     "taken to triangulation.\n"});
  ASSERT_EQ(tin.triangles.size(), 2u);
  EXPECT_EQ(tin.extents.xmax, 10);
  EXPECT_EQ(tin.extents.zmin, 100);
  EXPECT_EQ(mesh_base_preset(host, tin), "100.0000");
}

TEST(MeshPreparation, TriangleFileStillMissingEndsTheCommand) {
  TempFolder folder("mesh_stillmissing");
  RecordingHost host;
  mesh_tin tin;
  EXPECT_EQ(load_mesh_tin(host, folder.file("site.txt"), [] {}, tin), status::error);
  ASSERT_EQ(host.alerts.size(), 2u);
  EXPECT_EQ(host.alerts[1], "Could not open triangle file.  Command terminates.\n");
}

TEST(MeshPreparation, ReadsEveryRecordAndRefusesAnEmptyTin) {
  TempFolder folder("mesh_records");
  RecordingHost host;
  mesh_tin tin;
  // The last record has no line end: it is used all the same.
  write_file(folder.file("a.tin"), "0 0 3 0 10 4 10 10 5\n0 0 3 10 10 5 10 0 1");
  EXPECT_EQ(load_mesh_tin(host, folder.file("a.txt"), nullptr, tin), status::ok);
  EXPECT_EQ(tin.triangles.size(), 2u);
  EXPECT_EQ(tin.extents.zmin, 1);
  write_file(folder.file("b.tin"), "");
  EXPECT_EQ(load_mesh_tin(host, folder.file("b.txt"), nullptr, tin), status::error);
  EXPECT_EQ(host.alerts,
            std::vector<std::string>{"Triangle file holds no triangles.  Command terminates.\n"});
}

// The break is polled once a triangle read, also in the reading after the
// triangulation ran: a break ends the command before the dialog, with no
// triangle kept and no message.
TEST(MeshPreparation, ABreakWhileTheTinLoadsEndsTheCommand) {
  TempFolder folder("mesh_load_break");
  write_file(folder.file("a.tin"), "0 0 3 0 10 4 10 10 5\n0 0 3 10 10 5 10 0 1\n");
  for (int at : {0, 1}) {
    SCOPED_TRACE("break at poll " + std::to_string(at));
    RecordingHost host;
    host.break_after = at;
    mesh_tin tin;
    EXPECT_EQ(load_mesh_tin(host, folder.file("a.txt"), nullptr, tin), status::cancel);
    EXPECT_TRUE(tin.triangles.empty());
    EXPECT_TRUE(host.alerts.empty());
  }
  RecordingHost host;
  host.break_after = 1;
  mesh_tin tin;
  EXPECT_EQ(load_mesh_tin(host, folder.file("b.txt"), [&] {
    write_file(folder.file("b.tin"), read_file(folder.file("a.tin")));
  }, tin), status::cancel);
  EXPECT_EQ(host.alerts.size(), 1u);  // the tin was missing; nothing after the break
  EXPECT_TRUE(tin.triangles.empty());
}

TEST(MeshPreparation, RefusesALineThatIsNoTriangle) {
  TempFolder folder("mesh_badline");
  RecordingHost host;
  mesh_tin tin;
  write_file(folder.file("a.tin"), "0 0 3 0 10 4 10 10 5\n# west half\n0 0 3 10 10 5 10 0 1\n");
  EXPECT_EQ(load_mesh_tin(host, folder.file("a.txt"), nullptr, tin), status::error);
  EXPECT_TRUE(tin.triangles.empty());
  EXPECT_EQ(host.alerts, std::vector<std::string>{
                             "Triangle file a.tin line 2 holds \"#\", which is not a number.  "
                             "Command terminates.\n"});
}

}  // namespace
}  // namespace terrain::test
