// The SVG view of a drawing: colours, the frame, arcs of bulges, layers that
// are off or frozen, faces with hidden edges, text and leaders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "svgview.h"

using namespace cadhost;

namespace {

entity make(const std::string& type, const std::string& layer, std::vector<group> groups) {
  entity e;
  e.type = type;
  e.groups.push_back({8, widen(layer)});
  for (auto& g : groups) e.groups.push_back(g);
  return e;
}

group pt(int code, double x, double y, double z = 0) { return {code, hostpoint{x, y, z}}; }
group real(int code, double v) { return {code, v}; }
group integer(int code, int32_t v) { return {code, v}; }
group str(int code, const std::wstring& s) { return {code, s}; }

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The plan alone, without the panel of legend, scale bar and north arrow.
std::string plan(const std::string& svg) {
  size_t a = svg.find("<svg id=\"plan\"");
  size_t b = svg.find("</svg>", a);
  return a == std::string::npos || b == std::string::npos ? std::string() : svg.substr(a, b - a);
}

std::string hexof(unsigned rgb) {
  char b[8];
  std::snprintf(b, sizeof b, "#%06x", rgb);
  return b;
}

// The picture without its <desc>, which names the drawing's own coordinates.
std::string body(const std::string& svg) {
  return std::regex_replace(svg, std::regex("<desc>[^<]*</desc>\n"), "");
}

}  // namespace

TEST(AciColour, NamedHuesShadesAndGreys) {
  struct row {
    int aci;
    unsigned rgb;
  };
  const row rows[] = {
      {1, 0xFF0000}, {2, 0xFFFF00}, {3, 0x00FF00}, {4, 0x00FFFF}, {5, 0x0000FF},
      {6, 0xFF00FF}, {7, 0xFFFFFF}, {8, 0x808080}, {9, 0xC0C0C0},
      {10, 0xFF0000}, {11, 0xFF7F7F}, {12, 0xCC0000}, {13, 0xCC6666}, {14, 0x990000},
      {15, 0x994C4C}, {16, 0x7F0000}, {17, 0x7F3F3F}, {18, 0x4C0000}, {19, 0x4C2626},
      {20, 0xFF3F00}, {21, 0xFF9F7F}, {30, 0xFF7F00}, {40, 0xFFBF00}, {50, 0xFFFF00},
      {90, 0x00FF00}, {130, 0x00FFFF}, {170, 0x0000FF}, {210, 0xFF00FF}, {240, 0xFF003F},
      {250, 0x333333}, {251, 0x505050}, {252, 0x696969}, {253, 0x828282}, {254, 0xBEBEBE},
      {255, 0xFFFFFF},
      // BYBLOCK and BYLAYER have no colour of their own.
      {0, 0xFFFFFF}, {256, 0xFFFFFF}};
  for (const row& r : rows) EXPECT_EQ(aci_rgb(r.aci), r.rgb) << "ACI " << r.aci;
}

TEST(SvgView, EmptyDrawingIsAPictureOfTheBackgroundOnly) {
  drawing d;
  std::string svg = svg_view(d);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\""), std::string::npos);
  EXPECT_EQ(count(plan(svg), "<g "), 0);
  EXPECT_EQ(count(svg, "<line data-layer="), 0);  // no legend rows
  EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
}

// Bulge 1 is a half circle turning left (counter-clockwise, SVG's negative
// sweep), -tan(22.5 deg) a quarter turning right, 2 more than a half circle.
TEST(SvgView, BulgesBecomeArcsOfTheirRadiusAndTurn) {
  drawing d;
  d.layers.push_back(layer{"ROAD", 1});
  d.append(make("LWPOLYLINE", "ROAD",
                {integer(90, 5), pt(10, 0, 0), pt(10, 40, 0), real(42, 1), pt(10, 40, 20),
                 real(42, -0.41421356237309503), pt(10, 50, 30), real(42, 2), pt(10, 60, 30)}));
  std::string svg = svg_view(d);
  EXPECT_NE(svg.find("<g data-layer=\"ROAD\" stroke=\"" + hexof(on_background(0xFF0000)) + "\""),
            std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<path d=\"([^\"]*)\"")));
  std::string path = m[1];
  EXPECT_TRUE(std::regex_search(path, std::regex(" A10,10 0 0,0 ")));
  EXPECT_TRUE(std::regex_search(path, std::regex(" A10,10 0 0,1 ")));
  // chord 10, bulge 2: radius 10 * 5 / 8 and the large arc.
  EXPECT_TRUE(std::regex_search(path, std::regex(" A6.25,6.25 0 1,0 ")));
}

