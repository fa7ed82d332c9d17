#include "nodepoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "casenames.h"

using points::leading_int;
using points::nodepoint;

namespace {

using testcases::PrintTo;

struct number_case {
  const char* name;
  const char* text;
  size_t max_chars;
  int32_t number;
};

const number_case number_cases[] = {
    {"plain", "17", 0, 17},
    {"leading_blanks", "   7", 0, 7},
    {"leading_tab_and_newline", "\t\n 42", 0, 42},
    {"plus_sign", "+5", 0, 5},
    {"minus_sign", "-3", 0, -3},
    {"digits_then_letters", "12A", 0, 12},
    {"leading_zeros", "007", 0, 7},
    {"letters_first", "A12", 0, 0},
    {"empty", "", 0, 0},
    {"sign_alone", "-", 0, 0},
    {"blank_after_sign", "- 5", 0, 0},
    {"hexadecimal_is_not_read", "0x1A", 0, 0},
    {"decimal_point_ends_it", "3.9", 0, 3},
    {"largest", "2147483647", 0, INT32_MAX},
    {"one_past_largest_clamps", "2147483648", 0, INT32_MAX},
    {"far_beyond_clamps", "99999999999999999999999", 0, INT32_MAX},
    {"smallest", "-2147483648", 0, INT32_MIN},
    {"one_below_smallest_clamps", "-2147483649", 0, INT32_MIN},
    {"far_below_clamps", "-99999999999999999999999", 0, INT32_MIN},
    {"copy_cut_after_three", "123456", 3, 123},
    {"copy_cut_inside_blanks", "    9", 3, 0},
    {"copy_longer_than_text", "88", 32, 88},
};

class LeadingInt : public testing::TestWithParam<number_case> {};

TEST_P(LeadingInt, ReadsAsA32BitStrtol) {
  const number_case& c = GetParam();
  EXPECT_EQ(leading_int<char>(c.text, c.max_chars), c.number);
  std::wstring wide(c.text, c.text + std::char_traits<char>::length(c.text));
  EXPECT_EQ(leading_int<wchar_t>(wide, c.max_chars), c.number);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingInt, testing::ValuesIn(number_cases),
                         testcases::ByName());

// The plain form of the order: passes of neighbour swaps on a strictly
// smaller later number, until a pass swaps nothing.
template <class Char>
void bubblesort_nodes(std::vector<nodepoint<Char>>& nodes) {
  if (nodes.size() <= 1) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      if (nodes[i + 1].number < nodes[i].number) {
        std::swap(nodes[i], nodes[i + 1]);
        swapped = true;
      }
    }
  }
}

std::vector<nodepoint<wchar_t>> numbered(std::initializer_list<int32_t> numbers) {
  std::vector<nodepoint<wchar_t>> nodes;
  double k = 0;
  for (int32_t n : numbers) {
    nodepoint<wchar_t> p;
    p.number = n;
    p.x = k;  // remembers the array position
    p.description = std::to_wstring(int(k));
    nodes.push_back(p);
    k += 1;
  }
  return nodes;
}

TEST(SortNodes, EqualNumbersKeepArrayOrderNegativesFirst) {
  auto nodes = numbered({5, 0, -2, 5, 3, 0, -2});
  points::sortnodes(nodes);
  std::vector<std::pair<int32_t, double>> got;
  for (const auto& p : nodes) got.push_back({p.number, p.x});
  std::vector<std::pair<int32_t, double>> want = {{-2, 2}, {-2, 6}, {0, 1}, {0, 5},
                                                   {3, 4},  {5, 0},  {5, 3}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(nodes[0].description, L"2");  // fields move together
}

TEST(SortNodes, EmptyAndSingleStayAsTheyAre) {
  std::vector<nodepoint<char>> none;
  points::sortnodes(none);
  EXPECT_TRUE(none.empty());
  std::vector<nodepoint<char>> one(1);
  one[0].number = 9;
  points::sortnodes(one);
  EXPECT_EQ(one[0].number, 9);
}

TEST(SortNodes, SameOrderAsTheBubbleSort) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 50; ++round) {
    std::uniform_int_distribution<int32_t> number(-5, 12);  // many repeats
    std::vector<nodepoint<char>> nodes(static_cast<size_t>(round * 7 % 60));
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].number = number(random);
      nodes[i].x = double(i);
      nodes[i].description = std::to_string(i);
    }
    auto plain = nodes;
    bubblesort_nodes(plain);
    points::sortnodes(nodes);
    ASSERT_EQ(nodes.size(), plain.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i].number, plain[i].number);
      EXPECT_EQ(nodes[i].x, plain[i].x);
      EXPECT_EQ(nodes[i].description, plain[i].description);
    }
  }
}

}  // namespace
