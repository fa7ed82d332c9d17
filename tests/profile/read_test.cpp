// Reading triangle files and edge files: counting, loading, unique edges.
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
bool samebits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

struct openfile {
  std::FILE* f;
  explicit openfile(const std::string& text) : f(std::fopen(fake::tempfile("f.txt", text).c_str(), "r")) {}
  ~openfile() {
    if (f) std::fclose(f);
  }
};

struct countcase {
  const char* name;
  const char* text;
  int fields;
  long count;
  bool ok;
  long badrecord;
};

class CountRecords : public testing::TestWithParam<countcase> {};

TEST_P(CountRecords, CountsReadAttempts) {
  const countcase& c = GetParam();
  openfile in(c.text);
  long count = -1;
  profile::readresult r = profile::countrecords(in.f, c.fields, count);
  EXPECT_EQ(r.ok, c.ok);
  if (c.ok)
    EXPECT_EQ(count, c.count);
  else
    EXPECT_EQ(r.badrecord, c.badrecord);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CountRecords,
    testing::Values(
        countcase{"EmptyFile", "", 9, 2, true, 0},
        countcase{"TwoLinesWithLineEnds", "1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 8 9\n", 9, 4, true, 0},
        countcase{"LastLineWithoutLineEnd", "1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 8 9", 9, 3, true, 0},
        countcase{"EdgeRecords", "1 2 3 4 5 6\n6 5 4 3 2 1\n7 7 7 8 8 8\n", 6, 5, true, 0},
        countcase{"MarkerLine", "This file was created by Profile Cutter and may be deleted.", 6, 0,
                  false, 1},
        countcase{"TextAfterTwoRecords", "1 2 3 4 5 6\n1 2 3 4 5 7\nx 1 2 3 4 5\n", 6, 0, false, 3},
        countcase{"ShortRecordBeforeText", "1 2 3 4 5 6\n1 2 3 end\n", 6, 0, false, 2}),
    testcases::ByName());

TEST(ReadTriangles, LoadsRecordsInFileOrderWithLargestX) {
  // Numbers split over lines and separated by tabs read as the written form.
  openfile in("0 0 1 0 10 2 10 0 3\n5\t5 4 5 15 5\n15 5 6\n-3 0 0 -2 1 0 -1 0 0");
  profile::tinstore tin;
  ASSERT_TRUE(profile::readtriangles(in.f, tin).ok);
  ASSERT_EQ(tin.triangles.size(), 2u);  // the last record meets the end of the file
  EXPECT_EQ(tin.counted, 4);
  EXPECT_EQ(tin.triangles[1].x1, 5);
  EXPECT_EQ(tin.triangles[1].z3, 6);
  EXPECT_EQ(tin.largestx, 15);
}

TEST(ReadTriangles, LargestXIsZeroWhenEveryXIsNegative) {
  openfile in("-3 0 0 -2 1 0 -1 0 0\n");
  profile::tinstore tin;
  ASSERT_TRUE(profile::readtriangles(in.f, tin).ok);
  EXPECT_EQ(tin.triangles.size(), 1u);
  EXPECT_EQ(tin.largestx, 0);
}

TEST(ReadTriangles, EmptyFileGivesEmptyStores) {
  openfile in("");
  fake::host h;
  profile::tinstore tin;
  profile::edgestore edges;
  EXPECT_TRUE(profile::readtriangles(in.f, tin).ok);
  EXPECT_TRUE(profile::buildedges(h.services(), in.f, edges).ok);
  EXPECT_TRUE(tin.triangles.empty());
  EXPECT_EQ(edges.size(), 0u);
}

TEST(ReadTriangles, StopsAtTextThatIsNotNumbers) {
  openfile in("0 0 1 0 10 2 10 0 3\n0 0 1 zero 10 2 10 0 3\n");
  profile::tinstore tin;
  profile::readresult r = profile::readtriangles(in.f, tin);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.badrecord, 2);
}

TEST(BuildEdges, SharedEdgesAreStoredOnceInRecordOrder) {
  // The second triangle repeats the first one's edge (0,10)-(10,0) reversed;
  // the third repeats the first triangle in the same direction.
  openfile in(
      "0 0 1 0 10 2 10 0 3\n"
      "10 0 3 0 10 2 10 10 4\n"
      "0 0 1 0 10 2 10 0 3\n");
  fake::host h;
  profile::edgestore edges;
  ASSERT_TRUE(profile::buildedges(h.services(), in.f, edges).ok);
  EXPECT_EQ(h.transcript, "\nReading TIN ........ Done!");
  const std::vector<profile::edge> want = {
      {0, 0, 1, 0, 10, 2}, {0, 10, 2, 10, 0, 3}, {10, 0, 3, 0, 0, 1},
      {0, 10, 2, 10, 10, 4}, {10, 10, 4, 10, 0, 3}};
  ASSERT_EQ(edges.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(profile::sameedge(edges.edges()[i], want[i])) << i;
    EXPECT_EQ(edges.edges()[i].x1, want[i].x1) << i;  // direction kept
  }
}

TEST(BuildEdges, FromLoadedTrianglesAsFromTheFile) {
  openfile in(
      "0 0 1 0 10 2 10 0 3\n"
      "10 0 3 0 10 2 10 10 4\n"
      "0 0 1 0 10 2 10 0 3\n"
      "10 10 4 0 10 2 5 20 1\n");
  fake::host a, b;
  profile::tinstore tin;
  profile::edgestore fromfile, fromtin;
  ASSERT_TRUE(profile::readtriangles(in.f, tin).ok);
  ASSERT_TRUE(profile::buildedges(a.services(), in.f, fromfile).ok);
  profile::buildedges(b.services(), tin, fromtin);
  EXPECT_EQ(a.transcript, b.transcript);
  EXPECT_TRUE(samebits(fromfile.edges(), fromtin.edges()));
}