// The same drawing moved to survey coordinates gives the same picture: the
// picture's coordinates are relative to the framed box.
TEST(SvgView, SurveyCoordinatesGiveTheSamePictureAsTheOrigin) {
  auto build = [](double e, double n) {
    drawing d;
    d.append(make("LINE", "0", {pt(10, e + 0.25, n + 0.5), pt(11, e + 10.25, n + 5.5)}));
    d.append(make("3DFACE", "0", {pt(10, e + 1, n + 1, 7), pt(11, e + 3, n + 1, 8),
                                  pt(12, e + 2, n + 4, 9), pt(13, e + 2, n + 4, 9)}));
    d.append(make("TEXT", "0", {pt(10, e + 4, n + 2), real(40, 0.5), str(1, L"A1")}));
    return svg_view(d);
  };
  std::string origin = build(0, 0), survey = build(500000, 4500000);
  EXPECT_EQ(body(origin), body(survey));
  EXPECT_NE(survey.find("from 500000.25,4500000.5 to 500010.25,4500005.5"), std::string::npos);
  // y grows upwards: the line's end (higher north) is higher in the picture.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(survey, m,
                                std::regex("<line x1=\"([^\"]+)\" y1=\"([^\"]+)\" x2=\"([^\"]+)\" y2=\"([^\"]+)\"")));
  EXPECT_LT(std::stod(m[1]), std::stod(m[3]));
  EXPECT_GT(std::stod(m[2]), std::stod(m[4]));
  EXPECT_NE(survey.find("<polygon points="), std::string::npos);
}

TEST(SvgView, FrameIsTheLastZoomElseTheExtents) {
  drawing d;
  d.append(make("LINE", "0", {pt(10, 0, 0), pt(11, 100, 50)}));
  std::string extents = svg_view(d);
  EXPECT_NE(extents.find("from 0,0 to 100,50"), std::string::npos);
  d.zoom.set = true;
  d.zoom.min = {10, 10, 0};
  d.zoom.max = {30, 20, 0};
  std::string zoomed = svg_view(d);
  EXPECT_NE(zoomed.find("from 10,10 to 30,20"), std::string::npos);
  // The margin is 2 % of the longer side on each side: 20 + 0.8 by 10 + 0.8.
  EXPECT_NE(zoomed.find("viewBox=\"0 0 20.8 10.8\""), std::string::npos);
  EXPECT_NE(zoomed.find("<line "), std::string::npos);  // outside the frame, still written
}

TEST(SvgView, LayersOffOrFrozenAreNotDrawn) {
  drawing d;
  d.layers.push_back(layer{"OFF", -4});
  d.layers.push_back(layer{"FROZEN", 6, "CONTINUOUS", 1});
  d.layers.push_back(layer{"ON", 3});
  for (const char* l : {"OFF", "FROZEN", "ON"})
    d.append(make("LINE", l, {pt(10, 0, 0), pt(11, 1, 1)}));
  std::string svg = svg_view(d);
  EXPECT_EQ(count(plan(svg), "<line "), 1);
  EXPECT_NE(svg.find("data-layer=\"ON\" stroke=\"" + hexof(on_background(0x00FF00)) + "\""),
            std::string::npos);
  EXPECT_EQ(svg.find("data-layer=\"OFF\""), std::string::npos);
  EXPECT_EQ(svg.find("data-layer=\"FROZEN\""), std::string::npos);
}

