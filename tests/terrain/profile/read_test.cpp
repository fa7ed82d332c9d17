// Reading triangle files and edge files into the stores: loading, unique edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "casenames.h"
#include "fakehost.h"
#include "profile.h"

namespace {

using testcases::PrintTo;

// Bit-for-bit equality of two record arrays (NaN read from "nan" included).
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

std::string file(const std::string& text) { return fake::temp_file("f.txt", text); }

TEST(ReadTriangles, LoadsRecordsInFileOrderWithLargestX) {
  // Tabs, CR LF and a last line without its line end.
  std::string path = file("0 0 1 0 10 2 10 0 3\r\n\n5\t5 4 5 15 5 15 5 6\n-3 0 0 -2 1 0 -1 0 0");
  profile::tin_store tin;
  ASSERT_TRUE(profile::readtriangles(path, tin).ok());
  ASSERT_EQ(tin.triangles.size(), 3u);
  EXPECT_EQ(tin.triangles[1].v[0].x, 5);
  EXPECT_EQ(tin.triangles[1].v[2].z, 6);
  EXPECT_EQ(tin.triangles[2].v[2].x, -1);
  EXPECT_EQ(tin.largest_x, 15);
}

TEST(ReadTriangles, LargestXIsZeroWhenEveryXIsNegative) {
  profile::tin_store tin;
  ASSERT_TRUE(profile::readtriangles(file("-3 0 0 -2 1 0 -1 0 0\n"), tin).ok());
  EXPECT_EQ(tin.triangles.size(), 1u);
  EXPECT_EQ(tin.largest_x, 0);
}

TEST(ReadTriangles, EmptyFileGivesEmptyStores) {
  fake::host h;
  profile::tin_store tin;
  profile::edge_store edges;
  EXPECT_TRUE(profile::readtriangles(file(""), tin).ok());
  profile::buildedges(h.services(), tin, edges);
  EXPECT_TRUE(tin.triangles.empty());
  EXPECT_EQ(edges.size(), 0u);
}

TEST(ReadTriangles, ABadLineEndsTheReadingWithNothingKept) {
  profile::tin_store tin;
  profile::read_result r =
      profile::readtriangles(file("0 0 1 0 10 2 10 0 3\n0 0 1 zero 10 2 10 0 3\n"), tin);
  EXPECT_EQ(r.status, profile::read_status::bad_record);
  EXPECT_EQ(r.fault,
            "Triangle file f.txt line 2 holds \"zero\", which is not a number.  Command "
            "terminates.");
  EXPECT_TRUE(tin.triangles.empty());
  EXPECT_EQ(profile::readtriangles(fake::temp_folder() + "missing.tin", tin).status,
            profile::read_status::cannot_open);
}

// ztxcut polls the break while it reads its TIN: once a triangle in both
// steps, and a break asked for early ends each before it completes.
TEST(ReadTriangles, ABreakEndsReadingAndEdgeBuildingEarly) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "0 0 1 0 10 2 10 0 3\n10 0 3 0 10 2 10 10 4\n";
  const std::string path = file(text);
  int polls = 0;
  const auto second_poll = [&] { return ++polls == 2; };
  profile::tin_store tin;
  EXPECT_EQ(profile::readtriangles(path, tin, second_poll).status,
            profile::read_status::userbreak);
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(tin.triangles.empty());

  ASSERT_TRUE(profile::readtriangles(path, tin).ok());
  fake::host h;
  profile::edge_store edges;
  polls = 0;
  EXPECT_FALSE(profile::buildedges(h.services(), tin, edges, second_poll));
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(edges.size(), 3u);  // the first triangle's only
  EXPECT_EQ(h.transcript, "\nReading TIN ....");
  polls = 0;
  profile::edge_store all;
  EXPECT_TRUE(profile::buildedges(h.services(), tin, all, [&] { return ++polls > 100; }));
  EXPECT_EQ(polls, 100);
  EXPECT_EQ(all.size(), 5u);
}

TEST(BuildEdges, SharedEdgesAreStoredOnceInRecordOrder) {
  // The second triangle repeats the first one's edge (0,10)-(10,0) reversed;
  // the third repeats the first triangle in the same direction.
  std::string path = file(
      "0 0 1 0 10 2 10 0 3\n"
      "10 0 3 0 10 2 10 10 4\n"
      "0 0 1 0 10 2 10 0 3\n");
  fake::host h;
  profile::tin_store tin;
  profile::edge_store edges;
  ASSERT_TRUE(profile::readtriangles(path, tin).ok());
  profile::buildedges(h.services(), tin, edges);
  EXPECT_EQ(h.transcript, "\nReading TIN ........ Done!");
  const std::vector<terrain::edge> want = {{{0, 0, 1}, {0, 10, 2}},
                                           {{0, 10, 2}, {10, 0, 3}},
                                           {{10, 0, 3}, {0, 0, 1}},
                                           {{0, 10, 2}, {10, 10, 4}},
                                           {{10, 10, 4}, {10, 0, 3}}};
  ASSERT_EQ(edges.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(profile::sameedge(edges.edges()[i], want[i])) << i;
    EXPECT_EQ(edges.edges()[i].a.x, want[i].a.x) << i;  // direction kept
  }
}

