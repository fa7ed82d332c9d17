// Contour elevations, the index test and the polylines of the contours
// command.
#include "contour_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fakehost.h"
#include "casenames.h"
#include "contourfixtures.h"
#include "status.h"

namespace terrain::test {
namespace {

using testcases::PrintTo;

// ---- elevations ------------------------------------------------------------------

struct LevelCase {
  // One row of the elevation table: start, end, dci and dii go straight to make_contour_levels,
  // and the other fields are the index_step, index_rewritten flag and ordered elevations it must
  // produce; name labels the case through testcases::ByName.
  const char* name;
  double start, end, dci, dii;
  double index_step;
  bool rewritten;
  std::vector<double> elevations;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

// Elevations are compared with exact double equality, so a case passes only if each level is the
// double nearest its typed decimal (0.3, not 0.30000000000000004) or, for a non-decimal interval,
// the running sum itself.
TEST_P(Levels, IndexStepAndElevations) {
  const LevelCase& c = GetParam();
  const contour_levels lv = make_contour_levels(c.start, c.end, c.dci, c.dii);
  EXPECT_EQ(lv.index_step, c.index_step);
  EXPECT_EQ(lv.index_rewritten, c.rewritten);
  std::vector<double> got;
  // The callback returns true on every call, so the whole run is collected.
  for_levels(lv, [&](double d) {
    got.push_back(d);
    return true;
  });
  EXPECT_EQ(got, c.elevations);
}

// Worked rows: dii equal to dci (1 and 1) becomes step 2 with the rewrite flag; 4.99995 rounds to
// step 5 without it; a dii below dci, or a zero interval, gives step 0; a start above the end or a
// zero interval gives no elevations; -2.5 to 3.7 at 1 yields the whole levels -2 to 3.
INSTANTIATE_TEST_SUITE_P(
    Settings, Levels,
    ::testing::Values(
        LevelCase{"index_equal_to_interval_doubles", 0, 2, 1, 1, 2, true, {0, 1, 2}},
        LevelCase{"index_short_of_five_by_0_00005", 0, 0, 1, 4.99995, 5, false, {0}},
        LevelCase{"truncation_toward_zero", -2.5, 3.7, 1, 5, 5, false, {-2, -1, 0, 1, 2, 3}},
        // 0.3 / 0.1 is 2.9999999999999996: the 0.3 contour is kept, and is
        // 0.3, not the sum 0.30000000000000004.
        LevelCase{"quotient_within_rounding_of_whole", 0, 0.3, 0.1, 0.5, 0.5, false,
                  {0, 0.1, 0.2, 0.3}},
        // 14 x 0.1 is 1.4000000000000001: each elevation is the decimal.
        LevelCase{"decimals_as_typed", 1.4, 1.5, 0.1, 1, 1, false, {1.4, 1.5}},
        LevelCase{"decimals_below_zero", -0.35, 0.1, 0.05, 1, 1, false,
                  {-0.35, -0.3, -0.25, -0.2, -0.15, -0.1, -0.05, 0, 0.05, 0.1}},
        LevelCase{"hundredths_at_survey_elevations", 1234.56, 1234.6, 0.01, 1, 1, false,
                  {1234.56, 1234.57, 1234.58, 1234.59, 1234.6}},
        // Halves and quarters are exact in binary: the same as the sums.
        LevelCase{"quarters", 0.5, 1.25, 0.25, 1, 1, false, {0.5, 0.75, 1, 1.25}},
        // An interval of no few decimals keeps the running sum.
        LevelCase{"no_decimal_interval", 0, 1, 1.0 / 3, 1, 1.0, false,
                  {0, 1.0 / 3, 1.0 / 3 + 1.0 / 3, 1.0 / 3 + 1.0 / 3 + 1.0 / 3}},
        LevelCase{"index_interval_below_interval", 0, 1, 1, 0.5, 0, false, {0, 1}},
        LevelCase{"start_above_end", 5, 2, 1, 5, 5, false, {}},
        LevelCase{"interval_zero", 0, 2, 0, 5, 0, false, {}}),
    testcases::ByName());

// A run from 0 to 1.5 at 0.1 draws sixteen elevations, each the double
// nearest its decimal (the running sum would reach 1.5000000000000002).
TEST(Levels, EveryElevationIsItsDecimal) {
  // From 0 to 1.5 at 0.1 gives (1.5 - 0) / 0.1 + 1 = 16 levels.
  const contour_levels lv = make_contour_levels(0, 1.5, 0.1, 1);
  std::vector<double> got;
  for_levels(lv, [&](double d) {
    got.push_back(d);
    return true;
  });
  ASSERT_EQ(got.size(), 16u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    char text[32];
    // Builds the decimal text of level i, e.g. i = 15 gives "1.5", and strtod yields the double
    // nearest it to compare against.
    std::snprintf(text, sizeof text, "%zu.%zu", i / 10, i % 10);
    EXPECT_EQ(got[i], std::strtod(text, nullptr)) << text;
  }
  // last must be the final drawn level itself, not a separately summed value.
  EXPECT_EQ(got.back(), lv.last);
}

struct IndexCase {
  const char* name;
  double z, step;
  bool index;
};

class IndexTest : public ::testing::TestWithParam<IndexCase> {};

// The cases show a tolerance around whole multiples: 9.9996 and 10.0004 count as index for step 5
// but 9.9 does not, negatives behave like positives, 0 is an index, and step 0 makes nothing an
// index.
TEST_P(IndexTest, WholeMultipleOfTheStep) {
  EXPECT_EQ(is_index_contour(GetParam().z, GetParam().step), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Elevations, IndexTest,
    ::testing::Values(IndexCase{"Multiple", 10, 5, true},
                      IndexCase{"JustBelowMultiple", 9.9996, 5, true},
                      IndexCase{"JustAboveMultiple", 10.0004, 5, true},
                      IndexCase{"TenthBelowMultiple", 9.9, 5, false},
                      IndexCase{"NegativeMultiple", -10, 5, true},
                      IndexCase{"JustAboveNegativeMultiple", -9.9996, 5, true},
                      IndexCase{"Zero", 0, 5, true},
                      IndexCase{"HalfStep", 7.5, 5, false},
                      IndexCase{"StepZero", 10, 0, false}),
    testcases::ByName());

// ---- one polyline --------------------------------------------------------------------

const contour_style style{"C", "I", 0.5, 1.5, 5};

// The style puts regular contours on "C" at width 0.5 and index contours on "I" at width 1.5, with
// index step 5. The ring at 10, a multiple of 5, goes to "I"; three edges give four vertices, the
// first repeated as the last. The one-edge chain at 7 goes to "C" with two vertices.
TEST(DrawContour, OneVertexMoreThanRecordsOnTheLayerOfItsKind) {
  RecordingHost host;
  RecordingSink sink;
  const auto ring = chain_of({{0, 0, 10}, {5, 0, 10}, {5, 5, 10}, {0, 0, 10}});
  ASSERT_EQ(drawcontour(host, sink, ring, style), status::normal);
  ASSERT_EQ(drawcontour(host, sink, chain_of({{0, 0, 7}, {1, 1, 7}}), style), status::normal);
  ASSERT_EQ(sink.polylines.size(), 2u);
  const RecordedPolyline& index = sink.polylines[0];
  EXPECT_EQ(index.layer, "I");
  EXPECT_EQ(index.width, 1.5);
  EXPECT_TRUE(same_point(index.first, {0, 0, 10}));
  ASSERT_EQ(index.vertices.size(), 4u);
  EXPECT_TRUE(same_point(index.vertices.front(), index.vertices.back()));
  EXPECT_TRUE(index.ended);
  EXPECT_EQ(sink.polylines[1].layer, "C");
  EXPECT_EQ(sink.polylines[1].width, 0.5);
  EXPECT_EQ(sink.polylines[1].vertices.size(), 2u);
  EXPECT_TRUE(host.errors.empty());
}

// Which sink call to fail: kind names the call, at is its zero-based occurrence, status is what
// the sink returns, and message is the single error line expected on the host.
struct FailureCase {
  const char* name;
  const char* kind;
  int at;
  make_status status;
  const char* message;
};

class DrawFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DrawFailure, ReportsOnTheErrorLineAndFails) {
  const FailureCase& c = GetParam();
  RecordingHost host;
  RecordingSink sink;
  sink.fail_kind = c.kind;
  sink.failat = c.at;
  sink.fail_status = c.status;
  // The three-point chain makes three vertex records, so at = 2 fails the last vertex.
  EXPECT_EQ(drawcontour(host, sink, chain_of({{0, 0, 7}, {1, 1, 7}, {2, 1, 7}}), style), status::error);
  EXPECT_EQ(host.errors, std::vector<std::string>{c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Entities, DrawFailure,
    ::testing::Values(
        FailureCase{"polyline_list", "POLYLINE", 0, make_status::no_list,
                    "SRF: Unable to create result buffer list for contour\n"},
        FailureCase{"polyline_made", "POLYLINE", 0, make_status::not_made,
                    "SRF: Unable to start contour\n"},
        FailureCase{"first_vertex_list", "VERTEX", 0, make_status::no_list,
                    "SRF: Unable to create result buffer list for vertex.\n"},
        FailureCase{"last_vertex_made", "VERTEX", 2, make_status::not_made,
                    "Unable to add contour vertex.\n"},
        FailureCase{"seqend_list", "SEQEND", 0, make_status::no_list,
                    "Unable to create result buffer to end contour\n"},
        FailureCase{"seqend_made", "SEQEND", 0, make_status::not_made, "Unable to end contour\n"}),
    testcases::ByName());

// ---- the whole drawing -------------------------------------------------------------------

// Elevation i + 0.5 at column i: contours at whole elevations run across the
// grid from its lower to its upper hull edge, four records each.
contour_tin ramp() {
  // Ten columns by two rows of 10-unit cells: elevations run from 0.5 to 10.5, so levels 1 to 10
  // each cross the four triangles of one column and draw five vertices.
  return contour_tin_of(grid_tin(10, 2, 10, [](int i, int) { return i + 0.5; }));
}

// Settings are held as text; set_defaults fills everything first, then the layers, widths and
// intervals are replaced.
project_settings settings_for(const char* dci, const char* dii) {
  project_settings s;
  set_defaults(s);
  s.dcln = "C";
  s.diln = "I";
  s.dcw = "0.5";
  s.diw = "1.5";
  s.dci = dci;
  s.dii = dii;
  return s;
}

const standard_plan_services plan;

// Levels 1 to 10 at interval 1 with index 5 give ten polylines, and only levels 5 and 10 go to
// "I". One host poll per level makes polls 10, and dii keeps its text because 5 is not rewritten.
TEST(DrawContours, RegularAndIndexContoursOnTheirLayers) {
  RecordingHost host;
  RecordingSink sink;
  project_settings s = settings_for("1", "5");
  ASSERT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "10", &s}), status::normal);
  ASSERT_EQ(sink.polylines.size(), 10u);
  for (std::size_t i = 0; i < sink.polylines.size(); ++i) {
    const RecordedPolyline& p = sink.polylines[i];
    const double level = static_cast<double>(i + 1);
    const bool index = level == 5 || level == 10;
    EXPECT_EQ(p.layer, index ? "I" : "C");
    EXPECT_EQ(p.width, index ? 1.5 : 0.5);
    EXPECT_EQ(p.first.z, level);
    ASSERT_EQ(p.vertices.size(), 5u);
    EXPECT_TRUE(same_point(p.vertices[0], p.first));
    for (const point3& v : p.vertices) EXPECT_EQ(v.z, level);
    EXPECT_TRUE(p.ended);
  }
  EXPECT_EQ(host.polls, 10);
  EXPECT_EQ(s.dii, "5");
}

TEST(DrawContours, LayersAreMadeAndClearedInTheBuildsOrder) {
  const std::vector<std::string> made{"layer C 3", "layer I 5"};
  const std::vector<std::string> erased{"erase C", "erase I"};
  for (const contour_variant& v : {srf_contours, srf2000_contours}) {
    RecordingHost host;
    RecordingSink sink;
    project_settings s = settings_for("1", "5");
    // A start above the end draws nothing, but both layers are made and cleared.
    ASSERT_EQ(draw_contours(host, sink, plan, v, ramp(), {"5", "2", &s}), status::normal);
    // Assembles the expected event order: the variant's first group, then the other.
    std::vector<std::string> expected = v.erase_layers_first ? erased : made;
    const auto& then = v.erase_layers_first ? made : erased;
    expected.insert(expected.end(), then.begin(), then.end());
    EXPECT_EQ(sink.events, expected);
    // No level lies between 5 and 2, so the host is never polled.
    EXPECT_EQ(host.polls, 0);
  }
}

// The count is checked against 100,000 before any layer is touched. From 100 to 4058857.933 at 1
// there are 4058857 - 100 + 1 = 4,058,758 levels; from 0 to 1 at 0.000001 there are 1,000,001.
TEST(DrawContours, MoreElevationsThanAnySurveyNeedsAreRefusedAtOnce) {
  // A northing in the elevation column: four million elevations at 1.
  struct Case {
    const char* start;
    const char* end;
    const char* dci;
    const char* alert;
  } cases[] = {
      {"100", "4058857.933", "1",
       "Contours from 100 to 4058857.933 at interval 1 make 4,058,758 elevations, more than "
       "100,000.  Check the elevations of the points and the interval.  Command terminates."},
      {"0", "1", "0.000001",
       "Contours from 0 to 1 at interval 0.000001 make 1,000,001 elevations, more than "
       "100,000.  Check the elevations of the points and the interval.  Command terminates."},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    RecordingSink sink;
    project_settings s = settings_for(c.dci, "5");
    EXPECT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {c.start, c.end, &s}), status::error);
    EXPECT_EQ(host.alerts, std::vector<std::string>{c.alert});
    EXPECT_TRUE(sink.events.empty());  // no layer made or cleared
    EXPECT_EQ(s.dii, "5");
  }
  // 100,000 elevations are drawn.
  RecordingHost host;
  RecordingSink sink;
  project_settings s = settings_for("0.0001", "5");
  EXPECT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"0.0001", "10", &s}), status::normal);
  EXPECT_TRUE(host.alerts.empty());
}

