// Section definition lines and the blocks of the section output file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "casenames.h"
#include "sections.h"

namespace {

using testcases::PrintTo;

using sections::line_read;

// One file text and the results expected from successive read_section_line calls on it, in call
// order.
struct read_case {
  const char* name;
  const char* text;
  std::vector<line_read> reads;
};

class ReadSectionLine : public testing::TestWithParam<read_case> {};

TEST_P(ReadSectionLine, ReadsOneLineAtATimeTheLastWithOrWithoutItsLineEnd) {
  const read_case& c = GetParam();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(c.text, f);
  std::rewind(f);
  for (size_t i = 0; i < c.reads.size(); ++i) {
    // A fresh zeroed record each time, so fields from an earlier read cannot satisfy the checks.
    sections::sectionline s{};
    EXPECT_EQ(sections::read_section_line(f, s), c.reads[i]) << "read " << i + 1;
    // Fields are checked on the first read only; every case whose first read is used starts with
    // the values 10, 100.5, 0, 5, 20, 5, blanks and blank lines aside.
    if (c.reads[i] == line_read::used && i == 0) {
      EXPECT_EQ(s.left_distance, 10);
      EXPECT_EQ(s.station, 100.5);
      EXPECT_EQ(s.right_y, 5);
    }
  }
  std::fclose(f);
}

// The expected results show that blanks after a comma and CR line ends are accepted but a blank
// before a comma is not, that a record must sit on one line with exactly six numbers, and that a
// magnitude like 1e14 counts as not finite along with nan and inf.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSectionLine,
    testing::Values(
        read_case{"WithLineEnd", "10,100.5,0,5,20,5\n", {line_read::used, line_read::end}},
        read_case{"WithoutLineEnd", "10,100.5,0,5,20,5", {line_read::used, line_read::end}},
        read_case{"ThirdOfThreeWithoutLineEnd", "10,100.5,0,5,20,5\n1,2,3,4,5,6\n1,2,3,4,5,6",
                 {line_read::used, line_read::used, line_read::used, line_read::end}},
        read_case{"BadLastLineWithoutLineEnd", "10,100.5,0,5,20,5\n1,2,3,4,5,",
                 {line_read::used, line_read::bad}},
        read_case{"BlankLastLineWithoutLineEnd", "10,100.5,0,5,20,5\n  ",
                 {line_read::used, line_read::end}},
        read_case{"CrLfAndBlanksBeforeNumbers", "10, 100.5, 0,\t5,20,5\r\n1,2,3,4,5,6\r\n",
                 {line_read::used, line_read::used, line_read::end}},
        read_case{"BlankBeforeAComma", "10 ,100.5,0,5,20,5\n", {line_read::bad}},
        read_case{"SeventhNumber", "10,100.5,0,5,20,5,7\n", {line_read::bad}},
        read_case{"RecordAcrossTwoLines", "10,100.5,0\n5,20,5\n", {line_read::bad}},
        read_case{"BlankLinesPassedOver", "\n  \r\n10,100.5,0,5,20,5\n\n", {line_read::used,
                                                                         line_read::end}},
        read_case{"NotANumber", "10,nan,0,5,20,5\n", {line_read::not_finite}},
        read_case{"Infinite", "10,100.5,inf,5,20,5\n", {line_read::not_finite}},
        read_case{"BeyondAnySurvey", "10,100.5,0,5,1e14,5\n", {line_read::not_finite}},
        read_case{"Empty", "", {line_read::end}}),
    testcases::ByName());

struct block_case {
  const char* name;
  sections::section_ends ends;
  std::vector<profile::profilepoint> crossings;
  const char* block;
};

class SectionBlock : public testing::TestWithParam<block_case> {};

// Every case uses station 100; section_ends is left offset, right offset, then the optional left
// and right elevations, so {-10, 10, 1.5, 3.5} gives the lines -10 1.5 and 10 3.5.
TEST_P(SectionBlock, WritesItsLinesUnderTheirRules) {
  const block_case& c = GetParam();
  EXPECT_EQ(sections::section_block(100, c.ends, c.crossings), c.block);
}

// In the first case the crossings at 2, -6 and 7 come out as -6, 2, 7 between the ends, each
// number with six decimals and the block closed by X; with no crossing the station line is not
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionBlock,
    testing::Values(
        block_case{"CrossingsInOffsetOrderBetweenTheEnds",
                  {-10, 10, 1.5, 3.5},
                  {{2, 2.7}, {-6, 1.9}, {7, 3.2}},
                  "100.000000\n-10.000000 1.500000\n-6.000000 1.900000\n2.000000 2.700000\n"
                  "7.000000 3.200000\n10.000000 3.500000\nX\n"},
        block_case{"NoCrossingRightEndOnly", {-1, 1, 2, 2}, {}, "1.000000 2.000000\nX\n"},
        block_case{"NoCrossingNoEnd", {-1, 1, std::nullopt, std::nullopt}, {}, "X\n"},
        block_case{"OneCrossingWrittenTwice",
                  {-2.5, 2.5, std::nullopt, 1.5},
                  {{0.5, 1.3}},
                  "100.000000\n0.500000 1.300000\n0.500000 1.300000\n2.500000 1.500000\nX\n"},
        block_case{"EndsAtExactlyOneTenthLeftOut",
                  {-1, 1, 0.1, 0.1},
                  {{0, 0.5}},
                  "100.000000\n0.000000 0.500000\n0.000000 0.500000\nX\n"}),
    testcases::ByName());

}  // namespace
