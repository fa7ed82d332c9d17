// What the DXF reader and writer both know about entity types: which
// records are sub-entities, the common entity group codes, the subclasses
// each entity type's groups belong to, the layout block names and the
// Windows-1252 code page of the text, and what they know of header
// variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "drawing.h"

namespace cadhost::dxf {

// Sub-entities that belong to the POLYLINE or INSERT before them.
inline bool is_subentity(const std::string& type) {
  return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

// Group codes of the common entity data (subclass AcDbEntity): linetype 6,
// layer 8, linetype scale 48, visibility 60, colour 62, paper space 67,
// proxy graphics 92/160/310, shadow 284, material 347, plot style 380/390,
// lineweight 370, true colour 420, colour name 430, transparency 440.
inline bool is_common_code(int code) {
  switch (code) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 92: case 160:
    case 284: case 310: case 347: case 348: case 370: case 380: case 390:
    case 420: case 430: case 440:
      return true;
    default:
      return false;
  }
}

// One subclass of an entity's data after AcDbEntity. `codes` are the
// group codes that belong to it; the subclass marked `rest` takes every
// group no other subclass names.
struct subclass {
  const char* marker;
  std::vector<int> codes;
  bool rest = false;
};

inline int int_of(const group* g, int fallback) {
  if (!g) return fallback;
  if (auto i = std::get_if<int32_t>(&g->value)) return *i;
  if (auto d = std::get_if<double>(&g->value)) return static_cast<int>(*d);
  return fallback;
}
inline int int_of(const std::optional<group>& g, int fallback) {
  return int_of(g ? &*g : nullptr, fallback);
}

// The subclasses of an entity type the writer knows, by its type and its
// flags (group 70); null for a type it does not know, whose groups
// (markers included) are written as they are.
inline const std::vector<subclass>* layout_of(const std::string& type, int flags) {
  using list = std::vector<subclass>;
  static const std::unordered_map<std::string, list> fixed = {
      {"LINE", {{"AcDbLine", {}, true}}},
      {"POINT", {{"AcDbPoint", {}, true}}},
      {"CIRCLE", {{"AcDbCircle", {}, true}}},
      {"ARC", {{"AcDbCircle", {}, true}, {"AcDbArc", {50, 51}}}},
      {"3DFACE", {{"AcDbFace", {}, true}}},
      {"SOLID", {{"AcDbTrace", {}, true}}},
      {"TRACE", {{"AcDbTrace", {}, true}}},
      {"LWPOLYLINE", {{"AcDbPolyline", {}, true}}},
      {"MTEXT", {{"AcDbMText", {}, true}}},
      {"LEADER", {{"AcDbLeader", {}, true}}},
      {"INSERT", {{"AcDbBlockReference", {}, true}}},
      {"TEXT", {{"AcDbText", {}, true}, {"AcDbText", {73}}}},
      {"ATTRIB", {{"AcDbText", {}, true}, {"AcDbAttribute", {2, 70, 73, 74, 280}}}},
      {"ATTDEF",
       {{"AcDbText", {}, true}, {"AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}}}},
      {"SEQEND", {}},
  };
  // POLYLINE group 70: 8 3D polyline, 16 polygon mesh, 64 polyface mesh.
  static const list polyline2d = {{"AcDb2dPolyline", {}, true}},
                    polyline3d = {{"AcDb3dPolyline", {}, true}},
                    polygonmesh = {{"AcDbPolygonMesh", {}, true}},
                    polyfacemesh = {{"AcDbPolyFaceMesh", {}, true}};
  // VERTEX group 70: 32 3D polyline vertex, 64 mesh vertex, 128 polyface
  // vertex; 128 without 64 is a face record, which is no vertex location.
  static const list vertex2d = {{"AcDbVertex", {}}, {"AcDb2dVertex", {}, true}},
                    vertex3d = {{"AcDbVertex", {}}, {"AcDb3dPolylineVertex", {}, true}},
                    meshvertex = {{"AcDbVertex", {}}, {"AcDbPolygonMeshVertex", {}, true}},
                    facevertex = {{"AcDbVertex", {}}, {"AcDbPolyFaceMeshVertex", {}, true}},
                    facerecord = {{"AcDbFaceRecord", {}, true}};
  if (type == "POLYLINE") {
    const int f = flags;
    return (f & 8) ? &polyline3d : (f & 16) ? &polygonmesh : (f & 64) ? &polyfacemesh : &polyline2d;
  }
  if (type == "VERTEX") {
    const int f = flags;
    return (f & 192) == 128 ? &facerecord
           : (f & 32)       ? &vertex3d
           : (f & 192) == 192 ? &facevertex
           : (f & 64)       ? &meshvertex
                            : &vertex2d;
  }
  auto it = fixed.find(type);
  return it == fixed.end() ? nullptr : &it->second;
}
inline const std::vector<subclass>* layout_of(const entity& e) {
  return layout_of(e.type, int_of(e.find(70), 0));
}

// The order entget shows for types whose subclasses would scatter it:
// an attribute's tag and flags follow its text.
inline const std::vector<int>* canonical_order(const std::string& type) {
  static const std::vector<int> attrib = {8, 10, 40, 1, 2, 70, 50, 7, 11, 72, 74};
  static const std::vector<int> attdef = {8, 10, 40, 1, 3, 2, 70, 50, 7, 11, 72, 74};
  if (type == "ATTRIB") return &attrib;
  if (type == "ATTDEF") return &attdef;
  return nullptr;
}

// Block names of the two layout blocks, which hold no definition of their
// own: R2000 names them *Model_Space and *Paper_Space (and *Paper_Space0,
// 1, ... for further layouts), R12 $MODEL_SPACE and $PAPER_SPACE.
inline bool starts_with_nocase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && symbol_name_equal(s.substr(0, prefix.size()), prefix);
}
inline bool is_model_block(const std::string& name) {
  return symbol_name_equal(name, "*Model_Space") || symbol_name_equal(name, "$MODEL_SPACE");
}
inline bool is_paper_block(const std::string& name) {
  return starts_with_nocase(name, "*Paper_Space") || symbol_name_equal(name, "$PAPER_SPACE");
}

// For a point group code, the codes of its y and z parts (10 -> 20, 30;
// 210 -> 220, 230; 1011 -> 1021, 1031).
inline int y_code(int code) { return code + 10; }
inline int z_code(int code) { return code + 20; }

// Files before AutoCAD 2007 (AC1021) hold text in their code page; this
// host writes ANSI_1252 and reads every code page as that. Bytes 0x80-0x9F
// of Windows-1252 stand for these characters (0: not assigned, taken as
// the same code point); 0xA0-0xFF are the Latin-1 characters.
inline constexpr char16_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Header variables whose value must read as a whole number, with the group
// code of that value: a file that holds anything else there is refused.
struct headervar {
  const char* name;
  int code;
};
inline constexpr headervar whole_number_header[] = {
    {"$LUNITS", 70}, {"$LUPREC", 70}, {"$AUNITS", 70}, {"$AUPREC", 70}};

// Group codes whose value is the handle of another object (soft and hard
// pointers, owners): 320-369, 390-399, 480-481.
inline bool is_handle_reference(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
         code == 480 || code == 481;
}

// The handle a header variable's group refers to, or 0 for none.
inline int64_t referenced_handle(int code, const std::wstring& text) {
  if (!is_handle_reference(code)) return 0;
  uint64_t h = 0;
  for (wchar_t c : text) {
    int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                : c >= L'a' && c <= L'f' ? c - L'a' + 10
                : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                         : -1;
    if (c == L' ' || c == L'\t') continue;
    if (digit < 0 || h >> 59) return 0;
    h = h * 16 + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(h);
}

}  // namespace cadhost::dxf
