// Triangle and edge files: one record a line, read strictly; the first bad
// line named with its file.
#include "triangle_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "fakehost.h"
#include "record_check.h"

namespace terrain {
namespace {

// The tail every fault message in this file ends with; each expected message below is a sentence
// about the bad line followed by it.
const std::string ends = "  Command terminates.";

// Each case must read cleanly: lines holding only spaces, tabs or a CR count for nothing, so both
// the empty file and the blank-lines file give tin_read::read with zero triangles.
TEST(TriangleFile, ReadsEveryLineThatIsOneTriangle) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t triangles;
  } cases[] = {
      {"empty file", "", 0},
      {"blank lines only", "\n  \n\t\r\n", 0},
      {"one line a triangle", "0 0 1 0 10 2 10 0 3\n10 0 3 0 10 2 10 10 4\n", 2},
      {"blank lines between", "\n0 0 1 0 10 2 10 0 3\n\n\n10 0 3 0 10 2 10 10 4\n\n", 2},
      {"last line without its line end", "0 0 1 0 10 2 10 0 3\n10 0 3 0 10 2 10 10 4", 2},
      {"CR LF, tabs, exponents, signs", "0\t0 1e0 0 +10 2 10 0 -3\r\n", 1},
  };
  // One a.tin path is rewritten for each case, so each read sees only that case's text.
  test::TempFolder dir("trianglefile_good");
  for (const Case& c : cases) {
    test::write_file(dir.file("a.tin"), c.text);
    std::vector<triangle> ts;
    std::string fault;
    EXPECT_EQ(read_triangle_file(dir.file("a.tin"), ts, &fault), tin_read::read) << c.name;
    EXPECT_EQ(ts.size(), c.triangles) << c.name;
    // The fault string starts empty and must stay empty, so a clean read writes nothing to it.
    EXPECT_EQ(fault, "") << c.name;
  }
  std::vector<triangle> ts;
  // Nine numbers a line fill v[0], v[1] and v[2] as x, y, z in turn: the second line "10 0 3 0 10
  // 2 10 10 4" gives v[0].x = 10 and v[2].z = 4.
  test::write_file(dir.file("a.tin"), "0 0 1 0 10 2 10 0 3\n10 0 3 0 10 2 10 10 4");
  ASSERT_EQ(read_triangle_file(dir.file("a.tin"), ts), tin_read::read);
  EXPECT_EQ(ts[1].v[0].x, 10);
  EXPECT_EQ(ts[1].v[2].z, 4);
  // Called without a fault string, so that argument is optional; a missing file gives cannot_open
  // rather than bad_record.
  EXPECT_EQ(read_triangle_file(dir.file("missing.tin"), ts), tin_read::cannot_open);
}

TEST(TriangleFile, RefusesTheFirstBadLineWithItsFileAndNumber) {
  const std::string one = "0 0 1 0 10 2 10 0 3\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"a comment in the middle", one + "# north half\n" + one,
       "Triangle file a.tin line 2 holds \"#\", which is not a number." + ends},
      {"a header line", "x1 y1 z1 x2 y2 z2 x3 y3 z3\n" + one,
       "Triangle file a.tin line 1 holds \"x1\", which is not a number." + ends},
      {"commas", one + "0,0,1,0,10,2,10,0,3\n",
       "Triangle file a.tin line 2 holds \"0,0,1,0,10,2,10,0,3\", which is not a number." + ends},
      {"a short line", one + "\n0 0 1 0 10\n" + one,
       "Triangle file a.tin line 3 holds 5 numbers, 9 expected." + ends},
      {"a record over two lines", "0 0 1 0 10 2\n10 0 3\n",
       "Triangle file a.tin line 1 holds 6 numbers, 9 expected." + ends},
      {"a long line", "0 0 1 0 10 2 10 0 3 4\n",
       "Triangle file a.tin line 1 holds 10 numbers, 9 expected." + ends},
      {"nan", "nan 0 1 0 10 2 10 0 3\n",
       "Triangle file a.tin line 1 holds \"nan\", which is not a finite number." + ends},
      {"inf last, without line end", one + "0 0 1 0 10 2 10 0 inf",
       "Triangle file a.tin line 2 holds \"inf\", which is not a finite number." + ends},
      {"beyond a survey", "0 0 1 0 10 2 1e10 0 3\n",
       "Triangle file a.tin line 1 holds \"1e10\", beyond any survey's coordinates (more than "
       "1e9 from 0)." + ends},
  };
  test::TempFolder dir("trianglefile_bad");
  for (const Case& c : cases) {
    test::write_file(dir.file("a.tin"), c.text);
    std::vector<triangle> ts;
    std::string fault;
    EXPECT_EQ(read_triangle_file(dir.file("a.tin"), ts, &fault), tin_read::bad_record) << c.name;
    // Nothing is kept even when good lines come before the bad one.
    EXPECT_TRUE(ts.empty()) << c.name;
    EXPECT_EQ(fault, c.message) << c.name;
  }
}