TEST(SvgView, EntityColourTrueColourAndByBlock) {
  drawing d;
  d.layers.push_back(layer{"L", 5});
  d.append(make("LINE", "L", {integer(62, 1), pt(10, 0, 0), pt(11, 1, 1)}));
  d.append(make("LINE", "L", {integer(420, 0x123456), pt(10, 0, 0), pt(11, 1, 1)}));
  d.append(make("LINE", "L", {integer(62, 256), pt(10, 0, 0), pt(11, 1, 1)}));
  entity ins = make("INSERT", "L", {str(2, L"ZTNODE"), integer(62, 30), pt(10, 0, 0)});
  int64_t h = d.append(ins);
  entity att = make("ATTRIB", "0", {integer(62, 0), pt(10, 1, 0), real(40, 1), str(1, L"7")});
  att.owner = h;
  d.append(att);
  entity hidden = make("ATTRIB", "0", {pt(10, 1, 1), real(40, 1), str(1, L"secret"), integer(70, 1)});
  hidden.owner = h;
  d.append(hidden);
  std::string svg = svg_view(d);
  EXPECT_NE(svg.find("stroke=\"" + hexof(on_background(0xFF0000)) + "\"/>"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#123456\"/>"), std::string::npos);  // dark enough as it is
  // From its insert (colour 30).
  EXPECT_NE(svg.find("fill=\"" + hexof(on_background(0xFF7F00)) + "\">7</text>"), std::string::npos);
  EXPECT_EQ(svg.find("secret"), std::string::npos);
}

// Edge k of a 3DFACE runs from corner k to corner k + 1; bit k of group 70
// hides it. A triangle repeats its third corner.
TEST(SvgView, FaceEdgesHiddenByTheirFlags) {
  drawing d;
  d.append(make("3DFACE", "0", {pt(10, 0, 0), pt(11, 10, 0), pt(12, 10, 10), pt(13, 10, 10),
                                integer(70, 2)}));
  d.append(make("3DFACE", "0", {pt(10, 0, 0), pt(11, 10, 0), pt(12, 10, 10), pt(13, 0, 10)}));
  std::string svg = plan(svg_view(d));
  EXPECT_EQ(count(svg, "<polygon points=\""), 1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<path d=\"([^\"]*)\"")));
  EXPECT_EQ(count(m[1], "M"), 2);  // edges 1 and 4; edge 3 has no length
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<polygon points=\"([^\"]*)\"")));
  EXPECT_EQ(count(m[1], ","), 4);
}

TEST(SvgView, TextIsEscapedAndMtextCodesGiveItsLines) {
  drawing d;
  d.append(make("TEXT", "0", {pt(10, 0, 0), real(40, 1), str(1, L"Cut & <fill> \"x\"\x01")}));
  d.append(make("MTEXT", "0", {pt(10, 0, 10), real(40, 1), integer(71, 7),
                               str(3, L"{\\H2x;Big}\\P"), str(1, L"a\\~b \\S1^2; \\\\ \\{x\\}")}));
  std::string svg = svg_view(d);
  EXPECT_NE(svg.find(">Cut &amp; &lt;fill&gt; &quot;x&quot;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Big</text>"), std::string::npos);
  EXPECT_NE(svg.find(">a\u00A0b 1/2 \\ {x}</text>"), std::string::npos);
}

TEST(SvgView, PolylineWidthMeshAndLeaderArrow) {
  drawing d;
  int64_t p = d.append(make("POLYLINE", "0", {integer(66, 1), real(40, 2), real(41, 2), pt(10, 0, 0)}));
  for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}}) {
    entity v = make("VERTEX", "0", {pt(10, x, y)});
    v.owner = p;
    d.append(v);
  }
  int64_t m = d.append(make("POLYLINE", "0", {integer(66, 1), integer(70, 16), integer(71, 2),
                                             integer(72, 2), pt(10, 0, 0)}));
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 0.0}, {10.0, 10.0}}) {
    entity v = make("VERTEX", "0", {pt(10, x, y, 5), integer(70, 64)});
    v.owner = m;
    d.append(v);
  }
  d.append(make("LEADER", "0", {integer(71, 1), real(40, 5), integer(76, 2), pt(10, 50, 50),
                                pt(10, 80, 50)}));
  std::string svg = svg_view(d);
  EXPECT_NE(svg.find("style=\"stroke-width:2;vector-effect:none\""), std::string::npos);
  // Two rows and two columns of the mesh, which is painted first.
  std::smatch s;
  ASSERT_TRUE(std::regex_search(svg, s, std::regex("<path d=\"(M[^\"]*)\"/>")));
  EXPECT_EQ(count(s[1], "M"), 4);
  // The arrow: tip at the leader's start, 5 long, filled.
  ASSERT_TRUE(std::regex_search(svg, s, std::regex("<polygon points=\"([^ ]+) ([^ ]+) ([^\"]+)\" style=\"fill:#000000\"")));
  std::string tip = s[1];
  EXPECT_NE(svg.find("<path d=\"M" + tip + " L"), std::string::npos);
}

