/*
 * Builds the lines of nodelist.txt: node_list_head once, then node_list_record for each point.
 * Each record's columns come from columnpad and the three threshold ladders defined here.
 */
#include "listing_forms.h"

#include "point_text.h"

namespace ztqxptx {

namespace {

constexpr pad_row number_rows[] = {
    {100000000, 2}, {10000000, 3}, {1000000, 4}, {100000, 5},
    {10000, 6},     {1000, 7},     {100, 8},     {10, 9},
};
constexpr pad_row plan_rows[] = {
    {1e14, 2}, {1e13, 3}, {1e12, 4}, {1e11, 5}, {1e10, 6}, {1e9, 7}, {1e8, 8},
    {1e7, 9},  {1e6, 10}, {1e5, 11}, {1e4, 12}, {1e3, 13}, {100, 14}, {10, 15},
};
constexpr pad_row elevation_rows[] = {
    {1e7, 2}, {1e6, 3}, {1e5, 4}, {1e4, 5}, {1e3, 6}, {100, 7}, {10, 8},
};

}  // namespace

const std::span<const pad_row> number_ladder(number_rows);
const std::span<const pad_row> plan_ladder(plan_rows);
const std::span<const pad_row> elevation_ladder(elevation_rows);

std::string columnpad(double value, std::span<const pad_row> ladder) {
  int blanks = 1;
  for (const pad_row& row : ladder) {
    // Every row is tried and the last one that holds wins; with the ladder in descending order,
    // that is the smallest threshold above the value. For example, 1234.5 on plan_ladder stops at
    // 1e4, giving 12 blanks before the 11 characters of 1234.500000.
    if (value < row.below) blanks = row.blanks;
  }
  return std::string(static_cast<size_t>(blanks), ' ');
}

std::string node_list_head(list_form form) {
  std::string head =
      form == list_form::north_first
          ? "NO.           NORTHING               EASTING              ELEVATION        DESCRIPTION\n"
          : "NO.           EASTING                NORTHING             ELEVATION        DESCRIPTION\n";
  head += "----------    -------------------    -------------------  --------------   -----------\n";
  return head;
}

std::string node_list_record(list_form form, const points::nodepoint<wchar_t>& p) {
  double first = form == list_form::north_first ? p.y : p.x;
  double second = form == list_form::north_first ? p.x : p.y;
  // Point number 42 gets 8 blanks (42 lies below 100 but not below 10), so with its two digits it
  // fills columns 1 to 10.
  return "\n" + columnpad(p.number, number_ladder) + std::to_string(p.number) +
         columnpad(first, plan_ladder) + points::fixed(first) + columnpad(second, plan_ladder) +
         points::fixed(second) + columnpad(p.z, elevation_ladder) + points::fixed(p.z) + "    " +
         points::utf8(p.description);
}

}  // namespace ztqxptx