// The break is polled once a triangle: one asked for early ends the
// reading there, with nothing kept.
TEST(TriangleFile, ABreakEndsTheReadingEarly) {
  test::TempFolder dir("trianglefile_break");
  std::string text;
  for (int i = 0; i < 100; ++i) text += "0 0 1 0 10 2 10 0 3\n";
  test::write_file(dir.file("a.tin"), text);
  std::vector<triangle> ts;
  int polls = 0;
  // The break is asked for at the second poll, after one triangle has been read, yet the result is
  // userbreak and the vector stays empty.
  EXPECT_EQ(read_triangle_file(dir.file("a.tin"), ts, nullptr, [&] { return ++polls == 2; }),
            tin_read::userbreak);
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(ts.empty());
  polls = 0;
  // A break that is never asked for within 100 polls counts exactly 100 polls, one for each
  // triangle and none more at the end of the file.
  EXPECT_EQ(read_triangle_file(dir.file("a.tin"), ts, nullptr, [&] { return ++polls > 100; }),
            tin_read::read);
  EXPECT_EQ(polls, 100);
  EXPECT_EQ(ts.size(), 100u);
}

// A copy polls the break once a triangle (once a block when the bytes are
// copied as they are): a break at any poll leaves the target as it was and
// no temporary beside it.
TEST(TriangleFile, ABreakEndsACopyWithTheTargetAsItWas) {
  test::TempFolder dir("trianglefile_copy_break");
  std::string text;
  // The copy is expected to equal this text byte for byte in both modes, so the source is written
  // with six decimals.
  for (int i = 0; i < 50; ++i) text += "0.000000 0.000000 1.000000 0.000000 10.000000 2.000000 10.000000 0.000000 3.000000\n";
  test::write_file(dir.file("source.tin"), text);
  const std::string earlier = "1.000000 1.000000 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000 1.000000\n";
  const std::function<bool(const triangle&)> keep_all = [](const triangle&) { return true; };
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "triangle by triangle" : "bytes as they are");
    // An empty std::function selects the mode labelled "bytes as they are"; keep_all keeps every
    // triangle in the other mode.
    const auto& keep = filtered ? keep_all : std::function<bool(const triangle&)>{};
    int polls = 0;
    test::write_file(dir.file("site.tin"), earlier);
    // A break that is never true counts every poll of a whole copy; that count bounds the loop
    // below.
    ASSERT_EQ(copy_triangle_file(dir.file("source.tin"), dir.file("site.tin"), keep,
                                 fileio::write_mode::replace, nullptr, [&] { return ++polls < 0; }),
              copy_result::done);
    EXPECT_EQ(test::read_file(dir.file("site.tin")), text);
    // Once a triangle (or block), and once more before the copy takes the
    // target's place.
    if (filtered) EXPECT_EQ(polls, 51);
    else EXPECT_GE(polls, 2);
    const int unbroken = polls;
    // The break is tried at each poll in turn. Every try must give userbreak, stop at exactly that
    // poll, and leave site.tin holding the earlier text.
    for (int at = 1; at <= unbroken; ++at) {
      SCOPED_TRACE("break at poll " + std::to_string(at));
      test::write_file(dir.file("site.tin"), earlier);
      polls = 0;
      EXPECT_EQ(copy_triangle_file(dir.file("source.tin"), dir.file("site.tin"), keep,
                                   fileio::write_mode::replace, nullptr,
                                   [&] { return ++polls == at; }),
                copy_result::userbreak);
      EXPECT_EQ(polls, at);
      EXPECT_EQ(test::read_file(dir.file("site.tin")), earlier);
      // Two entries, source.tin and site.tin, show that no temporary file was left behind.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                              std::filesystem::directory_iterator{}),
                2);
    }
  }
}