// On the light background white draws black and every colour index shows
// with a contrast of at least 4.5:1, darkened with its hue kept; colours
// dark enough already stay as they are.
TEST(ViewColour, EveryColourIndexStandsOutFromTheBackground) {
  EXPECT_EQ(on_background(0xFFFFFF), 0x000000u);
  EXPECT_EQ(on_background(0x0000FF), 0x0000FFu);
  EXPECT_EQ(on_background(0x123456), 0x123456u);
  for (int aci = 1; aci <= 255; ++aci) {
    unsigned rgb = aci_rgb(aci), c = on_background(rgb);
    EXPECT_GE(contrast_on_background(c), 4.5) << "ACI " << aci;
    if (rgb == 0xFFFFFF) continue;
    // The same hue: each channel scaled by one factor.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR((c >> shift & 0xFF) * double(rgb >> 16 & 0xFF), (rgb >> shift & 0xFF) * double(c >> 16 & 0xFF),
                  2 * 255.0)
          << "ACI " << aci;
  }
  EXPECT_LT(contrast_on_background(0xFFFF00), 4.5);  // yellow as it is would not do
}

// Layers drawn get a legend row each, in the order they are first drawn;
// layers that share a colour index are drawn in distinct colours; layers
// that are off, frozen or hold nothing have no row. Index contours are
// heavier than regular ones, the TIN lighter.
TEST(SvgView, LegendRowsAndDistinctLayerColours) {
  drawing d;
  for (const char* name : {"ZT_Regcontours", "ZT_Indxcontours", "ZT_Mesh", "EMPTY"})
    d.layers.push_back(layer{name, 3});
  d.layers.push_back(layer{"ZT_Tin", 5});
  d.layers.push_back(layer{"OFF", -3});
  for (const char* name : {"ZT_Mesh", "ZT_Regcontours", "ZT_Indxcontours", "ZT_Tin", "OFF", "ZT_Mesh"})
    d.append(make("LINE", name, {pt(10, 0, 0), pt(11, 10, 10)}));
  std::string svg = svg_view(d);
  std::smatch m;
  std::vector<std::string> rows;
  std::vector<std::string> colours;
  std::string rest = svg;
  std::regex row("<line data-layer=\"([^\"]+)\"[^>]* stroke=\"(#[0-9a-f]{6})\"");
  for (; std::regex_search(rest, m, row); rest = m.suffix()) {
    rows.push_back(m[1]);
    colours.push_back(m[2]);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"ZT_Mesh", "ZT_Regcontours", "ZT_Indxcontours", "ZT_Tin"}));
  for (size_t i = 0; i < colours.size(); ++i)
    for (size_t j = i + 1; j < colours.size(); ++j) EXPECT_NE(colours[i], colours[j]) << rows[i] << " " << rows[j];
  auto weight = [&](const std::string& layer) {
    std::smatch w;
    std::regex r("<g data-layer=\"" + layer + "\" stroke=\"#[0-9a-f]{6}\" stroke-width=\"([0-9.]+)\">");
    return std::regex_search(svg, w, r) ? std::stod(w[1]) : -1.0;
  };
  EXPECT_GT(weight("ZT_Indxcontours"), weight("ZT_Regcontours"));
  EXPECT_LT(weight("ZT_Tin"), weight("ZT_Regcontours"));
  EXPECT_EQ(weight("ZT_Regcontours"), 1);
  EXPECT_NE(svg.find("<g id=\"north\">"), std::string::npos);
}

// CIEDE2000 of reference pairs (Sharma, Wu and Dalal's test data), and of
// sRGB colours through their L*a*b*: 100 from black to white.
TEST(ViewColour, Ciede2000OfReferencePairs) {
  struct row {
    cielab x, y;
    double de;
  };
  const row rows[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
                      {{50, 0, 0}, {50, -1, 2}, 2.3669},
                      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
                      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
                      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
                      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}};
  for (const row& r : rows) {
    EXPECT_NEAR(ciede2000(r.x, r.y), r.de, 1e-4) << r.de;
    EXPECT_NEAR(ciede2000(r.y, r.x), r.de, 1e-4) << r.de;
  }
  const cielab red = to_cielab(0xFF0000);
  EXPECT_NEAR(red.L, 53.24, 0.01);
  EXPECT_NEAR(red.a, 80.09, 0.01);
  EXPECT_NEAR(red.b, 67.20, 0.01);
  EXPECT_NEAR(colour_difference(0x000000, 0xFFFFFF), 100, 1e-3);
  EXPECT_EQ(colour_difference(0xA0522D, 0xA0522D), 0);
  // Far apart in RGB, yet a red line and a brown one look much alike.
  EXPECT_LT(colour_difference(0xEB0000, 0xA0522D), 20);
}

