// The point dump file: line order by point number, the number read from at
// most 32 characters of attribute 1, and the four-decimal lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "point_dump.h"

namespace {

// One point as the dump reads it from an insert: its attribute-1 text read
// under the dump's rule, and an easting that names it in the file.
struct given {
  const char* number;
  double x;
};

struct ordercase {
  const char* name;
  std::vector<given> array;     // in point-array order (last selected first)
  std::vector<double> written;  // eastings, in file order
};

const ordercase order_cases[] = {
    {"numbers 3, 1, 2 are written 1, 2, 3", {{"3", 3}, {"1", 1}, {"2", 2}}, {1, 2, 3}},
    {"two points numbered 5 stand together in array order",
     {{"5", 51}, {"9", 9}, {"5", 52}, {"1", 1}},
     {1, 51, 52, 9}},
    {"1 and 1000 leave no line for the numbers between", {{"1000", 1000}, {"1", 1}}, {1, 1000}},
    {"12A reads 12 and a blank and 7 reads 7", {{"12A", 12}, {" 7", 7}, {"10", 10}}, {7, 10, 12}},
    {"numbers below 1 come first, ascending, each once",
     {{"3", 3}, {"BM", 0}, {"-4", -4}, {"0", 0.5}, {"1", 1}},
     {-4, 0, 0.5, 1, 3}},
    {"2000000000 follows 1 without counting up to it",
     {{"2000000000", 2e9}, {"1", 1}},
     {1, 2e9}},
    {"a text beyond 32 characters is read from its first 32",
     {{"000000000000000000000000000000012", 1.5}, {"2", 2}, {"1", 1}},
     {1.5, 1, 2}},
    {"a number beyond 32 bits clamps to the largest", {{"99999999999", 9}, {"2147483646", 8}},
     {8, 9}},
    {"no points give an empty file", {}, {}},
};

template <class Char>
std::basic_string<Char> text(const char* s) {
  return std::basic_string<Char>(s, s + std::char_traits<char>::length(s));
}

template <class Char>
class DumpOrder : public testing::Test {};
using Widths = testing::Types<char, wchar_t>;  // release 15 and release 18 text
TYPED_TEST_SUITE(DumpOrder, Widths);

TYPED_TEST(DumpOrder, WritesTheLinesInAscendingNumber) {
  using Char = TypeParam;
  for (const ordercase& c : order_cases) {
    std::vector<points::nodepoint<Char>> nodes;
    for (const given& g : c.array) {
      points::nodepoint<Char> p;
      p.number = points::leading_int<Char>(text<Char>(g.number), points::dump_reading.number_chars);
      p.x = g.x;
      p.y = 2 * g.x;
      p.z = 100 + g.x;
      nodes.push_back(p);
    }
    std::string want;
    for (double x : c.written) want += points::dump_line(x, 2 * x, 100 + x);
    EXPECT_EQ(points::dump_text(nodes), want) << c.name;
  }
}

TEST(DumpReading, TakesTheNumberAndNoDescription) {
  EXPECT_EQ(points::dump_reading.number_chars, 32u);
  EXPECT_FALSE(points::dump_reading.description);
}

TEST(DumpLine, WritesFourDecimalsAsPrintfDoes) {
  EXPECT_EQ(points::dump_line(1.23456, -0.00004, 0), "1.2346 -0.0000 0.0000\n");
  EXPECT_EQ(points::dump_line(500000.125, 4500000.25, 1234.5), "500000.1250 4500000.2500 1234.5000\n");
  // The C library's "%0.4lf" is the oracle, rounding ties and all.
  const double values[] = {0.00005, 0.00015, -0.00005, 2.5e-5, 1e15 + 0.5, -123.45675,
                           20.00005, 102.99995, 1e-300, -1e300};
  for (double v : values) {
    const char* format = "%0.4lf %0.4lf %0.4lf\n";
    std::string want(std::snprintf(nullptr, 0, format, v, -v, v * 3), '\0');
    std::snprintf(want.data(), want.size() + 1, format, v, -v, v * 3);
    EXPECT_EQ(points::dump_line(v, -v, v * 3), want) << v;
  }
}

}  // namespace
