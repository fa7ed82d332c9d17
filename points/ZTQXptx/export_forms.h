// The lines of the point exports: PNEZD, PENZD and XYZ point files and the
// LandXML 1.1 document. Pure text forms; the writers in exports.cpp call the
// host and put these lines into files.
#pragma once

#include <string>
#include <string_view>

#include "nodepoint.h"

namespace ztqxptx {

using node = points::nodepoint<wchar_t>;

enum class point_order {
  pnezd,  // number, northing (y), easting (x), elevation, description
  penzd,  // number, easting (x), northing (y), elevation, description
  xyz,    // easting, northing, elevation
};

enum class delimiter { comma, space };

// One line of a point file, ending in "\n": numbers "%d" and "%lf", the
// description verbatim as UTF-8 (commas in it are not quoted).
std::string point_line(point_order order, delimiter delim, const node& p);

// A text as XML character data or attribute value, in UTF-8: ampersand,
// less-than and quotation mark as entity references; characters that XML
// 1.0 cannot hold (control characters other than tab, line feed and
// carriage return; U+FFFE, U+FFFF; unpaired surrogates) left out.
std::string xml_escape(std::wstring_view text);

// The date (YYYY-MM-DD) and time (HH:MM:SS) of the LandXML root element.
struct xml_stamp {
  std::string date;
  std::string time;
};

// From CDATE as acdbRToS writes it with 8 decimals, "YYYYMMDD.HHMMSSff":
// characters 1-4, 5-6 and 7-8 are the date, 10-11, 12-13 and 14-15 the time.
// A shorter text reads as if padded with "0". Rounding to 8 decimals can
// carry a time such as 09:30:59.997 into "093060": such a time is carried on
// to the next minute (09:31:00, and across the hour and the day), so the
// time stays a valid time of day.
xml_stamp xmldatetime(std::wstring_view cdate_text);

// Where the LandXML 1.1 document's namespace and schema live.
inline constexpr std::string_view landxml_namespace = "http://www.landxml.org/schema/LandXML-1.1";
inline constexpr std::string_view landxml_schema =
    "http://www.landxml.org/schema/LandXML-1.1/LandXML-1.1.xsd";

// The document's lines before the first point: declaration, root element,
// units, application (manufacturerURL escaped as an attribute value) and
// the opening of the point collection.
std::string landxml_head(const xml_stamp& stamp, std::wstring_view manufacturer_url);
// One point: name the number, content northing, easting and elevation.
std::string cg_point_line(const node& p);
// The lines after the last point.
std::string landxml_tail();

}  // namespace ztqxptx
