// Strict reading of number files: one record per line, finite numbers in a
// survey's range, the first bad line named.
#include "record_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "fakehost.h"

namespace terrain {
namespace {

// Every refusal message below ends with this text.
const std::string ends = "  Command terminates.";

TEST(RecordCheck, AcceptsWhatTheFilesHold) {
  struct Case {
    const char* name;
    const char* text;
    // In the last case the rule is built in place: the name the messages use, the count of numbers
    // a line must hold, and the separator.
    record_rule rule;
  } cases[] = {
      {"empty file", "", kPointRecords},
      {"blank lines anywhere", "\n1 2 3\n\n  \t\n4 5 6\n\n", kPointRecords},
      {"last line without its line end", "1 2 3\n4 5 6", kPointRecords},
      {"CR LF", "1 2 3\r\n4 5 6\r\n", kPointRecords},
      {"tabs and exponents", "1e3\t-2.5E-1 +3\n", kPointRecords},
      {"survey coordinates", "744405.627 4059351.435 439.742\n", kPointRecords},
      {"the largest coordinate", "1e9 -1e9 0\n", kPointRecords},
      {"fault records in 3D", "1 2 3 4 5 6\n", fault_records(3)},
      {"fault records in 2D", "1 2 3 4\n", fault_records(2)},
      {"comma-separated", "10, 100.5,0,\t5,20,5\r\n", {"Section file", 6, ','}},
  };
  // Each accepted text gives an empty message. The case name is streamed so that a failure says
  // which case it was.
  for (const Case& c : cases) EXPECT_EQ(check_records(c.text, c.rule), "") << c.name;
}

TEST(RecordCheck, NamesTheFirstBadLine) {
  struct Case {
    const char* name;
    const char* text;
    record_rule rule;
    // The whole message the check must give, including the ending.
    std::string message;
  } cases[] = {
      {"a short line", "0 0 10\n100 0 10\n0 100 10\n100 100 10\n50 50\n40 60 12\n", kPointRecords,
       "Point file line 5 holds 2 numbers, 3 expected." + ends},
      {"a long line", "1 2 3 4\n", kPointRecords, "Point file line 1 holds 4 numbers, 3 expected." + ends},
      {"one number", "\n\n7\n", kPointRecords, "Point file line 3 holds 1 number, 3 expected." + ends},
      {"a typo", "l9.375 5 100 40 45 102\n", fault_records(3),
       "Fault line file line 1 holds \"l9.375\", which is not a number." + ends},
      {"a 3D fault file read as 2D", "1 2 3 4 5 6\n", fault_records(2),
       "Fault line file line 1 holds 6 numbers, 4 expected." + ends},
      {"a comment", "1 2 3 4 5 6\n# road edge\n", kBoundaryRecords,
       "Boundary file line 2 holds \"#\", which is not a number." + ends},
      {"commas in a white-space file", "1,2,3\n", kPointRecords,
       "Point file line 1 holds \"1,2,3\", which is not a number." + ends},
      {"nan", "nan 0 1\n", kPointRecords, "Point file line 1 holds \"nan\", which is not a finite number." + ends},
      {"inf", "1 2 -inf\n", kPointRecords, "Point file line 1 holds \"-inf\", which is not a finite number." + ends},
      {"a number too large for a double", "1 2 1e999\n", kPointRecords,
       "Point file line 1 holds \"1e999\", which is not a finite number." + ends},
      {"beyond any survey", "1 2 3\n1e154 50 100\n", kPointRecords,
       "Point file line 2 holds \"1e154\", beyond any survey's coordinates (more than 1e9 from 0)." + ends},
      {"an empty field", "1,,3,4,5,6\n", {"Section file", 6, ','},
       "Section file line 1 holds an empty field where a number belongs." + ends},
  };
  for (const Case& c : cases) EXPECT_EQ(check_records(c.text, c.rule), c.message) << c.name;
}

// A line of a point number, three coordinates and a description, comma- or space-separated, gets a
// message of its own. An empty description still counts as one.
TEST(RecordCheck, PointExportsGivenAsPointFilesSayWhichFormIsExpected) {
  const std::string message =
      "Point file line 1 holds a PNEZD or PENZD record (point number, coordinates, "
      "description); a point file holds easting, northing and elevation, three numbers per "
      "line." + ends;
  // The expected message is the same whatever the separator or the point number.
  for (const char* text : {"1,4059351.435,744405.627,439.742,FENCE\n",
                           "17 4059351.435 744405.627 439.742 FENCE\n",
                           "3,4059351.435,744405.627,439.742,\n"})
    EXPECT_EQ(check_records(text, kPointRecords), message) << text;
  // Four numbers and no description are simply one too many.
  EXPECT_EQ(check_records("17 4059351.435 744405.627 439.742\n", kPointRecords),
            "Point file line 1 holds 4 numbers, 3 expected." + ends);
}

// In these cases only text whose number lies in [2, 3) gives 2. Text that is empty, unreadable,
// not finite or far out of range gives 3, like 1.99 and 3.
TEST(RecordCheck, FaultDimensionIsTwoOnlyForTwo) {
  const std::pair<const char*, int> cases[] = {
      {"2", 2}, {"2.9", 2}, {"3", 3}, {"", 3},     {"x", 3},   {"1.99", 3},
      {"nan", 3}, {"inf", 3}, {"-inf", 3}, {"1e10", 3}, {"-1e10", 3}};
  // Each case pairs the text given with the dimension it must yield.
  for (const auto& [text, want] : cases) EXPECT_EQ(fault_dimension(text), want) << text;
}

// The point file read once gives the check's message for it, naming the file
// by its path, and, when it has none, the records the number reader reads
// from it, with their box.
TEST(RecordCheck, PointFileReadOnceAsCheckedAndAsRead) {
  // The text is built until it is at least three times kBlock long, so the reader crosses block
  // boundaries. The i % 997 and i % 1000 parts give varied fractions.
  std::string many;
  for (int i = 0; many.size() < 3 * block_lines::kBlock; ++i)
    many += std::to_string(i % 997) + "." + std::to_string(i % 1000) + " " + std::to_string(i) + " 100.25\n";
  struct Case {
    const char* name;
    std::string text;
    // The expected values of the record's flags. The hexadecimal case is the only one with
    // number_text set.
    bool as_printed;
    bool negative_zero;
    bool number_text;
    // Any case without this field set expects the point file to be accepted.
    bool bad = false;  // a line the check refuses
  } cases[] = {
      {"empty", "", true, false, false},
      {"last line without its line end", "1 2 3\n4 5 6", true, false, false},
      {"CR LF, blank lines, a negative zero", "\n 1 2 3 \r\n\n-0 5.5 7\r\n", true, true, false},
      {"seven decimals", "1.0000001 2 3\n", false, false, false},
      {"exponent and plus sign", "1e2 +2 3\n4 5 6\n", false, false, false},
      {"hexadecimal", "1 2 3\n0x1p3 2 3\n", false, false, true},
      {"many lines", many, true, false, false},
      {"a bad line past the first block", many + "4 five 6\n7 8 9\n", true, false, false, true},
      {"a point export", "1,4059351.435,744405.627,439.742,FENCE\n", true, false, false, true},
  };
  test::TempFolder dir("records_once");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case rewrites the same file in the same folder.
    const std::string path = dir.file("site.dat");
    test::write_file(path, c.text);
    point_records r;
    // This call returns true even for a refused file, because the message goes into r.fault. Only
    // a file that cannot be opened gives false, as the end of the test shows.
    ASSERT_TRUE(read_point_records(path, r));
    std::string named = check_records(c.text, kPointRecords);
    if (!named.empty()) named.insert(std::string_view("Point file").size(), " " + path);
    EXPECT_EQ(r.fault, named);
    // A fault must appear exactly for the cases marked bad, including a bad line past the first
    // block.
    EXPECT_EQ(!r.fault.empty(), c.bad);
    if (!r.fault.empty()) continue;
    EXPECT_EQ(r.as_printed, c.as_printed);
    EXPECT_EQ(r.negative_zero, c.negative_zero);
    EXPECT_EQ(r.number_text, c.number_text);
    // With number_text set, the comparison with the number reader is skipped.
    if (c.number_text) continue;
    number_reader in;
    ASSERT_TRUE(in.open(path));
    std::vector<point3> read;
    point3 p, low, high;
    // The number reader gives the reference list. The records must match it point for point.
    while (in.read_point(p) == number_read_status::complete) {
      // The first point starts both corners of the box, so the first min and max compare the point
      // with itself.
      if (read.empty()) low = high = p;
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      read.push_back(p);
    }
    ASSERT_EQ(r.points.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      ASSERT_EQ(compare3d(r.points[i], read[i]), 0) << i;
      // The sign of x is also compared, so a negative zero, as in "-0 5.5 7", must keep its sign.
      ASSERT_EQ(std::signbit(r.points[i].x), std::signbit(read[i].x)) << i;
    }
    // With no points, low and high were never set, so the box is not compared.
    if (!read.empty()) {
      EXPECT_EQ(compare3d(r.lowest, low), 0);
      EXPECT_EQ(compare3d(r.highest, high), 0);
    }
  }
  point_records r;
  // A file that is not there is the one case the reader refuses.
  EXPECT_FALSE(read_point_records(dir.file("missing.dat"), r));
}

// A fault or boundary file that cannot be opened or read is no file of bad
// records: the check says so in a line of its own, naming the file as given
// and why; a file it reads whole leaves that line empty.
TEST(RecordCheck, FileThatCannotBeReadIsNamedWithTheReason) {
  test::TempFolder dir("records_unreadable");
  // A folder opens but cannot be read, which gives the "Cannot read" message instead of "Cannot
  // open".
  std::filesystem::create_directory(dir.file("folder.bnd"));
  test::write_file(dir.file("site.flt"), "1 2 3 4\n");
  struct Case {
    const char* name;
    std::string path;
    record_rule rule;
    std::string line;
  } cases[] = {
      {"missing", dir.file("missing.flt"), fault_records(3),
       "Cannot open fault line file " + dir.file("missing.flt") + ": No such file or directory."},
      {"a folder", dir.file("folder.bnd"), kBoundaryRecords,
       "Cannot read boundary file " + dir.file("folder.bnd") + ": Is a directory."},
      {"read whole", dir.file("site.flt"), fault_records(2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line starts as "earlier", so each case proves the check sets it, even to empty.
    std::string unreadable = "earlier";
    // The records check finds nothing in all three cases. The failure to open or read is reported
    // only through the out-parameter.
    EXPECT_EQ(check_record_file(c.path, c.rule, &unreadable), "");
    EXPECT_EQ(unreadable, c.line);
  }
}

// Records stay current while the file is the one read: a file rewritten,
// replaced or removed since is read again.
TEST(RecordCheck, RecordsStayCurrentOnlyForTheFileRead) {
  test::TempFolder dir("records_current");
  const std::string path = dir.file("site.dat");
  test::write_file(path, "1 2 3\n4 5 6\n");
  point_records r;
  ASSERT_TRUE(read_point_records(path, r));
  EXPECT_TRUE(records_still_current(r, path));
  EXPECT_FALSE(records_still_current(r, dir.file("other.dat")));
  // The rewrite adds a line, so the file differs in size.
  test::write_file(path, "1 2 3\n4 5 6\n7 8 9\n");
  EXPECT_FALSE(records_still_current(r, path));
  ASSERT_TRUE(read_point_records(path, r));
  test::write_file(dir.file("new.dat"), "9 9 9\n4 5 6\n7 8 9\n");
  // new.dat holds 18 bytes, like the file it replaces, so the check must tell the files apart by
  // more than their size.
  std::filesystem::rename(dir.file("new.dat"), path);  // the same size, another file
  EXPECT_FALSE(records_still_current(r, path));
  std::filesystem::remove(path);
  EXPECT_FALSE(records_still_current(r, path));
  // Records never read from any file are not current for any path.
  EXPECT_FALSE(records_still_current(point_records{}, path));
}

}  // namespace
}  // namespace terrain