namespace {

// The colour and weight of each group of a layer in the plan.
struct stroke {
  unsigned rgb;
  double weight;
};
std::map<std::string, std::vector<stroke>> strokes(const std::string& svg) {
  std::map<std::string, std::vector<stroke>> out;
  std::string rest = plan(svg);
  std::smatch m;
  std::regex g("<g data-layer=\"([^\"]+)\" stroke=\"#([0-9a-f]{6})\" stroke-width=\"([0-9.]+)\">");
  for (; std::regex_search(rest, m, g); rest = m.suffix())
    out[m[1]].push_back({static_cast<unsigned>(std::stoul(m[2], nullptr, 16)), std::stod(m[3])});
  return out;
}

// The weight of a layer's legend row.
double legend_weight(const std::string& svg, const std::string& layer) {
  std::smatch m;
  std::regex r("<line data-layer=\"" + layer + "\"[^>]* stroke-width=\"([0-9.]+)\"/>");
  return std::regex_search(svg, m, r) ? std::stod(m[1]) : -1.0;
}

// A site as the suite draws it: a road, survey points, regular and index
// contours, a grid mesh, a TIN of faces and a leader on layer 0; the road
// drawn first or last.
drawing site(const std::string& road, int road_aci, const std::string& tin, int tin_aci, bool road_last) {
  drawing d;
  d.layers.push_back(layer{road, road_aci});
  for (auto [name, aci] : {std::pair{"POINTS", 3}, {"ZT_Regcontours", 3}, {"ZT_Indxcontours", 5}, {"ZT_Mesh", 3}})
    d.layers.push_back(layer{name, aci});
  d.layers.push_back(layer{tin, tin_aci});
  entity r = make("LWPOLYLINE", road, {integer(90, 3), pt(10, 0, 0), pt(10, 60, 40), real(42, 0.2), pt(10, 100, 100)});
  if (!road_last) d.append(r);
  d.append(make("INSERT", "POINTS", {str(2, L"ZTNODE"), pt(10, 20, 20)}));
  d.append(make("POLYLINE", "ZT_Regcontours", {integer(66, 1), integer(70, 8), pt(10, 0, 0)}));
  d.append(make("LINE", "ZT_Regcontours", {pt(10, 0, 30), pt(11, 100, 35)}));
  d.append(make("LINE", "ZT_Indxcontours", {pt(10, 0, 50), pt(11, 100, 55)}));
  d.append(make("LINE", "ZT_Mesh", {pt(10, 0, 90), pt(11, 100, 90)}));
  d.append(make("3DFACE", tin, {pt(10, 0, 0), pt(11, 100, 0), pt(12, 100, 100), pt(13, 100, 100)}));
  d.append(make("LEADER", "0", {integer(71, 1), pt(10, 50, 50), pt(10, 60, 60)}));
  if (road_last) d.append(r);
  return d;
}

}  // namespace