TEST(TriangleFile, EdgeFilesHoldSixNumbersALine) {
  test::TempFolder dir("edgefile");
  test::write_file(dir.file("zttin.asc"), "0 0 1 10 0 2\n\n5 -5 3 5 5 4\nnan 0 1 10 0 2\n");
  edge_reader in;
  ASSERT_TRUE(in.open(dir.file("zttin.asc")));
  edge e;
  ASSERT_TRUE(in.next(e));
  ASSERT_TRUE(in.next(e));
  EXPECT_EQ(e.a.x, 5);
  EXPECT_EQ(e.b.z, 4);
  EXPECT_FALSE(in.next(e));
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(in.fault(), "Edge file zttin.asc line 4 holds \"nan\", which is not a finite number." + ends);
}

// The strict reader against two oracles on a file larger than its buffer,
// with lines across every chunk boundary: the scanf-like reader for the
// numbers, bit for bit, and the whole-text check for the verdict.
TEST(TriangleFile, ReadsAsTheScanfReaderOnALargeFile) {
  test::TempFolder dir("trianglefile_large");
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> survey(-5e6, 5e6);
  std::uniform_int_distribution<int> form(0, 5);
  std::string text;
  // The loop runs until the text is at least 3 MiB. Numbers come in %.17g, %.3e or %lf form; a tab
  // follows the %lf form whose draw is 2, and CR LF ends a record whose last draw is 3.
  while (text.size() < 3u << 20) {
    for (int k = 0; k < 9; ++k) {
      const double v = survey(gen);
      const int f = form(gen);
      char number[64];
      if (f == 0) std::snprintf(number, sizeof number, "%.17g", v);
      else if (f == 1) std::snprintf(number, sizeof number, "%.3e", v);
      else std::snprintf(number, sizeof number, "%lf", v);
      text += number;
      text += k < 8 ? (f == 2 ? "\t" : " ") : (f == 3 ? "\r\n" : "\n");
    }
  }
  test::write_file(dir.file("big.tin"), text);
  // An empty result from the whole-text check means every line holds nine finite numbers.
  ASSERT_EQ(check_records(text, kTriangleRecords), "");
  std::vector<triangle> strict, scanned;
  ASSERT_EQ(read_triangle_file(dir.file("big.tin"), strict), tin_read::read);
  number_reader in;
  ASSERT_TRUE(in.open(dir.file("big.tin")));
  triangle t;
  while (in.read_triangle(t) == number_read_status::complete) scanned.push_back(t);
  ASSERT_EQ(strict.size(), scanned.size());
  // Comparing the raw bytes makes any difference in rounding, even in the last bit of one
  // coordinate, fail the test.
  EXPECT_EQ(std::memcmp(strict.data(), scanned.data(), strict.size() * sizeof(triangle)), 0);

  // A bad line far into the file is named as the whole-text check names it.
  const std::size_t cut = text.find('\n', 2u << 20) + 1;
  text.insert(cut, "1 2 3\n");
  test::write_file(dir.file("big.tin"), text);
  std::string fault;
  ASSERT_EQ(read_triangle_file(dir.file("big.tin"), strict, &fault), tin_read::bad_record);
  const std::string whole = check_records(text, kTriangleRecords);
  // The whole-text check's message carries no file name, so the expected message is that text with
  // "big.tin" inserted after "Triangle file"; the line number and the wording must match.
  EXPECT_EQ(fault, "Triangle file big.tin" + whole.substr(std::strlen("Triangle file")));
}

}  // namespace
}  // namespace terrain
