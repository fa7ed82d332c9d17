#include "export_forms.h"

#include <gtest/gtest.h>

#include "casenames.h"

using namespace ztqxptx;

namespace {

using testcases::PrintTo;

node tree() {
  node p;
  p.number = 7;
  p.x = 45.5;     // easting
  p.y = 812.75;   // northing
  p.z = 101.25;   // elevation
  p.description = L"TREE, OAK";
  return p;
}

struct line_case {
  const char* name;
  point_order order;
  delimiter delim;
  const char* line;
};

const line_case line_cases[] = {
    {"pnezd_comma", point_order::pnezd, delimiter::comma,
     "7,812.750000,45.500000,101.250000,TREE, OAK\n"},
    {"pnezd_space", point_order::pnezd, delimiter::space,
     "7 812.750000 45.500000 101.250000 TREE, OAK\n"},
    {"penzd_comma", point_order::penzd, delimiter::comma,
     "7,45.500000,812.750000,101.250000,TREE, OAK\n"},
    {"penzd_space", point_order::penzd, delimiter::space,
     "7 45.500000 812.750000 101.250000 TREE, OAK\n"},
    {"xyz_comma", point_order::xyz, delimiter::comma, "45.500000,812.750000,101.250000\n"},
    {"xyz_space", point_order::xyz, delimiter::space, "45.500000 812.750000 101.250000\n"},
};

class PointLine : public testing::TestWithParam<line_case> {};

TEST_P(PointLine, WritesTheFormOfItsFile) {
  const line_case& c = GetParam();
  EXPECT_EQ(point_line(c.order, c.delim, tree()), c.line);
}

INSTANTIATE_TEST_SUITE_P(Forms, PointLine, testing::ValuesIn(line_cases),
                         testcases::ByName());

TEST(PointLine, NegativeNumberAndSurveyCoordinatesAndUtf8Description) {
  node p;
  p.number = -12;
  p.x = 500000.125;
  p.y = 4500000.5;
  p.z = -3.0;
  p.description = L"CAF\u00c9";
  EXPECT_EQ(point_line(point_order::pnezd, delimiter::comma, p),
            "-12,4500000.500000,500000.125000,-3.000000,CAF\xC3\x89\n");
}

TEST(XmlEscape, PredefinedEntitiesForAmpersandLessThanAndQuote) {
  EXPECT_EQ(xml_escape(L"R&D <main> \"big\" it's"), "R&amp;D &lt;main> &quot;big&quot; it's");
}

TEST(XmlEscape, LeavesOutWhatXml10CannotHold) {
  std::wstring text = L"a";
  text += wchar_t(0x01);
  text += L"b\tc\nd\re";
  text += wchar_t(0x1F);
  text += wchar_t(0xD800);  // unpaired surrogate
  text += wchar_t(0xFFFE);
  text += wchar_t(0xFFFF);
  text += wchar_t(0x110000);
  text += L"f";
  EXPECT_EQ(xml_escape(text), "ab\tc\nd\ref");
}

TEST(XmlEscape, WritesOtherTextAsUtf8) {
  EXPECT_EQ(xml_escape(L"\u00e9\u20ac\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

struct stamp_case {
  const char* name;
  const wchar_t* cdate;
  const char* date;
  const char* time;
};

const stamp_case stamp_cases[] = {
    {"ordinary", L"20261216.10305500", "2026-12-16", "10:30:55"},
    {"early_morning", L"20260102.03040506", "2026-01-02", "03:04:05"},
    {"seconds_rounded_to_60_carry_to_next_minute", L"20261216.09306000", "2026-12-16",
     "09:31:00"},
    {"carry_across_the_hour", L"20261216.09596000", "2026-12-16", "10:00:00"},
    {"carry_across_the_day", L"20261216.23596000", "2026-12-17", "00:00:00"},
    {"carry_across_the_year", L"20261231.23596000", "2027-01-01", "00:00:00"},
    {"carry_into_a_leap_day", L"20240228.23596000", "2024-02-29", "00:00:00"},
    {"short_text_reads_as_zeros", L"20261216.1", "2026-12-16", "10:00:00"},
    {"date_only", L"20261216", "2026-12-16", "00:00:00"},
};

class XmlDateTime : public testing::TestWithParam<stamp_case> {};

TEST_P(XmlDateTime, DateAndTimeOfDay) {
  const stamp_case& c = GetParam();
  xml_stamp s = xmldatetime(c.cdate);
  EXPECT_EQ(s.date, c.date);
  EXPECT_EQ(s.time, c.time);
}

INSTANTIATE_TEST_SUITE_P(Cdate, XmlDateTime, testing::ValuesIn(stamp_cases),
                         testcases::ByName());

TEST(LandXml, DocumentLines) {
  xml_stamp s{"2026-12-16", "10:30:55"};
  std::string doc = landxml_head(s, L"http://example.test/?a=1&b=\"2\"");
  node p = tree();
  p.description = L"A&B <\"C\">";
  doc += cg_point_line(p);
  doc += landxml_tail();
  EXPECT_EQ(doc,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.1\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.1 "
            "http://www.landxml.org/schema/LandXML-1.1/LandXML-1.1.xsd\" version=\"1.1\" "
            "date=\"2026-12-16\" time=\"10:30:55\" readOnly=\"false\" language=\"English\">\n"
            "<Units>\n"
            "<Imperial areaUnit=\"squareFoot\" linearUnit=\"foot\" volumeUnit=\"cubicFeet\" "
            "temperatureUnit=\"fahrenheit\" pressureUnit=\"inHG\" angularUnit=\"radians\" "
            "directionUnit=\"radians\"/>\n"
            "</Units>\n"
            "<Application name=\"Survey and Vorn\" desc=\"Export to LandXML\" manufacturer=\"ZT\" "
            "version=\"2008\" manufacturerURL=\"http://example.test/?a=1&amp;b=&quot;2&quot;\">\n"
            "</Application>\n"
            "\t<CgPoints>\n"
            "\t\t<CgPoint name=\"7\" desc=\"A&amp;B &lt;&quot;C&quot;>\">812.750000 45.500000 "
            "101.250000</CgPoint>\n"
            "\t</CgPoints>\n"
            "</LandXML>\n");
}

}  // namespace
