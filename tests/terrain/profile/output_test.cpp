// Station order and the profile file.
#include <gtest/gtest.h>

#include "casenames.h"
#include "fakehost.h"
#include "profile.h"

namespace {

using testcases::PrintTo;

using profile::profilepoint;

std::vector<profilepoint> with_stations(const std::vector<double>& stations) {
  std::vector<profilepoint> p;
  for (size_t i = 0; i < stations.size(); ++i) p.push_back({stations[i], double(i)});
  return p;
}

struct order_case {
  const char* name;
  std::vector<double> stations;
  std::vector<size_t> written;  // positions, in file order
};

class OrderStations : public testing::TestWithParam<order_case> {};

TEST_P(OrderStations, WritesThePartsSequence) {
  const order_case& c = GetParam();
  std::vector<profilepoint> p = with_stations(c.stations);
  EXPECT_EQ(profile::orderstations(p), c.written);
  EXPECT_EQ(profile::order_stations_plain(p), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderStations,
    testing::Values(
        // Both 5 lines are the first point recorded at 5.
        order_case{"RepeatedMiddle", {0, 5, 5, 10}, {0, 1, 1, 3}},
        // 0, 5, 7, 7, 10: the surplus middle line repeats the last one written.
        order_case{"RepeatBeforeLarger", {0, 5, 5, 7, 10}, {0, 1, 3, 3, 4}},
        order_case{"OneCrossingTwice", {4}, {0, 0}},
        order_case{"None", {}, {}},
        order_case{"Unordered", {10, 0, 5, 7}, {1, 2, 3, 0}},
        order_case{"FirstOfLowestAndHighest", {3, 1, 9, 1, 9}, {1, 0, 0, 0, 2}},
        // Every crossing at one station (a line through a TIN vertex): the
        // middle lines repeat point 0.
        order_case{"AllEqual", {104, 104, 104, 104}, {0, 0, 0, 0}},
        order_case{"NegativeZero", {-0.0, 0.0, 2, 1}, {0, 3, 3, 2}}),
    testcases::ByName());

TEST(OrderStations, SortMatchesThePlainPasses) {
  unsigned seed = 9;
  for (int round = 0; round < 300; ++round) {
    std::vector<double> s;
    size_t n = 1 + round % 40;
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      s.push_back(double((seed >> 10) % (1 + round % 12)));  // many repeats
    }
    std::vector<profilepoint> p = with_stations(s);
    ASSERT_EQ(profile::orderstations(p), profile::order_stations_plain(p)) << round;
  }
}

TEST(ProfileLine, SixDecimals) {
  EXPECT_EQ(profile::profile_line(104, 5), "104.000000 5.000000\n");
  EXPECT_EQ(profile::profile_line(-0.0000004, 1234567.25), "-0.000000 1234567.250000\n");
}

struct write_case {
  const char* name;
  std::optional<double> start, end;
  const char* text;
};

class WriteProfile : public testing::TestWithParam<write_case> {};

TEST_P(WriteProfile, EndLinesAboveOneTenthOnly) {
  const write_case& c = GetParam();
  fake::host h;
  std::string path = fake::temp_folder() + "out.pfl";
  h.files.push_back({RTNORM, 0, 0, path});
  profile::profile_ends ends;
  ends.start_station = 100;
  ends.start_elevation = c.start;
  ends.end_station = 130;
  ends.end_elevation = c.end;
  std::vector<profilepoint> p = {{110, 7.5}, {105, 6.25}, {120, 8}};
  EXPECT_EQ(profile::writeprofile(h.services(), p, &ends), profile::write_status::written);
  EXPECT_EQ(h.transcript, "[getfiled Name of PROFILE file to create||pfl|5]");
  EXPECT_EQ(fake::read_file(path), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WriteProfile,
    testing::Values(
        write_case{"Both", 3.5, 9.25,
                  "100.000000 3.500000\n105.000000 6.250000\n110.000000 7.500000\n"
                  "120.000000 8.000000\n130.000000 9.250000\n"},
        write_case{"StartAtOneTenth", 0.1, 9.25,
                  "105.000000 6.250000\n110.000000 7.500000\n120.000000 8.000000\n"
                  "130.000000 9.250000\n"},
        write_case{"EndOutside", 3.5, std::nullopt,
                  "100.000000 3.500000\n105.000000 6.250000\n110.000000 7.500000\n"
                  "120.000000 8.000000\n"},
        write_case{"Neither", std::nullopt, -1.0,
                  "105.000000 6.250000\n110.000000 7.500000\n120.000000 8.000000\n"}),
    testcases::ByName());

TEST(WriteProfile, NoCrossingGivesTheMessageAndNoDialog) {
  fake::host h;
  EXPECT_EQ(profile::writeprofile(h.services(), {}, nullptr), profile::write_status::no_profile);
  EXPECT_EQ(h.transcript, "\nUnable to extract profile!");
}

TEST(WriteProfile, DismissedDialogWritesNothing) {
  fake::host h;
  h.files.push_back({RTCAN});
  EXPECT_EQ(profile::writeprofile(h.services(), {{1, 2}}, nullptr),
            profile::write_status::dismissed);
  EXPECT_EQ(h.transcript, "[getfiled Name of PROFILE file to create||pfl|5]");
}

// The message names neither the file nor why: a line of its own follows that
// does.
TEST(WriteProfile, FileThatCannotBeCreated) {
  fake::host h;
  const std::string path = fake::temp_folder() + "missing/out.pfl";
  h.files.push_back({RTNORM, 0, 0, path});
  EXPECT_EQ(profile::writeprofile(h.services(), {{1, 2}}, nullptr),
            profile::write_status::cannot_create);
  EXPECT_EQ(h.transcript,
            "[getfiled Name of PROFILE file to create||pfl|5]"
            "\nCan't create profile file. Command Terminates.\nCannot create profile file " +
                path + ": No such file or directory.");
}

// One rule for every profile command: only a profile file that could not be
// made or written fails it; no crossing and a dismissed dialog do not.
TEST(WriteProfile, OnlyAFileThatCannotBeMadeFailsTheCommand) {
  EXPECT_EQ(profile::command_status(profile::write_status::written), RTNORM);
  EXPECT_EQ(profile::command_status(profile::write_status::no_profile), RTNORM);
  EXPECT_EQ(profile::command_status(profile::write_status::dismissed), RTNORM);
  EXPECT_EQ(profile::command_status(profile::write_status::cannot_create), RTERROR);
}

TEST(WriteProfile, OneCrossingIsWrittenTwice) {
  fake::host h;
  std::string path = fake::temp_folder() + "one.pfl";
  h.files.push_back({RTNORM, 0, 0, path});
  profile::writeprofile(h.services(), {{104, 5}}, nullptr);
  EXPECT_EQ(fake::read_file(path), "104.000000 5.000000\n104.000000 5.000000\n");
}

// ztexpro of ZTQXptdump: the end lines from the TIN at the alignment's ends.
// On this TIN the ray from the end point (10, 0) passes through the vertex
// (20, 0); the point lies inside at elevation 1, so the end line is written.
TEST(ProfileAlignment, EndLineWhereTheRayMeetsAVertex) {
  fake::host h;
  profile::tin_store tin;
  profile::edge_store edges;
  ASSERT_TRUE(profile::readtriangles(fake::temp_file("t.tin", "4 -5 1 4 5 1 20 0 1\n"), tin).ok());
  profile::buildedges(h.services(), tin, edges);
  std::string path = fake::temp_folder() + "a.pfl";
  h.files.push_back({RTNORM, 0, 0, path});
  const int64_t ent[2] = {h.addlwpolyline({{0, 0, 0}, {10, 0, 0}}), 1};
  EXPECT_EQ(profile::profile_alignment(h.services(), ent, 0, edges, &tin),
            profile::write_status::written);
  // The start (0, 0) lies outside: no start line.
  EXPECT_EQ(fake::read_file(path), "4.000000 1.000000\n4.000000 1.000000\n10.000000 1.000000\n");
}

TEST(ProfileAlignment, AlignmentInsideOneTriangleHasNoProfile) {
  fake::host h;
  profile::tin_store tin;
  tin.triangles = {{{{0, 0, 5}, {0, 100, 5}, {100, 0, 5}}}};
  tin.largest_x = 100;
  profile::edge_store edges;
  edges.append({{0, 0, 5}, {0, 100, 5}});
  edges.append({{0, 100, 5}, {100, 0, 5}});
  edges.append({{100, 0, 5}, {0, 0, 5}});
  const int64_t ent[2] = {h.addlwpolyline({{10, 10, 0}, {20, 20, 0}}), 1};
  EXPECT_EQ(profile::profile_alignment(h.services(), ent, 0, edges, &tin),
            profile::write_status::no_profile);
  EXPECT_EQ(h.transcript, "\nUnable to extract profile!");
}

}  // namespace
