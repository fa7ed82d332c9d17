#include "listing_forms.h"

#include <gtest/gtest.h>

#include <climits>

#include "casenames.h"
#include "point_text.h"

using namespace ztqxptx;

namespace {

using testcases::PrintTo;

struct pad_case {
  const char* name;
  double value;
  const std::span<const pad_row>* ladder;
  size_t blanks;
};

const pad_case pad_cases[] = {
    {"number_one_digit", 7, &number_ladder, 9},
    {"number_zero", 0, &number_ladder, 9},
    {"number_ten_is_not_below_ten", 10, &number_ladder, 8},
    {"number_eight_digits", 99999999, &number_ladder, 2},
    {"number_nine_digits", 999999999, &number_ladder, 1},
    {"number_ten_digits_one_blank", 1000000000, &number_ladder, 1},
    {"number_largest", INT32_MAX, &number_ladder, 1},
    {"number_negative_longest", -1, &number_ladder, 9},
    {"plan_below_ten", 9.999999, &plan_ladder, 15},
    {"plan_exactly_hundred", 100, &plan_ladder, 13},
    {"plan_just_below_hundred", 99.9999999, &plan_ladder, 14},
    {"plan_northing_812", 812.75, &plan_ladder, 13},
    {"plan_survey_northing", 4500000.25, &plan_ladder, 9},
    {"plan_at_largest", 1e14, &plan_ladder, 1},
    {"plan_negative_longest", -0.5, &plan_ladder, 15},
    {"elevation_101", 101.25, &elevation_ladder, 6},
    {"elevation_below_ten", 5, &elevation_ladder, 8},
    {"elevation_at_largest", 1e7, &elevation_ladder, 1},
    {"elevation_negative_longest", -12, &elevation_ladder, 8},
};

class ColumnPad : public testing::TestWithParam<pad_case> {};

TEST_P(ColumnPad, SmallestThresholdAboveDecides) {
  const pad_case& c = GetParam();
  EXPECT_EQ(columnpad(c.value, *c.ladder), std::string(c.blanks, ' '));
}

INSTANTIATE_TEST_SUITE_P(Ladders, ColumnPad, testing::ValuesIn(pad_cases),
                         testcases::ByName());

points::nodepoint<wchar_t> tree() {
  points::nodepoint<wchar_t> p;
  p.number = 7;
  p.x = 45.5;
  p.y = 812.75;
  p.z = 101.25;
  p.description = L"TREE";
  return p;
}

std::string blanks(size_t n) { return std::string(n, ' '); }

TEST(NodeListRecord, TreeNorthingFirst) {
  EXPECT_EQ(node_list_record(list_form::north_first, tree()),
            "\n" + blanks(9) + "7" + blanks(13) + "812.750000" + blanks(14) + "45.500000" +
                blanks(6) + "101.250000" + blanks(4) + "TREE");
}

TEST(NodeListRecord, TreeEastingFirstInTheSameColumns) {
  EXPECT_EQ(node_list_record(list_form::east_first, tree()),
            "\n" + blanks(9) + "7" + blanks(14) + "45.500000" + blanks(13) + "812.750000" +
                blanks(6) + "101.250000" + blanks(4) + "TREE");
}

TEST(NodeListRecord, ValuesInRangeEndInTheirColumns) {
  // Columns counted from 1 after the record's line end: the number ends in
  // column 10, the plan values in 33 and 56, the elevation in 72, and the
  // description begins in 77.
  auto ends_at = [](const std::string& record, const std::string& value, size_t column) {
    return column >= value.size() && record.substr(column - value.size(), value.size()) == value;
  };
  const int32_t numbers[] = {0, 7, 10, 999, 123456789, 999999999};
  const double easts[] = {0, 9.5, 10, 45.5, 99999.999999, 500000.125, 999999999999999.0};
  const double norths[] = {0, 812.75, 4500000.25, 99999999999999.9};
  const double elevations[] = {0, 9.75, 101.25, 9999999.5};
  for (int32_t n : numbers) {
    for (double x : easts) {
      for (double y : norths) {
        for (double z : elevations) {
          points::nodepoint<wchar_t> p;
          p.number = n;
          p.x = x;
          p.y = y;
          p.z = z;
          p.description = L"D";
          std::string r = node_list_record(list_form::north_first, p).substr(1);
          SCOPED_TRACE(r);
          EXPECT_TRUE(ends_at(r, std::to_string(n), 10));
          EXPECT_TRUE(ends_at(r, points::fixed(y), 33));
          EXPECT_TRUE(ends_at(r, points::fixed(x), 56));
          EXPECT_TRUE(ends_at(r, points::fixed(z), 72));
          EXPECT_EQ(r.substr(72), "    D");
        }
      }
    }
  }
}

TEST(NodeListRecord, LargeAndNegativeValuesPushTheRecordRight) {
  points::nodepoint<wchar_t> p = tree();
  p.number = 1000000000;
  EXPECT_EQ(node_list_record(list_form::north_first, p).substr(1, 12), " 1000000000 ");
  p.number = -5;
  EXPECT_EQ(node_list_record(list_form::north_first, p).substr(1, 12), blanks(9) + "-5 ");
}

TEST(NodeListHead, HeaderAndRuleLines) {
  const std::string rule =
      "----------    -------------------    -------------------  --------------   -----------\n";
  EXPECT_EQ(node_list_head(list_form::north_first),
            "NO.           NORTHING               EASTING              ELEVATION        "
            "DESCRIPTION\n" + rule);
  EXPECT_EQ(node_list_head(list_form::east_first),
            "NO.           EASTING                NORTHING             ELEVATION        "
            "DESCRIPTION\n" + rule);
}

}  // namespace