// Plain decimal numbers are converted without "%lf"; every other form goes
// through it. Both must read every file alike, bit for bit.
TEST(Reading, FastConversionReadsAsPercentLf) {
  const char* texts[] = {
      "1 2 3 4 5 6 7 8 9\n",
      "+1 -2 3. .5 1e3 -1.5E-2 -0 0.1 7\r\n7 8 9 10 11 12 13 14 15",
      "1 2 3 4 5 6 7 8 9\n0x1p3 2 3 4 5 6 7 8 9\n",
      "inf 2 3 nan 5 6 7 8 9\n1 2 3 4 5 6 7 8 9\n",
      "1 2 3 4 5 6 7 8 9\n1e 2 3 4 5 6 7 8 9\n",
      "1 2 3 4 5 6 7 8 9\n1e+ 2 3 4 5 6 7 8 9\n",
      "1 2 3 4 5 6 7 8 9x\n1 2 3 4 5 6 7 8 9\n",
      "1e999 2 3 4 5 6 7 8 9\n1e-400 4.9e-324 1 1 1 1 1 1 1\n",
      "1 2 3\t4\v5\f6 7\n8\n9 \n",
      "1 2 3 4 5 6 7 8 9",
      "1 2 3 4 5 6 7 8 9 \n  ",
      "- 1 2 3 4 5 6 7 8 9\n",
      "",
      "   \n\n",
      "1.7976931348623157e308 123456789012345678901234567890 2 3 4 5 6 7 8\n"
      "0.30000000000000004 2.2250738585072014e-308 3 4 5 6 7 8 9\n"
      "1 2 3 4 5 6\n",
  };
  auto readall = [](const char* text, bool plain, profile::tinstore& tin, profile::edgestore& e,
                    profile::readresult& r6, profile::readresult& r9, long& c6) {
    profile::setplainreading(plain);
    openfile in(text);
    r9 = profile::readtriangles(in.f, tin);
    r6 = profile::readedgefile(in.f, e);
    profile::countrecords(in.f, 6, c6);
    profile::setplainreading(false);
  };
  for (const char* text : texts) {
    profile::tinstore ta, tb;
    profile::edgestore ea, eb;
    profile::readresult a6, a9, b6, b9;
    long ca = 0, cb = 0;
    readall(text, false, ta, ea, a6, a9, ca);
    readall(text, true, tb, eb, b6, b9, cb);
    EXPECT_EQ(a9.ok, b9.ok) << text;
    EXPECT_EQ(a9.badrecord, b9.badrecord) << text;
    EXPECT_EQ(a6.ok, b6.ok) << text;
    EXPECT_EQ(a6.badrecord, b6.badrecord) << text;
    EXPECT_EQ(ta.counted, tb.counted) << text;
    EXPECT_EQ(ca, cb) << text;
    EXPECT_TRUE(samebits(ta.triangles, tb.triangles)) << text;
    EXPECT_TRUE(samebits(ea.edges(), eb.edges())) << text;
  }
}

TEST(SameEdge, ExactPointsInEitherDirection) {
  profile::edge a{1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(profile::sameedge(a, {1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(profile::sameedge(a, {4, 5, 6, 1, 2, 3}));
  EXPECT_FALSE(profile::sameedge(a, {1, 2, 3, 4, 5, 6.000001}));
  EXPECT_FALSE(profile::sameedge(a, {1, 2, 3, 1, 2, 3}));
  EXPECT_TRUE(profile::sameedge({-0.0, 0, 0, 1, 1, 1}, {0.0, 0, 0, 1, 1, 1}));
}

TEST(ReadEdgeFile, RepeatsInEitherDirectionAreStoredOnceAtTheirFirstPlace) {
  openfile once("0 0 1 10 0 2\n5 -5 3 5 5 4\n1 1 1 2 2 2\n");
  openfile repeated("0 0 1 10 0 2\n5 -5 3 5 5 4\n10 0 2 0 0 1\n1 1 1 2 2 2\n5 -5 3 5 5 4\n");
  profile::edgestore a, b;
  ASSERT_TRUE(profile::readedgefile(once.f, a).ok);
  ASSERT_TRUE(profile::readedgefile(repeated.f, b).ok);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const profile::edge& x = a.edges()[i];
    const profile::edge& y = b.edges()[i];
    EXPECT_TRUE(x.x1 == y.x1 && x.y1 == y.y1 && x.z1 == y.z1 && x.x2 == y.x2 && x.y2 == y.y2 &&
                x.z2 == y.z2)
        << i;
  }
}

TEST(EdgeStore, LookupMatchesAScanWithSameEdge) {
  // Many edges on a small lattice of points, so repeats are frequent.
  profile::edgestore store;
  std::vector<profile::edge> plain;
  unsigned seed = 7;
  auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 16) % 4);
  };
  for (int i = 0; i < 3000; ++i) {
    profile::edge e{next(), next(), next(), next(), next(), next()};
    bool known = false;
    for (const profile::edge& p : plain) known = known || profile::sameedge(p, e);
    if (!known) plain.push_back(e);
    EXPECT_EQ(store.addunique(e), !known);
  }
  EXPECT_EQ(store.size(), plain.size());
}

}  // namespace