TEST(ReadEdgeFile, ABadLineIsNamed) {
  profile::edge_store edges;
  profile::read_result r = profile::read_edge_file(file("0 0 1 10 0 2\nnan 0 1 10 0 2\n"), edges);
  EXPECT_EQ(r.status, profile::read_status::bad_record);
  EXPECT_EQ(r.fault,
            "Edge file f.txt line 2 holds \"nan\", which is not a finite number.  Command "
            "terminates.");
}

// A triangle or edge file that cannot be opened: the message the commands
// print names no file, so the line after it names the file, as it was given,
// and why.
TEST(ReadFailureMessage, AFileThatCannotBeOpenedIsNamedWithTheReason) {
  const std::string folder = fake::temp_folder();
  profile::tin_store tin;
  profile::read_result r = profile::readtriangles(folder + "missing.tin", tin);
  EXPECT_EQ(r.status, profile::read_status::cannot_open);
  EXPECT_EQ(profile::read_failure_message(r),
            "\nCan't open point file. Command Terminates.\nCannot open triangle file " + folder +
                "missing.tin: No such file or directory.");
  profile::edge_store edges;
  r = profile::read_edge_file(folder + "none/zttin.asc", edges);
  EXPECT_EQ(r.status, profile::read_status::cannot_open);
  EXPECT_EQ(profile::read_failure_message(r),
            "\nCan't open point file. Command Terminates.\nCannot open edge file " + folder +
                "none/zttin.asc: No such file or directory.");
  // A bad line's message names the file and the line already.
  r = profile::read_edge_file(file("0 0 1 10 0\n"), edges);
  EXPECT_EQ(profile::read_failure_message(r),
            "\nEdge file f.txt line 1 holds 5 numbers, 6 expected.  Command terminates.");
}

TEST(SameEdge, ExactPointsInEitherDirection) {
  terrain::edge a{{1, 2, 3}, {4, 5, 6}};
  EXPECT_TRUE(profile::sameedge(a, {{1, 2, 3}, {4, 5, 6}}));
  EXPECT_TRUE(profile::sameedge(a, {{4, 5, 6}, {1, 2, 3}}));
  EXPECT_FALSE(profile::sameedge(a, {{1, 2, 3}, {4, 5, 6.000001}}));
  EXPECT_FALSE(profile::sameedge(a, {{1, 2, 3}, {1, 2, 3}}));
  EXPECT_TRUE(profile::sameedge({{-0.0, 0, 0}, {1, 1, 1}}, {{0.0, 0, 0}, {1, 1, 1}}));
}

TEST(ReadEdgeFile, RepeatsInEitherDirectionAreStoredOnceAtTheirFirstPlace) {
  profile::edge_store a, b;
  ASSERT_TRUE(profile::read_edge_file(file("0 0 1 10 0 2\n5 -5 3 5 5 4\n1 1 1 2 2 2\n"), a).ok());
  ASSERT_TRUE(profile::read_edge_file(
                  file("0 0 1 10 0 2\n5 -5 3 5 5 4\n10 0 2 0 0 1\n1 1 1 2 2 2\n5 -5 3 5 5 4\n"), b)
                  .ok());
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const terrain::edge& x = a.edges()[i];
    const terrain::edge& y = b.edges()[i];
    EXPECT_TRUE(x.a.x == y.a.x && x.a.y == y.a.y && x.a.z == y.a.z && x.b.x == y.b.x &&
                x.b.y == y.b.y && x.b.z == y.b.z)
        << i;
  }
}

TEST(EdgeStore, LookupMatchesAScanWithSameEdge) {
  // Many edges on a small lattice of points, so repeats are frequent.
  profile::edge_store store;
  std::vector<terrain::edge> plain;
  unsigned seed = 7;
  auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 16) % 4);
  };
  for (int i = 0; i < 3000; ++i) {
    terrain::edge e{{next(), next(), next()}, {next(), next(), next()}};
    bool known = false;
    for (const terrain::edge& p : plain) known = known || profile::sameedge(p, e);
    if (!known) plain.push_back(e);
    EXPECT_EQ(store.add_unique(e), !known);
  }
  EXPECT_EQ(store.size(), plain.size());
}

}  // namespace
