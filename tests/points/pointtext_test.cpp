#include "point_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(Fixed, MatchesPrintfSixDecimals) {
  const double values[] = {0.0,      -0.0,       812.75,     45.5,    1.0 / 3.0,
                           -2.5e-7,  0.0000005,  0.0000015,  1e15,    123456789.123456789,
                           500000.1, 4500000.25, -1e-300,    1e300,   2.5};
  for (double v : values) {
    char want[512];
    std::snprintf(want, sizeof want, "%lf", v);
    EXPECT_EQ(points::fixed(v), want) << v;
  }
}

TEST(Fixed, FourDecimalsRoundAndKeepTheSign) {
  EXPECT_EQ(points::fixed(1.23456, 4), "1.2346");
  EXPECT_EQ(points::fixed(-0.00004, 4), "-0.0000");
}

TEST(Utf8, EncodesEveryPlane) {
  EXPECT_EQ(points::utf8(std::wstring_view(L"TREE")), "TREE");
  EXPECT_EQ(points::utf8(std::wstring_view(L"\u00e9")), "\xC3\xA9");
  EXPECT_EQ(points::utf8(std::wstring_view(L"\u20ac")), "\xE2\x82\xAC");
  EXPECT_EQ(points::utf8(std::wstring_view(L"\U0001F600")), "\xF0\x9F\x98\x80");
  EXPECT_EQ(points::utf8(std::string_view("caf\xC3\xA9")), "caf\xC3\xA9");
}

}  // namespace
