// The drawing database: layers, blocks, handles and extents.
#include <gtest/gtest.h>

#include "casenames.h"
#include "drawing.h"

namespace cadhost {
namespace {

using testcases::PrintTo;

entity make(const std::string& type, std::vector<group> groups) {
  entity e;
  e.type = type;
  e.groups = std::move(groups);
  return e;
}

// Builds a point group with the given code; z defaults to 0 for 2D points.
group P(int code, double x, double y, double z = 0) { return group{code, hostpoint{x, y, z}}; }

TEST(Drawing, NewDrawingHasLayerZeroOnly) {
  drawing d;
  ASSERT_EQ(d.layers.size(), 1u);
  EXPECT_EQ(d.layers[0].name, "0");
  EXPECT_EQ(d.layers[0].color, 7);
  EXPECT_TRUE(d.entities.empty());
  hostpoint lo, hi;
  // A drawing without entities answers false from extents.
  EXPECT_FALSE(d.extents(lo, hi));
}

TEST(Drawing, LayersAndBlocksAreFoundWithoutRegardToCase) {
  drawing d;
  // New layers start with colour 7. ensurelayer answers the existing layer, found without regard
  // to case, so the change of colour is seen through "CONTOURS" and no third layer is made.
  layer& made = d.ensurelayer("Contours");
  EXPECT_EQ(made.color, 7);
  made.color = 3;
  EXPECT_EQ(d.ensurelayer("CONTOURS").color, 3);
  EXPECT_EQ(d.layers.size(), 2u);
  ASSERT_NE(d.findlayer("contours"), nullptr);
  EXPECT_EQ(d.findlayer("contours")->name, "Contours");
  EXPECT_EQ(d.findlayer("index"), nullptr);
  block b;
  b.name = "ZTNODE";
  d.blocks.push_back(b);
  EXPECT_NE(d.findblock("ztnode"), nullptr);
  EXPECT_EQ(d.findblock("ZTNOD"), nullptr);
}

TEST(Drawing, AppendGivesHandlesAndKeepsGivenOnes) {
  drawing d;
  int64_t a = d.append(make("LINE", {}));
  // The first handle given out is 0x100.
  EXPECT_EQ(a, 0x100);
  entity given = make("LINE", {});
  given.handle = 0x500;
  EXPECT_EQ(d.append(given), 0x500);
  // Keeping a given handle moves nexthandle past it, here to 0x501.
  EXPECT_EQ(d.nexthandle, 0x501);
  // A handle already taken is not shared: the newcomer gets a fresh one.
  entity twin = make("CIRCLE", {});
  twin.handle = 0x500;
  int64_t t = d.append(twin);
  // The clash takes the next free handle, 0x501.
  EXPECT_EQ(t, 0x501);
  EXPECT_EQ(d.get(0x500)->type, "LINE");
  EXPECT_EQ(d.get(t)->type, "CIRCLE");
  // index maps a handle to the entity's position in entities; the third entity sits at 2.
  EXPECT_EQ(d.index.at(t), 2u);
  d.entities[0].deleted = true;
  // get answers nullptr for a deleted entity and for an unknown handle.
  EXPECT_EQ(d.get(a), nullptr);
  EXPECT_EQ(d.get(0x999), nullptr);
}

TEST(Drawing, EntityFindsGroupsAndLayer) {
  entity e = make("LINE", {group{8, std::wstring(L"CONTOURS")}, P(10, 1, 2), P(10, 3, 4)});
  ASSERT_TRUE(e.find(10).has_value());
  // find answers the first group with the code, here (1, 2).
  EXPECT_EQ(std::get<hostpoint>(e.find(10)->value)[0], 1);
  EXPECT_FALSE(e.find(11).has_value());
  EXPECT_EQ(e.layer(), "CONTOURS");
  // Without a group 8 the layer is "0".
  EXPECT_EQ(make("LINE", {}).layer(), "0");
}

struct extents_case {
  const char* name;
  std::vector<entity> entities;
  hostpoint min, max;
};

class Extents : public ::testing::TestWithParam<extents_case> {};

// Every entity is appended, deleted ones included, so the deleted case checks that extents skips
// them.
TEST_P(Extents, CoverTheLiveEntities) {
  drawing d;
  for (const entity& e : GetParam().entities) d.append(e);
  hostpoint lo, hi;
  ASSERT_TRUE(d.extents(lo, hi));
  EXPECT_EQ(lo, GetParam().min);
  EXPECT_EQ(hi, GetParam().max);
}

entity deleted(entity e) {
  e.deleted = true;
  return e;
}

// Circle: centre (10, 20) with radius 2 spans 8..12 and 18..22. Arc: centre at the origin with
// radius 2 from 0 to 90 degrees spans 0..2 in x and y. ByName names each case by its name field.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Extents,
    ::testing::Values(
        extents_case{"line", {make("LINE", {P(10, 500000, 4500000, 10), P(11, 500010, 4499990, 12)})},
                     {500000, 4499990, 10}, {500010, 4500000, 12}},
        // Group 38 lifts the 2D vertices; the bulge does not count.
        extents_case{"lwpolyline",
                     {make("LWPOLYLINE", {group{38, 7.5}, P(10, 1, 2), group{42, 1.0}, P(10, -3, 5)})},
                     {-3, 2, 7.5}, {1, 5, 7.5}},
        // The head's 10 is only an elevation; the vertices are the points.
        extents_case{"polyline",
                     {make("POLYLINE", {P(10, 0, 0, 50)}), make("VERTEX", {P(10, 4, 5, 6)}),
                      make("VERTEX", {P(10, 7, 8, 9)}), make("SEQEND", {})},
                     {4, 5, 6}, {7, 8, 9}},
        extents_case{"circle", {make("CIRCLE", {P(10, 10, 20, 1), group{40, 2.0}})},
                     {8, 18, 1}, {12, 22, 1}},
        // A quarter arc from 0 to 90 degrees reaches only its own quadrant.
        extents_case{"arc", {make("ARC", {P(10, 0, 0), group{40, 2.0}, group{50, 0.0}, group{51, 90.0}})},
                     {0, 0, 0}, {2, 2, 0}},
        extents_case{"deleted entities do not count",
                     {make("POINT", {P(10, 1, 1, 1)}), deleted(make("POINT", {P(10, 100, 100, 100)}))},
                     {1, 1, 1}, {1, 1, 1}},
        extents_case{"3dface",
                     {make("3DFACE", {P(10, 0, 0, 1), P(11, 2, 0, 2), P(12, 2, 3, 3), P(13, 0, 0, 1)})},
                     {0, 0, 1}, {2, 3, 3}}),
    testcases::ByName());

}  // namespace
}  // namespace cadhost