// Lines read over the surfaces (a road, whatever its layer is named) are
// drawn heavier than the index contours, and in a colour that stands apart
// (CIEDE2000 30 or more) from those of the TIN, the mesh and the contours,
// whichever colours their layers have and whichever is drawn first; labels
// on the road's layer keep the thin line.
TEST(SvgView, RoadOverTheSurfacesStandsApartAndHeavier) {
  struct row {
    const char* road;
    int road_aci;
    const char* tin;
    int tin_aci;
    bool road_last;
  };
  const row rows[] = {
      {"ALIGNMENT", 1, "ZT_Tin", 5, false},   // the sample site
      {"ALIGNMENT", 1, "ZT_Tin", 5, true},
      {"ALIGNMENT", 1, "ZT_Tin", 1, true},    // the TIN in the road's own colour, drawn first
      {"C-ROAD", 30, "ZT_Tin", 32, false},    // an orange road on a brown TIN
      {"C-ROAD", 30, "ZT_Tin", 32, true},
      {"EXISTING ROAD", 1, "GROUND", 14, true},  // TIN inside a word; a TIN of faces on any layer
      {"SETTING-OUT", 5, "EG_TIN", 5, false},    // blue road, TIN and index contours
      {"CL", 7, "TIN", 7, true},                 // black road and TIN, black leader
      {"CL", 8, "TIN", 8, false},
  };
  for (const row& r : rows) {
    const std::string what = std::string(r.road) + " " + std::to_string(r.road_aci) + " over " + r.tin + " " +
                             std::to_string(r.tin_aci) + (r.road_last ? ", road last" : ", road first");
    drawing d = site(r.road, r.road_aci, r.tin, r.tin_aci, r.road_last);
    d.append(make("INSERT", r.road, {str(2, L"STATION"), pt(10, 60, 40)}));
    std::string svg = svg_view(d);
    auto s = strokes(svg);
    ASSERT_EQ(s[r.road].size(), 2u) << what;  // the road, then its label
    const stroke road = s[r.road][0];
    EXPECT_EQ(s[r.road][1].rgb, road.rgb) << what;
    EXPECT_EQ(s[r.road][1].weight, 1) << what;
    for (const std::string& under : {std::string(r.tin), std::string("ZT_Mesh"), std::string("ZT_Regcontours"),
                                    std::string("ZT_Indxcontours")}) {
      ASSERT_FALSE(s[under].empty()) << what << ": " << under;
      for (const stroke& u : s[under]) {
        EXPECT_GE(colour_difference(road.rgb, u.rgb), 30) << what << ": " << under << " " << hexof(u.rgb)
                                                          << " under " << hexof(road.rgb);
        EXPECT_GT(road.weight, u.weight) << what << ": " << under;
      }
    }
    EXPECT_GT(legend_weight(svg, r.road), legend_weight(svg, "ZT_Indxcontours")) << what;
    EXPECT_EQ(legend_weight(svg, "POINTS"), 2.5) << what;  // points only: no line of its own
  }
}

// The road in each colour index, drawn before or after the rest of the
// site, stands apart from the TIN, the mesh and the contours.
TEST(SvgView, RoadOfEveryColourStandsApart) {
  for (int aci = 1; aci <= 255; ++aci)
    for (bool last : {false, true}) {
      auto s = strokes(svg_view(site("ALIGNMENT", aci, "ZT_Tin", 5, last)));
      ASSERT_EQ(s["ALIGNMENT"].size(), 1u);
      for (const char* under : {"ZT_Tin", "ZT_Mesh", "ZT_Regcontours", "ZT_Indxcontours"})
        EXPECT_GE(colour_difference(s["ALIGNMENT"][0].rgb, s[under][0].rgb), 30)
            << "ACI " << aci << (last ? ", road last: " : ", road first: ") << under;
    }
}

// The picture fits a 1400 by 1000 window whatever the frame's shape, the
// scale bar is a round length, and text far smaller than a pixel is drawn
// at a legible size.
TEST(SvgView, PictureFitsTheWindowWithAScaleBarAndLegibleText) {
  for (auto [w, h] : {std::pair{3000.0, 3300.0}, {10.0, 5.0}, {5000.0, 40.0}, {1.0, 800.0}}) {
    drawing d;
    d.append(make("LINE", "0", {pt(10, 500000, 4500000), pt(11, 500000 + w, 4500000 + h)}));
    d.append(make("TEXT", "0", {pt(10, 500000, 4500000), real(40, w / 100000), str(1, L"tiny")}));
    std::string svg = svg_view(d);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<svg [^>]*width=\"(\\d+)\" height=\"(\\d+)\"")));
    EXPECT_LE(std::stoi(m[1]), 1400) << w << "x" << h;
    EXPECT_LE(std::stoi(m[2]), 1000) << w << "x" << h;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<svg id=\"plan\"[^>]* width=\"(\\d+)\"[^>]* viewBox=\"0 0 ([^ ]+) ")));
    const double scale = std::stod(m[1]) / std::stod(m[2]);  // pixels per drawing unit
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("font-size=\"([^\"]+)\" fill=\"#000000\">tiny<")));
    EXPECT_GE(std::stod(m[1]) * scale, 8.9) << w << "x" << h;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(">([0-9.e+-]+)</text>\n<text [^>]*>drawing units<")));
    double len = std::stod(m[1]), mant = len / std::pow(10.0, std::floor(std::log10(len)));
    EXPECT_TRUE(std::fabs(mant - 1) < 1e-9 || std::fabs(mant - 2) < 1e-9 || std::fabs(mant - 5) < 1e-9) << len;
  }
}

