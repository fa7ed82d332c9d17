// Strict reading of number files: one record per line, finite numbers in a
// survey's range, the first bad line named.
#include "record_check.h"

#include <gtest/gtest.h>

namespace terrain {
namespace {

const std::string ends = "  Command terminates.";

TEST(RecordCheck, AcceptsWhatTheFilesHold) {
  struct Case {
    const char* name;
    const char* text;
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
  for (const Case& c : cases) EXPECT_EQ(check_records(c.text, c.rule), "") << c.name;
}

TEST(RecordCheck, NamesTheFirstBadLine) {
  struct Case {
    const char* name;
    const char* text;
    record_rule rule;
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

TEST(RecordCheck, PointExportsGivenAsPointFilesSayWhichFormIsExpected) {
  const std::string message =
      "Point file line 1 holds a PNEZD or PENZD record (point number, coordinates, "
      "description); a point file holds easting, northing and elevation, three numbers per "
      "line." + ends;
  for (const char* text : {"1,4059351.435,744405.627,439.742,FENCE\n",
                           "17 4059351.435 744405.627 439.742 FENCE\n",
                           "3,4059351.435,744405.627,439.742,\n"})
    EXPECT_EQ(check_records(text, kPointRecords), message) << text;
  // Four numbers and no description are simply one too many.
  EXPECT_EQ(check_records("17 4059351.435 744405.627 439.742\n", kPointRecords),
            "Point file line 1 holds 4 numbers, 3 expected." + ends);
}

TEST(RecordCheck, FaultDimensionIsTwoOnlyForTwo) {
  const std::pair<const char*, int> cases[] = {
      {"2", 2}, {"2.9", 2}, {"3", 3}, {"", 3},     {"x", 3},   {"1.99", 3},
      {"nan", 3}, {"inf", 3}, {"-inf", 3}, {"1e10", 3}, {"-1e10", 3}};
  for (const auto& [text, want] : cases) EXPECT_EQ(fault_dimension(text), want) << text;
}

}  // namespace
}  // namespace terrain