// at 0 fails the regular layer's list and at 1 the index layer's; each has its own message, and
// neither failure draws a polyline.
TEST(DrawContours, LayerListFailureEndsWithItsMessage) {
  for (int at : {0, 1}) {
    RecordingHost host;
    RecordingSink sink;
    sink.fail_kind = "LAYER";
    sink.failat = at;
    project_settings s = settings_for("1", "5");
    EXPECT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "10", &s}), status::error);
    EXPECT_EQ(host.errors, std::vector<std::string>{
                               at == 0 ? "SRF: Unable to make result buffer list for contour layer\n"
                                       : "SRF: Unable to make result buffer list for index contour "
                                         "layer.\n"});
    EXPECT_TRUE(sink.polylines.empty());
  }
}

// dii equal to dci is rewritten to twice the interval, stored in the host's number text "2.0000".
// With step 2, level 1 is regular and level 2 is an index.
TEST(DrawContours, IndexIntervalEqualToIntervalIsRewrittenWithTheHostsText) {
  RecordingHost host;
  RecordingSink sink;
  project_settings s = settings_for("1", "1");
  ASSERT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "4", &s}), status::normal);
  EXPECT_EQ(s.dii, "2.0000");
  ASSERT_EQ(sink.polylines.size(), 4u);
  EXPECT_EQ(sink.polylines[0].layer, "C");
  EXPECT_EQ(sink.polylines[1].layer, "I");
}