// The plan is painted in depths, each in drawing order: faces, meshes and the
// TIN and mesh layers first, then the contour layers, then other lines, and
// survey points and labels last, whatever the order of the drawing.
TEST(SvgView, SurfacesUnderContoursUnderLinesUnderPointsAndLabels) {
  drawing d;
  for (const char* name : {"ALIGNMENT", "ZT_Tin", "ZT_Mesh", "ZT_Regcontours", "POINTS", "GROUND"})
    d.layers.push_back(layer{name, 1});
  d.append(make("LWPOLYLINE", "ALIGNMENT", {integer(90, 2), pt(10, 0, 0), pt(10, 100, 0)}));
  d.append(make("TEXT", "ALIGNMENT", {pt(10, 5, 5), real(40, 2), str(1, L"Road")}));
  d.append(make("3DFACE", "ZT_Tin", {pt(10, 0, 0), pt(11, 10, 0), pt(12, 10, 10), pt(13, 10, 10)}));
  d.append(make("LINE", "ZT_Mesh", {pt(10, 0, 0), pt(11, 100, 100)}));
  d.append(make("LINE", "ZT_Regcontours", {pt(10, 0, 50), pt(11, 100, 50)}));
  int64_t h = d.append(make("INSERT", "POINTS", {str(2, L"ZTNODE"), pt(10, 20, 20)}));
  entity att = make("ATTRIB", "POINTS", {pt(10, 21, 20), real(40, 1), str(1, L"7")});
  att.owner = h;
  d.append(att);
  d.append(make("3DFACE", "GROUND", {pt(10, 0, 0), pt(11, 5, 0), pt(12, 5, 5), pt(13, 5, 5)}));
  d.append(make("LEADER", "0", {integer(71, 1), pt(10, 50, 50), pt(10, 60, 60)}));
  std::string svg = plan(svg_view(d));
  std::vector<std::string> groups;
  std::smatch m;
  std::string rest = svg;
  for (std::regex g("<g data-layer=\"([^\"]+)\""); std::regex_search(rest, m, g); rest = m.suffix())
    groups.push_back(m[1]);
  // The road's label follows the road in the same group: the labels' depth
  // starts with it.
  EXPECT_EQ(groups, (std::vector<std::string>{"ZT_Tin", "ZT_Mesh", "GROUND", "ZT_Regcontours",
                                              "ALIGNMENT", "POINTS", "0"}));
  EXPECT_LT(svg.find("<g data-layer=\"ZT_Regcontours\""), svg.find(">Road</text>"));
  // The legend keeps the drawing's order.
  std::string whole = svg_view(d), legend;
  rest = whole;
  for (std::regex row("<line data-layer=\"([^\"]+)\""); std::regex_search(rest, m, row); rest = m.suffix())
    legend += std::string(m[1]) + " ";
  EXPECT_EQ(legend, "ALIGNMENT ZT_Tin ZT_Mesh ZT_Regcontours POINTS GROUND 0 ");
}

// The scale bar names metres or feet when $INSUNITS says so, and drawing
// units when it says anything else or nothing.
TEST(SvgView, ScaleBarUnitFromTheDrawingsInsunits) {
  struct row {
    const char* insunits;  // nullptr: no such variable
    const char* unit;
  };
  const row rows[] = {{nullptr, "drawing units"}, {"6", "metres"},        {"2", "feet"},
                      {"21", "US survey feet"},  {"4", "drawing units"}, {"0", "drawing units"},
                      {"x", "drawing units"}};
  for (const row& r : rows) {
    drawing d;
    d.append(make("LINE", "0", {pt(10, 0, 0), pt(11, 3000, 3300)}));
    if (r.insunits) d.set_header({"$INSUNITS", {{70, widen(r.insunits)}}});
    std::string svg = svg_view(d);
    EXPECT_NE(svg.find("font-size=\"12\">" + std::string(r.unit) + "</text>\n</g>"), std::string::npos)
        << (r.insunits ? r.insunits : "none");
  }
}
