/*
 * Turns nodes into the UTF-8 text of the exports. point_line gives one line of a point file. A
 * LandXML document is landxml_head (dated by xmldatetime from the CDATE text), then one
 * cg_point_line per point, then landxml_tail, in that order. Descriptions and the manufacturer URL
 * pass through xml_escape, and none of the functions holds state.
 */
#include "export_forms.h"

#include <chrono>
#include <cstdio>

#include "point_text.h"

namespace ztqxptx {

using points::fixed;

std::string point_line(point_order order, delimiter delim, const node& p) {
  const char* sep = delim == delimiter::comma ? "," : " ";
  std::string line;
  if (order == point_order::xyz) {
    // The XYZ form carries neither the point number nor the description.
    line = fixed(p.x) + sep + fixed(p.y) + sep + fixed(p.z);
  } else {
    // PNEZD puts the northing (y) first and PENZD the easting (x); both then give the elevation
    // and the raw description.
    double first = order == point_order::pnezd ? p.y : p.x;
    double second = order == point_order::pnezd ? p.x : p.y;
    line = std::to_string(p.number) + sep + fixed(first) + sep + fixed(second) + sep +
           fixed(p.z) + sep + points::utf8(p.description);
  }
  line += '\n';
  return line;
}

namespace {

// The Char production of XML 1.0.
bool xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string xml_escape(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    switch (wc) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      default:
        // A character XML cannot hold is dropped, not replaced. '>' and the apostrophe are kept as
        // they are, since both text and the double-quoted attributes may hold them.
        if (xml_char(static_cast<char32_t>(wc))) out += wc;
        break;
    }
  }
  return points::utf8(out);
}

namespace {

bool digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string two_digits(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u", v);
  return buf;
}

}  // namespace

xml_stamp xmldatetime(std::wstring_view cdate_text) {
  std::string t;
  // Characters outside printable ASCII become '?', so a damaged field fails digits() below instead
  // of reaching stoi.
  for (wchar_t c : cdate_text) t.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  // Padding to 15 characters keeps every substr below in range; an empty text gives the date
  // 0000-00-00 and the time 00:00:00.
  if (t.size() < 15) t.append(15 - t.size(), '0');
  xml_stamp s;
  s.date = t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
  s.time = t.substr(9, 2) + ":" + t.substr(11, 2) + ":" + t.substr(13, 2);
  // Only a seconds field of exactly "60" needs the calendar; any other text, digits or not, is
  // returned as sliced.
  if (t.substr(13, 2) != "60") return s;

  // Seconds "60" come only from rounding up the last hundredths of a minute
  // (the tens digit of the seconds took the carry, the minutes did not), so
  // the time rounded to the second is the next minute at 00 seconds.
  std::string y = t.substr(0, 4), mo = t.substr(4, 2), d = t.substr(6, 2);
  std::string h = t.substr(9, 2), mi = t.substr(11, 2);
  using namespace std::chrono;
  // A non-digit field is read as 0 so stoi cannot throw; month 0 or day 0 then fails ymd.ok().
  year_month_day ymd{year(std::stoi(digits(y) ? y : "0")),
                     month(static_cast<unsigned>(std::stoi(digits(mo) ? mo : "0"))),
                     day(static_cast<unsigned>(std::stoi(digits(d) ? d : "0")))};
  if (!digits(y) || !digits(mo) || !digits(d) || !digits(h) || !digits(mi) || !ymd.ok()) {
    // Not a date the calendar can carry into: keep the text's own fields and
    // stay within the minute.
    s.time = h + ":" + mi + ":59";
    return s;
  }
  // Adding one minute to the day's start lets chrono do the carry: for example 23:59 with seconds
  // 60 on a month's last day gives 00:00:00 on the first of the next month.
  sys_seconds at = sys_days(ymd) + hours(std::stoi(h)) + minutes(std::stoi(mi) + 1);
  sys_days day0 = floor<days>(at);
  year_month_day carried{day0};
  // The seconds are not used, since the carried time is a whole minute.
  hh_mm_ss<seconds> tod{at - day0};
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", int(carried.year()),
                unsigned(carried.month()), unsigned(carried.day()));
  s.date = date;
  s.time = two_digits(static_cast<unsigned>(tod.hours().count())) + ":" +
           two_digits(static_cast<unsigned>(tod.minutes().count())) + ":00";
  return s;
}

std::string landxml_head(const xml_stamp& stamp, std::wstring_view manufacturer_url) {
  std::string head;
  head += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  head += "<LandXML xmlns=\"";
  head += landxml_namespace;
  head += "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"";
  head += landxml_namespace;
  head += ' ';
  head += landxml_schema;
  head += "\" version=\"1.1\" date=\"" + stamp.date + "\" time=\"" + stamp.time +
          "\" readOnly=\"false\" language=\"English\">\n";
  head += "<Units>\n";
  head += "<Imperial areaUnit=\"squareFoot\" linearUnit=\"foot\" volumeUnit=\"cubicFeet\" "
          "temperatureUnit=\"fahrenheit\" pressureUnit=\"inHG\" angularUnit=\"radians\" "
          "directionUnit=\"radians\"/>\n";
  head += "</Units>\n";
  head += "<Application name=\"Survey and Vorn\" desc=\"Export to LandXML\" manufacturer=\"ZT\" "
          "version=\"2008\" manufacturerURL=\"";
  head += xml_escape(manufacturer_url);
  head += "\">\n";
  head += "</Application>\n";
  // The collection opened here is closed only by landxml_tail.
  head += "\t<CgPoints>\n";
  return head;
}

std::string cg_point_line(const node& p) {
  return "\t\t<CgPoint name=\"" + std::to_string(p.number) + "\" desc=\"" +
         xml_escape(p.description) + "\">" + fixed(p.y) + " " + fixed(p.x) + " " + fixed(p.z) +
         "</CgPoint>\n";
}

std::string landxml_tail() { return "\t</CgPoints>\n</LandXML>\n"; }

}  // namespace ztqxptx