// After two polls the host reports a break, so two polylines exist and the command returns cancel
// instead of error.
TEST(DrawContours, BreakBeforeAnElevationCancels) {
  RecordingHost host;
  host.break_after = 2;
  RecordingSink sink;
  project_settings s = settings_for("1", "5");
  EXPECT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "10", &s}), status::cancel);
  EXPECT_EQ(sink.polylines.size(), 2u);
}

// The second SEQEND fails after that polyline's header and vertices were recorded, so two
// polylines are counted, the run stops there, and only one error is reported.
TEST(DrawContours, FailedPolylineStopsTheRun) {
  RecordingHost host;
  RecordingSink sink;
  sink.fail_kind = "SEQEND";
  sink.failat = 1;
  sink.fail_status = make_status::not_made;
  project_settings s = settings_for("1", "5");
  EXPECT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "10", &s}), status::error);
  EXPECT_EQ(sink.polylines.size(), 2u);
  EXPECT_EQ(host.errors, std::vector<std::string>{"Unable to end contour\n"});
}

// Smoothed, a one-segment contour below 2 units is drawn with 6 vertices.
TEST(DrawContours, SmoothedShortContourHasSixVertices) {
  // dcround "1" turns smoothing on. The triangle (0,0,0), (0,1,1), (1,1,0) is cut at 0.5 from
  // (0,0.5) to (0.5,1), about 0.71 units long. dii 1 keeps 0.5 off the index layer.
  RecordingHost host;
  RecordingSink sink;
  project_settings s = settings_for("0.5", "1");
  s.dcround = "1";
  const contour_tin tin = contour_tin_of(triangles_of("0 0 0  0 1 1  1 1 0"));
  ASSERT_EQ(draw_contours(host, sink, plan, srf_contours, tin, {"0.5", "0.5", &s}), status::normal);
  ASSERT_EQ(sink.polylines.size(), 1u);
  EXPECT_EQ(sink.polylines[0].layer, "C");
  ASSERT_EQ(sink.polylines[0].vertices.size(), 6u);
  EXPECT_TRUE(same_point(sink.polylines[0].vertices[0], {0, 0.5, 0.5}));
  // The smoothed end point is compared with a tolerance rather than exactly.
  EXPECT_NEAR(sink.polylines[0].vertices[5].x, 0.5, 1e-12);
  EXPECT_NEAR(sink.polylines[0].vertices[5].y, 1, 1e-12);

  // With dcround "0" the same contour stays one raw segment of two vertices.
  s.dcround = "0";
  RecordingSink raw;
  ASSERT_EQ(draw_contours(host, raw, plan, srf_contours, tin, {"0.5", "0.5", &s}), status::normal);
  ASSERT_EQ(raw.polylines.size(), 1u);
  EXPECT_EQ(raw.polylines[0].vertices.size(), 2u);
}

