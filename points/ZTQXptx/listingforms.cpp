/*
 * Lays out the fixed-column listing with padrow ladders. nodelisthead gives the header and rule
 * lines, and nodelistrecord gives one point, with each value preceded by the blanks columnpad
 * picks from its ladder.
 */
#include "listingforms.h"

#include "pointtext.h"

namespace ztqxptx {

namespace {

constexpr padrow numberrows[] = {
    {100000000, 2}, {10000000, 3}, {1000000, 4}, {100000, 5},
    {10000, 6},     {1000, 7},     {100, 8},     {10, 9},
};
constexpr padrow planrows[] = {
    {1e14, 2}, {1e13, 3}, {1e12, 4}, {1e11, 5}, {1e10, 6}, {1e9, 7}, {1e8, 8},
    {1e7, 9},  {1e6, 10}, {1e5, 11}, {1e4, 12}, {1e3, 13}, {100, 14}, {10, 15},
};
constexpr padrow elevationrows[] = {
    {1e7, 2}, {1e6, 3}, {1e5, 4}, {1e4, 5}, {1e3, 6}, {100, 7}, {10, 8},
};

}  // namespace

const std::span<const padrow> numberladder(numberrows);
const std::span<const padrow> planladder(planrows);
const std::span<const padrow> elevationladder(elevationrows);

std::string columnpad(double value, std::span<const padrow> ladder) {
  int blanks = 1;
  // The loop never stops early, so the last matching row sets the pad; a value of 10 or more but
  // below 100 on planrows gets 14 blanks.
  for (const padrow& row : ladder) {
    if (value < row.below) blanks = row.blanks;
  }
  return std::string(static_cast<size_t>(blanks), ' ');
}

std::string nodelisthead(listform form) {
  std::string head =
      form == listform::northfirst
          ? "NO.           NORTHING               EASTING              ELEVATION        DESCRIPTION\n"
          : "NO.           EASTING                NORTHING             ELEVATION        DESCRIPTION\n";
  head += "----------    -------------------    -------------------  --------------   -----------\n";
  return head;
}

std::string nodelistrecord(listform form, const points::nodepoint<wchar_t>& p) {
  // The north-first form puts the northing (y) first, the other the easting (x).
  double first = form == listform::northfirst ? p.y : p.x;
  double second = form == listform::northfirst ? p.x : p.y;
  // An elevation of 250.5 lies below every row down to 1000 but not below 100, so it gets 6
  // blanks.
  return "\n" + columnpad(p.number, numberladder) + std::to_string(p.number) +
         columnpad(first, planladder) + points::fixed(first) + columnpad(second, planladder) +
         points::fixed(second) + columnpad(p.z, elevationladder) + points::fixed(p.z) + "    " +
         points::utf8(p.description);
}

}  // namespace ztqxptx
