// The packed groups of an entity and the handle index of the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "drawing.h"

namespace cadhost {
namespace {

bool same(const std::vector<group>& a, const std::vector<group>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (a[k].code != b[k].code || a[k].value.index() != b[k].value.index()) return false;
    // Doubles compare bit for bit: -0.0 and NaN payloads must come back.
    if (auto x = std::get_if<double>(&a[k].value)) {
      double y = std::get<double>(b[k].value);
      if (std::memcmp(x, &y, sizeof y) != 0) return false;
    } else if (auto p = std::get_if<hostpoint>(&a[k].value)) {
      hostpoint q = std::get<hostpoint>(b[k].value);
      if (std::memcmp(p->data(), q.data(), sizeof q) != 0) return false;
    } else if (a[k].value != b[k].value) {
      return false;
    }
  }
  return true;
}

// Every kind of value, codes outside 16 bits, and texts of every width and
// of lengths around the one-byte length limit come back as they went in.
TEST(GroupList, EveryValueComesBackExactly) {
  const std::vector<group> groups = {
      {8, std::wstring(L"CONTOURS")},
      {10, hostpoint{512345.678, 4012345.125, -0.0}},
      {40, std::numeric_limits<double>::quiet_NaN()},
      {41, -std::numeric_limits<double>::infinity()},
      {42, 5e-324},
      {70, int32_t(-2147483647 - 1)},
      {90, int32_t(2147483647)},
      {1, std::wstring(L"H\u00f6he \u00ff")},                 // one byte a character
      {1, std::wstring(L"\u4e2d\u6587 \U0001F600 \u20ac")},   // four
      {3, std::wstring(127, L'x')},
      {3, std::wstring(128, L'y')},
      {3, std::wstring(70000, L'z')},
      {1000, std::wstring()},
      {-1, hostname{0x1234, 7}},
      {40000, 1.5},
      {-40000, int32_t(3)},
      {0, resval_t{}},
  };
  grouplist packed(groups);
  EXPECT_TRUE(same(packed.to_vector(), groups));
  EXPECT_EQ(packed.size(), groups.size());
  std::vector<group> iterated;
  for (const group& g : packed) iterated.push_back(g);
  EXPECT_TRUE(same(iterated, groups));
  // Decoding into a list that held other values reuses it.
  std::vector<group> reused = {{1, std::wstring(L"old")}, {2, 3.0}};
  for (int k = 0; k < 30; ++k) reused.push_back({5, int32_t(k)});
  packed.decode(reused);
  EXPECT_TRUE(same(reused, groups));
  grouplist copy = packed;
  EXPECT_TRUE(same(copy.to_vector(), groups));
  grouplist moved = std::move(copy);
  EXPECT_TRUE(same(moved.to_vector(), groups));
  EXPECT_TRUE(copy.empty());
}

TEST(GroupList, FindsAddsAndReadsText) {
  grouplist g = {{10, hostpoint{1, 2, 3}}, {8, std::wstring(L"L\u00e4ngs")}, {10, hostpoint{4, 5, 6}}};
  ASSERT_TRUE(g.find(10));
  EXPECT_EQ(std::get<hostpoint>(g.find(10)->value), (hostpoint{1, 2, 3}));  // the first
  EXPECT_FALSE(g.find(11));
  EXPECT_TRUE(g.has(8));
  EXPECT_FALSE(g.has(62));
  EXPECT_EQ(g.text(8), "L\u00e4ngs");  // UTF-8
  EXPECT_EQ(g.text(10), std::nullopt);
  EXPECT_EQ(g.text(1), std::nullopt);
  g.push_front({62, int32_t(3)});
  g.push_back({70, int32_t(1)});
  std::vector<int> codes;
  for (const group& x : g) codes.push_back(x.code);
  EXPECT_EQ(codes, (std::vector<int>{62, 10, 8, 10, 70}));
  std::vector<std::pair<int, hostpoint>> points;
  g.each_point([&](int code, const hostpoint& p) { points.emplace_back(code, p); });
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].second, (hostpoint{4, 5, 6}));
  grouplist none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.begin(), none.end());
  EXPECT_FALSE(none.find(8));
}

TEST(EntityType, NamesCompareAsTheirText) {
  entitytype face("3DFACE"), again(std::string("3DFACE")), line("LINE"), none;
  EXPECT_EQ(face, again);
  EXPECT_FALSE(face == line);
  EXPECT_TRUE(face == "3DFACE");
  EXPECT_EQ(face.str(), "3DFACE");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.str(), "");
  EXPECT_EQ("type " + line, "type LINE");
}

// Handles a drawing hands out and handles far beyond them (as files hold)
// are both found; a handle given again points at its new place.
TEST(HandleIndex, FindsNearAndFarHandles) {
  handleindex index;
  const int64_t far = int64_t{1} << 40;
  index.set(0x100, 0);
  index.set(far, 1);
  index.set(0x7FFFFFFF, 2);
  index.set(0x101, 3);
  EXPECT_EQ(index.at(0x100), 0u);
  EXPECT_EQ(index.at(far), 1u);
  EXPECT_EQ(index.at(0x7FFFFFFF), 2u);
  EXPECT_EQ(index.at(0x101), 3u);
  EXPECT_FALSE(index.find(0x102));
  EXPECT_FALSE(index.find(-5));
  EXPECT_THROW(index.at(0x102), std::out_of_range);
  index.set(0x100, 7);
  EXPECT_EQ(index.at(0x100), 7u);
}

}  // namespace
}  // namespace cadhost