// Under default settings, widths are 0 and level 5 (the fifth polyline) lands on the default index
// layer while level 1 is regular.
TEST(DrawContours, DefaultWidthsAreZero) {
  RecordingHost host;
  RecordingSink sink;
  project_settings s;
  set_defaults(s);
  ASSERT_EQ(draw_contours(host, sink, plan, srf_contours, ramp(), {"1", "10", &s}), status::normal);
  ASSERT_FALSE(sink.polylines.empty());
  for (const RecordedPolyline& p : sink.polylines) EXPECT_EQ(p.width, 0);
  EXPECT_EQ(sink.polylines[4].layer, "ZT_Indxcontours");
  EXPECT_EQ(sink.polylines[0].layer, "ZT_Regcontours");
}

// The variants draw the same ramp alike; they differ only where a chain
// neither closes nor reaches the hull (contours_test.cpp).
TEST(DrawContours, BothBuildsDrawTheSameRamp) {
  RecordingHost host;
  RecordingSink a, b;
  project_settings s = settings_for("0.5", "2");
  ASSERT_EQ(draw_contours(host, a, plan, srf_contours, ramp(), {"0", "11", &s}), status::normal);
  ASSERT_EQ(draw_contours(host, b, plan, srf2000_contours, ramp(), {"0", "11", &s}), status::normal);
  ASSERT_EQ(a.polylines.size(), b.polylines.size());
  for (std::size_t i = 0; i < a.polylines.size(); ++i) {
    EXPECT_EQ(a.polylines[i].layer, b.polylines[i].layer);
    ASSERT_EQ(a.polylines[i].vertices.size(), b.polylines[i].vertices.size());
  }
}

}  // namespace
}  // namespace terrain::test
