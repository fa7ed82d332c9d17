// ASCII DXF input and output of the drawing database.
//
// Files are written as AutoCAD 2000 (AC1015) DXF with every table, block
// and object that readers of that version expect. Files are read in the
// R12 and R2000+ forms; of them the drawing keeps the header variables of
// units, the LAYER table, the block definitions and the model-space
// entities.
//
// An entity record holds its groups the way entget shows them: points are
// one group (x, y, z) and the subclass markers (100), handle (5) and owner
// (330) are not in the list. The writer puts each group back into its
// subclass; the reader takes them out again.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "drawing.h"

namespace cadhost {

namespace {

// ===================================================================
// What the reader and the writer both know about entity types
// ===================================================================

// Sub-entities that belong to the POLYLINE or INSERT before them.
bool is_subentity(const std::string& type) {
  return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

// Group codes of the common entity data (subclass AcDbEntity): linetype 6,
// layer 8, linetype scale 48, visibility 60, colour 62, paper space 67,
// proxy graphics 92/160/310, shadow 284, material 347, plot style 380/390,
// lineweight 370, true colour 420, colour name 430, transparency 440.
bool is_common_code(int code) {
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

int int_of(const group* g, int fallback) {
  if (!g) return fallback;
  if (auto i = std::get_if<int32_t>(&g->value)) return *i;
  if (auto d = std::get_if<double>(&g->value)) return static_cast<int>(*d);
  return fallback;
}

// The subclasses of an entity type the writer knows; null for a type it
// does not know, whose groups (markers included) are written as they are.
const std::vector<subclass>* layout_of(const entity& e) {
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
  if (e.type == "POLYLINE") {
    int f = int_of(e.find(70), 0);
    return (f & 8) ? &polyline3d : (f & 16) ? &polygonmesh : (f & 64) ? &polyfacemesh : &polyline2d;
  }
  if (e.type == "VERTEX") {
    int f = int_of(e.find(70), 0);
    return (f & 192) == 128 ? &facerecord
           : (f & 32)       ? &vertex3d
           : (f & 192) == 192 ? &facevertex
           : (f & 64)       ? &meshvertex
                            : &vertex2d;
  }
  auto it = fixed.find(e.type);
  return it == fixed.end() ? nullptr : &it->second;
}

// The order entget shows for types whose subclasses would scatter it:
// an attribute's tag and flags follow its text.
const std::vector<int>* canonical_order(const std::string& type) {
  static const std::vector<int> attrib = {8, 10, 40, 1, 2, 70, 50, 7, 11, 72, 74};
  static const std::vector<int> attdef = {8, 10, 40, 1, 3, 2, 70, 50, 7, 11, 72, 74};
  if (type == "ATTRIB") return &attrib;
  if (type == "ATTDEF") return &attdef;
  return nullptr;
}

// Block names of the two layout blocks, which hold no definition of their
// own: R2000 names them *Model_Space and *Paper_Space (and *Paper_Space0,
// 1, ... for further layouts), R12 $MODEL_SPACE and $PAPER_SPACE.
bool starts_with_nocase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && symbol_name_equal(s.substr(0, prefix.size()), prefix);
}
bool is_model_block(const std::string& name) {
  return symbol_name_equal(name, "*Model_Space") || symbol_name_equal(name, "$MODEL_SPACE");
}
bool is_paper_block(const std::string& name) {
  return starts_with_nocase(name, "*Paper_Space") || symbol_name_equal(name, "$PAPER_SPACE");
}

// For a point group code, the codes of its y and z parts (10 -> 20, 30;
// 210 -> 220, 230; 1011 -> 1021, 1031).
int y_code(int code) { return code + 10; }
int z_code(int code) { return code + 20; }

// Files before AutoCAD 2007 (AC1021) hold text in their code page; this
// host writes ANSI_1252 and reads every code page as that. Bytes 0x80-0x9F
// of Windows-1252 stand for these characters (0: not assigned, taken as
// the same code point); 0xA0-0xFF are the Latin-1 characters.
const char16_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ===================================================================
// Reading
// ===================================================================

struct tag {
  int code = 0;
  std::string_view value;  // without its line end
  size_t line = 0;         // line number of the group code, from 1
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool is_word(const tag& t, int code, std::string_view word) {
  return t.code == code && trimmed(t.value) == word;
}

class reader {
 public:
  reader(const std::string& path, std::string& error) : path_(path), error_(error) {}

  bool read(const std::string& text, drawing& d);

 private:
  // An entity as read, before handles are settled.
  struct record {
    entity e;
    int head = -1;   // position of its POLYLINE/INSERT in the same list
    bool paper = false;
  };

  bool fail(const std::string& what) {
    error_ = path_ + ": " + what;
    return false;
  }
  bool fail_at(size_t line, const std::string& what) {
    return fail("line " + std::to_string(line) + ": " + what);
  }
  bool bad_number(const tag& t) {
    return fail_at(t.line + 1, "bad number \"" + std::string(trimmed(t.value)) +
                                   "\" for group " + std::to_string(t.code));
  }

  bool tokenize(const std::string& text);
  bool parse_real(const tag& t, double& v);
  bool parse_int(const tag& t, int32_t& v);
  bool parse_handle(const tag& t, int64_t& v);
  std::wstring parse_string(const tag& t);

  // [b, e) ranges of tags; each record starts with a group 0.
  size_t record_end(size_t b, size_t e) const {
    size_t i = b + 1;
    while (i < e && tags_[i].code != 0) ++i;
    return i;
  }
  bool read_header(size_t b, size_t e, drawing& d);
  bool read_tables(size_t b, size_t e, drawing& d);
  bool read_blocks(size_t b, size_t e);
  bool read_entity(size_t b, size_t e, record& r);
  bool read_entity_list(size_t& i, size_t e, std::vector<record>& out,
                        const std::function<bool(size_t)>& at_end);
  void settle(std::vector<record>& list, drawing& d, bool model, std::vector<entity>& out);

  // How the bytes of a text become characters: by $ACADVER, UTF-8 from
  // AC1021 on, the code page before; without a header, UTF-8 where the
  // bytes are UTF-8 and Latin-1 elsewhere.
  enum class textcode { guess, codepage, utf8 };

  const std::string& path_;
  std::string& error_;
  textcode textcode_ = textcode::guess;
  std::vector<tag> tags_;
  std::unordered_set<int64_t> paper_records_;  // BLOCK_RECORD handles of paper space
  std::vector<record> model_;
  std::vector<std::pair<block, std::vector<record>>> blocks_;
  std::unordered_set<int64_t> taken_;  // entity handles given out so far
};

bool reader::tokenize(const std::string& text) {
  std::string_view all(text);
  // A byte order mark may lead a file saved by a text editor.
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
  if (all.substr(0, 18) == "AutoCAD Binary DXF")
    return fail("is a binary DXF file; only ASCII DXF is read");
  size_t pos = 0, line = 0;
  // The next line without its end (LF or CR LF); false past the end.
  auto next_line = [&](std::string_view& out) {
    if (pos >= all.size()) return false;
    size_t nl = all.find('\n', pos);
    size_t end = nl == std::string_view::npos ? all.size() : nl;
    out = all.substr(pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos = nl == std::string_view::npos ? all.size() : nl + 1;
    ++line;
    return true;
  };
  tags_.reserve(all.size() / 16);
  std::string_view codeline, value;
  while (next_line(codeline)) {
    std::string_view c = trimmed(codeline);
    int code = 0;
    auto res = std::from_chars(c.data(), c.data() + c.size(), code);
    if (c.empty() || res.ec != std::errc() || res.ptr != c.data() + c.size()) {
      // A blank last line is only the end of the file.
      if (c.empty() && pos >= all.size()) break;
      if (tags_.empty()) return fail("is not a DXF file");
      return fail_at(line, "bad group code \"" + std::string(c) + "\"");
    }
    const size_t at = line;
    if (!next_line(value)) return fail("ends in the middle of a group: the file is truncated");
    if (code == 999) continue;  // comment
    tags_.push_back(tag{code, value, at});
  }
  if (tags_.empty() || !is_word(tags_[0], 0, "SECTION")) return fail("is not a DXF file");
  return true;
}

bool reader::parse_real(const tag& t, double& v) {
  std::string_view s = trimmed(t.value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return bad_number(t);
  return true;
}

bool reader::parse_int(const tag& t, int32_t& v) {
  std::string_view s = trimmed(t.value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t wide = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), wide);
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return bad_number(t);
  // 32-bit groups (90..99) are written signed or unsigned by different
  // programs; both forms keep their bits.
  if (wide < INT32_MIN || wide > static_cast<int64_t>(UINT32_MAX)) return bad_number(t);
  v = static_cast<int32_t>(static_cast<uint32_t>(wide));
  return true;
}

bool reader::parse_handle(const tag& t, int64_t& v) {
  std::string_view s = trimmed(t.value);
  uint64_t u = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), u, 16);
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size() || u > INT64_MAX)
    return bad_number(t);
  v = static_cast<int64_t>(u);
  return true;
}

// Text as the file stores it: \U+XXXX for characters outside the code
// page, and ^ notation for control characters (^J line feed, "^ " a caret).
std::wstring reader::parse_string(const tag& t) {
  std::wstring raw;
  if (textcode_ == textcode::codepage) {
    raw.reserve(t.value.size());
    for (char ch : t.value) {
      unsigned char b = static_cast<unsigned char>(ch);
      char16_t high = b >= 0x80 && b < 0xA0 ? cp1252_high[b - 0x80] : 0;
      raw.push_back(high ? static_cast<wchar_t>(high) : static_cast<wchar_t>(b));
    }
  } else {
    // widen() keeps bytes that are no UTF-8 as Latin-1.
    raw = widen(std::string(t.value));
  }
  std::wstring out;
  out.reserve(raw.size());
  auto hexdigit = [](wchar_t c) {
    return c >= L'0' && c <= L'9'   ? c - L'0'
           : c >= L'a' && c <= L'f' ? c - L'a' + 10
           : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                    : -1;
  };
  // The code point of "\U+XXXX" at raw[i] and the escape's length, or -1.
  // A character beyond the BMP may be written as itself in up to eight
  // zero-padded digits ("\U+0001f600", as ezdxf writes it): four digits that
  // would read as a control character below U+0011 run on into the longest
  // such code point that the digits after them give.
  auto escape_at = [&](size_t i, size_t& length) -> long {
    if (i + 7 > raw.size() || raw[i] != L'\\' || (raw[i + 1] != L'U' && raw[i + 1] != L'u') ||
        raw[i + 2] != L'+')
      return -1;
    long cp = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
      int h = hexdigit(raw[k]);
      if (h < 0) return -1;
      cp = cp * 16 + h;
    }
    length = 7;
    if (cp > 0x10) return cp;
    long wide = cp;
    for (size_t k = i + 7; k < i + 11 && k < raw.size() && hexdigit(raw[k]) >= 0; ++k) {
      wide = wide * 16 + hexdigit(raw[k]);
      if (wide >= 0x10000 && wide <= 0x10FFFF) {
        cp = wide;
        length = k + 1 - i;
      }
    }
    return cp;
  };
  for (size_t i = 0; i < raw.size(); ++i) {
    wchar_t c = raw[i];
    size_t length = 0;
    if (long cp = escape_at(i, length); cp >= 0) {
      // A pair of surrogates stands for one character beyond the BMP.
      size_t lolength = 0;
      long lo = cp >= 0xD800 && cp < 0xDC00 && length == 7 ? escape_at(i + 7, lolength) : -1;
      if (lo >= 0xDC00 && lo < 0xE000 && lolength == 7) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00)));
        i += 13;
      } else {
        out.push_back(static_cast<wchar_t>(cp));
        i += length - 1;
      }
      continue;
    }
    if (c == L'^' && i + 1 < raw.size()) {
      wchar_t n = raw[i + 1];
      if (n == L' ') {
        out.push_back(L'^');
        ++i;
        continue;
      }
      if (n >= L'@' && n <= L'_') {
        out.push_back(static_cast<wchar_t>(n - L'@'));
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

// Header variables the drawing keeps, with the group code of their value.
struct headervar {
  const char* name;
  int code;
};
const headervar kept_header[] = {
    {"$LUNITS", 70}, {"$LUPREC", 70}, {"$AUNITS", 70}, {"$AUPREC", 70}};

bool reader::read_header(size_t b, size_t e, drawing& d) {
  for (size_t i = b; i < e; ++i) {
    if (tags_[i].code != 9 || i + 1 >= e) continue;
    std::string name(trimmed(tags_[i].value));
    if (name == "$ACADVER") {
      std::string_view version = trimmed(tags_[i + 1].value);
      textcode_ = version >= "AC1021" ? textcode::utf8 : textcode::codepage;
    }
    for (const headervar& v : kept_header) {
      if (name != v.name || tags_[i + 1].code != v.code) continue;
      int32_t n = 0;
      if (!parse_int(tags_[i + 1], n)) return false;
      d.header[name] = n;
    }
  }
  return true;
}

bool reader::read_tables(size_t b, size_t e, drawing& d) {
  for (size_t i = b; i < e;) {
    size_t end = record_end(i, e);
    if (is_word(tags_[i], 0, "LAYER")) {
      layer l;
      bool named = false;
      for (size_t k = i + 1; k < end; ++k) {
        const tag& t = tags_[k];
        if (t.code == 2) {
          l.name = narrow(parse_string(t));
          named = true;
        } else if (t.code == 62) {
          if (!parse_int(t, l.color)) return false;
        } else if (t.code == 6) {
          l.linetype = narrow(parse_string(t));
        } else if (t.code == 70) {
          if (!parse_int(t, l.flags)) return false;
        }
      }
      if (named) d.ensurelayer(l.name) = l;
    } else if (is_word(tags_[i], 0, "BLOCK_RECORD")) {
      int64_t h = 0;
      std::string name;
      for (size_t k = i + 1; k < end; ++k) {
        if (tags_[k].code == 5 && !parse_handle(tags_[k], h)) return false;
        if (tags_[k].code == 2) name = narrow(parse_string(tags_[k]));
      }
      if (h && is_paper_block(name)) paper_records_.insert(h);
    }
    i = end;
  }
  return true;
}

// Builds the record of the entity whose tags are [b, e).
bool reader::read_entity(size_t b, size_t e, record& r) {
  r.e.type = std::string(trimmed(tags_[b].value));
  const bool known = layout_of(r.e) != nullptr;
  bool owner_seen = false, marker_seen = false;
  std::vector<group>& gs = r.e.groups;
  for (size_t i = b + 1; i < e; ++i) {
    const tag& t = tags_[i];
    int code = t.code;
    if (code == 102) {
      // Application groups {ACAD_REACTORS ...} {ACAD_XDICTIONARY ...} name
      // objects this drawing does not keep.
      if (trimmed(t.value).substr(0, 1) == "{")
        while (i + 1 < e && !(tags_[i + 1].code == 102 && trimmed(tags_[i + 1].value) == "}")) ++i;
      ++i;
      continue;
    }
    if (code == 5) {
      if (!parse_handle(t, r.e.handle)) return false;
      continue;
    }
    if (code == 330 && !owner_seen && !marker_seen) {
      owner_seen = true;
      if (!parse_handle(t, r.e.owner)) return false;
      continue;
    }
    if (code == 100) {
      marker_seen = true;
      if (known) continue;
    }
    group g;
    g.code = code;
    switch (kind_of_type(code)) {
      case valuekind::real: {
        double v = 0;
        if (!parse_real(t, v)) return false;
        g.value = v;
        break;
      }
      case valuekind::integer: {
        int32_t v = 0;
        if (!parse_int(t, v)) return false;
        g.value = v;
        break;
      }
      case valuekind::point: {
        hostpoint p{0, 0, 0};
        if (!parse_real(t, p[0])) return false;
        if (i + 1 < e && tags_[i + 1].code == y_code(code)) {
          if (!parse_real(tags_[++i], p[1])) return false;
          if (i + 1 < e && tags_[i + 1].code == z_code(code) && !parse_real(tags_[++i], p[2]))
            return false;
        }
        g.value = p;
        break;
      }
      default:
        g.value = parse_string(t);
        break;
    }
    gs.push_back(std::move(g));
  }
  if (const std::vector<int>* order = canonical_order(r.e.type)) {
    // Each group takes the rank of its code's place in the order; others
    // (and repeats) keep to the group before them. A stable sort then moves
    // the named groups into place and keeps the rest in file order.
    std::vector<std::pair<size_t, group>> ranked;
    std::set<int> seen;
    size_t rank = 0;
    for (group& g : gs) {
      auto at = std::find(order->begin(), order->end(), g.code);
      if (at != order->end() && seen.insert(g.code).second)
        rank = static_cast<size_t>(at - order->begin()) + 1;
      ranked.emplace_back(rank, std::move(g));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    gs.clear();
    for (auto& [k, g] : ranked) gs.push_back(std::move(g));
  }
  for (const group& g : gs)
    if (g.code == 67 && int_of(&g, 0) == 1) r.paper = true;
  if (r.e.owner && paper_records_.count(r.e.owner)) r.paper = true;
  return true;
}

// Reads entity records from tag i until at_end(i) (ENDBLK, end of section).
// VERTEX, ATTRIB and SEQEND records join the POLYLINE or INSERT (with
// group 66 set) before them: files of R12 carry no owner, and some writers
// name the block record instead of the head.
bool reader::read_entity_list(size_t& i, size_t e, std::vector<record>& out,
                              const std::function<bool(size_t)>& at_end) {
  int open = -1;
  while (i < e && !at_end(i)) {
    size_t end = record_end(i, e);
    record r;
    if (!read_entity(i, end, r)) return false;
    i = end;
    if (open >= 0 && is_subentity(r.e.type)) {
      r.head = open;
      r.paper = out[static_cast<size_t>(open)].paper;
      if (r.e.type == "SEQEND") open = -1;
    } else {
      open = -1;
      if (r.e.type == "POLYLINE" || (r.e.type == "INSERT" && int_of(r.e.find(66), 0) == 1))
        open = static_cast<int>(out.size());
    }
    out.push_back(std::move(r));
  }
  return true;
}

// Gives every record its final handle (the file's where it has a unique
// one, a new one otherwise) and its owner, and drops paper-space records.
void reader::settle(std::vector<record>& list, drawing& d, bool model, std::vector<entity>& out) {
  std::vector<int64_t> final(list.size(), 0);
  for (size_t k = 0; k < list.size(); ++k) {
    record& r = list[k];
    if (r.paper || (r.head >= 0 && final[static_cast<size_t>(r.head)] == 0)) continue;
    entity e = std::move(r.e);
    if (e.handle <= 0 || taken_.count(e.handle)) e.handle = 0;
    e.owner = r.head >= 0 ? final[static_cast<size_t>(r.head)] : 0;
    if (model) {
      final[k] = d.append(std::move(e));
    } else {
      if (e.handle == 0) {
        while (taken_.count(d.nexthandle)) ++d.nexthandle;
        e.handle = d.nexthandle++;
      }
      final[k] = e.handle;
      out.push_back(std::move(e));
    }
    taken_.insert(final[k]);
  }
}

bool reader::read_blocks(size_t b, size_t e) {
  size_t i = b;
  while (i < e) {
    if (!is_word(tags_[i], 0, "BLOCK")) {
      i = record_end(i, e);
      continue;
    }
    size_t end = record_end(i, e);
    block blk;
    for (size_t k = i + 1; k < end; ++k) {
      const tag& t = tags_[k];
      if (t.code == 2) blk.name = narrow(parse_string(t));
      else if (t.code == 70 && !parse_int(t, blk.flags)) return false;
      else if ((t.code == 10 || t.code == 20 || t.code == 30) &&
               !parse_real(t, blk.base[static_cast<size_t>(t.code / 10 - 1)]))
        return false;
    }
    i = end;
    std::vector<record> list;
    if (!read_entity_list(i, e, list, [&](size_t k) { return is_word(tags_[k], 0, "ENDBLK"); }))
      return false;
    if (i >= e) return fail("block \"" + blk.name + "\" has no ENDBLK: the file is truncated");
    i = record_end(i, e);  // past ENDBLK
    if (is_model_block(blk.name) || is_paper_block(blk.name)) continue;
    for (record& r : list) r.paper = false;  // a definition lies in no space
    blocks_.emplace_back(std::move(blk), std::move(list));
  }
  return true;
}

bool reader::read(const std::string& text, drawing& d) {
  if (!tokenize(text)) return false;
  size_t i = 0;
  const size_t n = tags_.size();
  bool eof = false;
  while (i < n) {
    if (is_word(tags_[i], 0, "EOF")) {
      eof = true;
      break;
    }
    if (!is_word(tags_[i], 0, "SECTION"))
      return fail_at(tags_[i].line, "expected a SECTION, found \"" +
                                        std::string(trimmed(tags_[i].value)) + "\"");
    if (i + 1 >= n) break;
    std::string name(trimmed(tags_[i + 1].value));
    size_t b = i + 2, e = b;
    while (e < n && !is_word(tags_[e], 0, "ENDSEC")) ++e;
    if (e >= n) break;
    if (name == "HEADER") {
      if (!read_header(b, e, d)) return false;
    } else if (name == "TABLES") {
      if (!read_tables(b, e, d)) return false;
    } else if (name == "BLOCKS") {
      if (!read_blocks(b, e)) return false;
    } else if (name == "ENTITIES") {
      size_t k = b;
      if (!read_entity_list(k, e, model_, [](size_t) { return false; })) return false;
    }
    i = e + 1;
  }
  if (!eof) return fail("ends before its EOF: the file is truncated");

  // Handles of the file stay; new ones start above every one of them.
  int64_t top = 0;
  for (const record& r : model_) top = std::max(top, r.e.handle);
  for (const auto& [blk, list] : blocks_)
    for (const record& r : list) top = std::max(top, r.e.handle);
  d.nexthandle = std::max(d.nexthandle, top + 1);
  std::vector<entity> none;
  settle(model_, d, true, none);
  for (auto& [blk, list] : blocks_) {
    settle(list, d, false, blk.entities);
    d.blocks.push_back(std::move(blk));
  }
  // A layer that entities name but the LAYER table lacks is made, as CAD
  // programs do on opening such a file.
  for (const entity& e : d.entities) d.ensurelayer(e.layer());
  for (const block& blk : d.blocks)
    for (const entity& e : blk.entities) d.ensurelayer(e.layer());
  return true;
}

// ===================================================================
// Writing
// ===================================================================

// Shortest text that reads back as the same double.
// (2 is written 2.0; inf and nan as they are.)
std::string_view real_text(double v, char (&buf)[64]) {
  auto res = std::to_chars(buf, buf + 60, v);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  if (s.find_first_of(".en") == std::string_view::npos) {
    *res.ptr++ = '.';
    *res.ptr++ = '0';
    s = std::string_view(buf, static_cast<size_t>(res.ptr - buf));
  }
  return s;
}

std::string hex_text(int64_t h) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(h), 16);
  std::string s(buf, res.ptr);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Names in the order first met, one for each spelling regardless of ASCII
// case (symbol_name_equal), found by a folded key.
struct nameset {
  std::vector<std::string> names;
  std::unordered_set<std::string> keys;

  static std::string key(std::string s) {
    for (char& c : s)
      if (static_cast<unsigned char>(c) < 0x80)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  bool has(const std::string& n) const { return keys.count(key(n)) != 0; }
  // Answers whether the name is new.
  bool add(const std::string& n) {
    if (n.empty() || !keys.insert(key(n)).second) return false;
    names.push_back(n);
    return true;
  }
  size_t size() const { return names.size(); }
};

// A head entity with the sub-entities that follow it in the file.
struct node {
  const entity* e = nullptr;
  int64_t handle = 0;
  std::vector<const entity*> children;
  std::vector<int64_t> child_handles;
  int64_t seqend = 0;          // handle of the SEQEND written after the children
  const entity* seqend_entity = nullptr;
};

// A block as written: its definition (null for the layout blocks) and the
// handles of its BLOCK_RECORD, BLOCK and ENDBLK.
struct blockout {
  std::string name;
  const block* def = nullptr;
  int64_t record = 0, begin = 0, end = 0, layout = 0;
  std::vector<node> nodes;
};

class writer {
 public:
  explicit writer(const drawing& d) : d_(d) {}
  std::string run();

 private:
  // ---- planning ----
  std::vector<node> link(const std::vector<entity>& list);
  void note_names(const entity& e);
  void settle_handles(std::vector<node>& nodes, bool keep);
  int64_t alloc() {
    while (used_.count(next_)) ++next_;
    used_.insert(next_);
    return next_++;
  }

  // ---- output ----
  void tag(int code, std::string_view v) {
    // Group codes right-aligned in three columns, as AutoCAD writes them.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, code);
    for (auto n = res.ptr - buf; n < 3; ++n) out_.push_back(' ');
    out_.append(buf, res.ptr);
    out_.push_back('\n');
    out_.append(v);
    out_.push_back('\n');
  }
  void str(int code, const std::string& utf8) { wstr(code, widen(utf8)); }
  void wstr(int code, const std::wstring& s);
  void real(int code, double v) {
    char buf[64];
    tag(code, real_text(v, buf));
  }
  void integer(int code, int64_t v) { tag(code, std::to_string(v)); }
  void hex(int code, int64_t h) { tag(code, hex_text(h)); }
  void point(int code, const hostpoint& p, bool z = true) {
    real(code, p[0]);
    real(y_code(code), p[1]);
    if (z) real(z_code(code), p[2]);
  }
  void value(const entity& e, const group& g);

  void header();
  void classes();
  void tables();
  void table_head(const char* name, int64_t h, size_t count);
  void record_head(const char* type, int64_t h, int64_t owner, const char* marker);
  void name_table(const char* type, int64_t table, const std::vector<std::string>& names,
                  const std::vector<int64_t>& handles, const char* marker);
  void blocks();
  void entities_of(const std::vector<node>& nodes, int64_t owner);
  void write_entity(const entity& e, int64_t h, int64_t owner, bool follows);
  void objects();

  const drawing& d_;
  std::string out_;
  std::unordered_set<int64_t> used_;
  int64_t next_ = 1;

  std::vector<node> model_;
  std::vector<blockout> blocks_;  // *Model_Space, *Paper_Space, then definitions
  std::vector<layer> layers_;
  nameset layer_names_, block_names_, ltypes_, styles_, dimstyles_, appids_, inserted_;

  // Handles of the tables and objects.
  int64_t t_vport_ = 0, t_ltype_ = 0, t_layer_ = 0, t_style_ = 0, t_view_ = 0, t_ucs_ = 0,
          t_appid_ = 0, t_dimstyle_ = 0, t_block_ = 0, vport_ = 0;
  std::vector<int64_t> h_ltypes_, h_layers_, h_styles_, h_dimstyles_, h_appids_;
  int64_t root_ = 0, groups_ = 0, layouts_ = 0, mlstyles_ = 0, mlstyle_ = 0, plotstyles_ = 0,
          normal_ = 0;
};

void writer::wstr(int code, const std::wstring& s) {
  std::string v;
  v.reserve(s.size());
  char buf[16];
  auto unicode = [&](uint32_t cp) {
    std::snprintf(buf, sizeof buf, "\\U+%04X", cp);
    v += buf;
  };
  for (wchar_t wc : s) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c < 0x20) {
      // A line end inside a value would end the value: ^J and the like.
      v.push_back('^');
      v.push_back(static_cast<char>(c + '@'));
    } else if (c == '^') {
      v += "^ ";
    } else if (c < 0x7F || (c >= 0xA0 && c <= 0xFF)) {
      v.push_back(static_cast<char>(c));
    } else if (const char16_t* at = std::find(std::begin(cp1252_high), std::end(cp1252_high), c);
               c > 0xFF && at != std::end(cp1252_high)) {
      v.push_back(static_cast<char>(0x80 + (at - std::begin(cp1252_high))));
    } else if (c < 0x10000) {
      // Beyond the code page: \U+XXXX, as AutoCAD writes it.
      unicode(c);
    } else {
      unicode(0xD800 + ((c - 0x10000) >> 10));
      unicode(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  tag(code, v);
}

void writer::value(const entity& e, const group& g) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) real(g.code, v);
        else if constexpr (std::is_same_v<T, int32_t>) integer(g.code, v);
        else if constexpr (std::is_same_v<T, std::wstring>) wstr(g.code, v);
        else if constexpr (std::is_same_v<T, hostpoint>) {
          // LWPOLYLINE vertices are 2D: their height is group 38.
          point(g.code, v, !(e.type == "LWPOLYLINE" && g.code == 10));
        } else if constexpr (std::is_same_v<T, hostname>) {
          hex(g.code, v[0]);
        }
      },
      g.value);
}

// Groups the live entities of a list into heads and their sub-entities:
// by owner where the record names one, else by position (a VERTEX, ATTRIB
// or SEQEND right after its head).
std::vector<node> writer::link(const std::vector<entity>& list) {
  std::vector<node> nodes;
  std::unordered_map<int64_t, size_t> heads;
  long open = -1;
  for (const entity& e : list) {
    if (e.deleted) continue;
    if (e.owner != 0) {
      auto it = heads.find(e.owner);
      if (it != heads.end()) nodes[it->second].children.push_back(&e);
      continue;  // a sub-entity whose head is gone goes with it
    }
    if (open >= 0 && is_subentity(e.type)) {
      nodes[static_cast<size_t>(open)].children.push_back(&e);
      if (e.type == "SEQEND") open = -1;
      continue;
    }
    node n;
    n.e = &e;
    open = -1;
    if (e.type == "POLYLINE" || e.type == "INSERT") {
      if (e.handle != 0) heads[e.handle] = nodes.size();
      open = static_cast<long>(nodes.size());
    }
    nodes.push_back(std::move(n));
  }
  // One SEQEND closes the children: the record's own where it has one.
  for (node& n : nodes) {
    std::vector<const entity*> kept;
    for (const entity* c : n.children) {
      if (c->type == "SEQEND") {
        if (!n.seqend_entity) n.seqend_entity = c;
      } else {
        kept.push_back(c);
      }
    }
    n.children = std::move(kept);
  }
  return nodes;
}

// Names that the tables must hold for an entity: its layer, linetype
// (6), text style (7), dimension style (3 of a LEADER), block (2 of an
// INSERT) and applications of its extended data (1001).
void writer::note_names(const entity& e) {
  std::string lname = e.layer();
  if (layer_names_.add(lname)) layers_.push_back(layer{lname});
  const bool text = e.type == "TEXT" || e.type == "MTEXT" || e.type == "ATTRIB" ||
                    e.type == "ATTDEF";
  for (const group& g : e.groups) {
    const std::wstring* s = std::get_if<std::wstring>(&g.value);
    if (!s) continue;
    if (g.code == 6) ltypes_.add(narrow(*s));
    else if (g.code == 7 && text) styles_.add(narrow(*s));
    else if (g.code == 3 && e.type == "LEADER") dimstyles_.add(narrow(*s));
    else if (g.code == 2 && e.type == "INSERT") inserted_.add(narrow(*s));
    else if (g.code == 1001) appids_.add(narrow(*s));
  }
}

// Entity handles: model space keeps its own; a block entity keeps its
// handle unless it has none or another entity holds it.
void writer::settle_handles(std::vector<node>& nodes, bool keep) {
  auto take = [&](int64_t h) -> int64_t {
    if (h > 0 && (keep || !used_.count(h))) {
      used_.insert(h);
      return h;
    }
    return 0;
  };
  for (node& n : nodes) {
    n.handle = take(n.e->handle);
    for (const entity* c : n.children) n.child_handles.push_back(take(c->handle));
    if (n.seqend_entity) n.seqend = take(n.seqend_entity->handle);
  }
}

std::string writer::run() {
  // ---- what is written, and the names it uses ----
  model_ = link(d_.entities);
  // Layer "0" comes first, then the drawing's layers, then those that only
  // entities name.
  layer_names_.add("0");
  layers_.push_back(layer{"0"});
  for (const layer& l : d_.layers) {
    if (layer_names_.add(l.name)) layers_.push_back(l);
    else if (l.name == "0") layers_.front() = l;
  }
  for (const char* t : {"ByBlock", "ByLayer", "Continuous"}) ltypes_.add(t);
  styles_.add("Standard");
  dimstyles_.add("Standard");
  appids_.add("ACAD");
  auto empty_block = [](const std::string& name) {
    blockout b;
    b.name = name;
    return b;
  };
  for (const char* name : {"*Model_Space", "*Paper_Space"}) {
    block_names_.add(name);
    blocks_.push_back(empty_block(name));
  }
  for (const block& b : d_.blocks) {
    if (is_model_block(b.name) || is_paper_block(b.name) || !block_names_.add(b.name)) continue;
    blockout bo;
    bo.name = b.name;
    bo.def = &b;
    bo.nodes = link(b.entities);
    blocks_.push_back(std::move(bo));
  }
  auto note_nodes = [&](const std::vector<node>& nodes) {
    for (const node& n : nodes) {
      note_names(*n.e);
      for (const entity* c : n.children) note_names(*c);
    }
  };
  note_nodes(model_);
  for (const blockout& b : blocks_) note_nodes(b.nodes);
  // An INSERT of a block the drawing does not define gets an empty one,
  // so the reference resolves.
  for (const std::string& name : inserted_.names)
    if (block_names_.add(name)) blocks_.push_back(empty_block(name));
  for (const layer& l : layers_) ltypes_.add(l.linetype);

  // ---- handles: entities first, then everything else around them ----
  settle_handles(model_, true);
  for (blockout& b : blocks_) settle_handles(b.nodes, false);
  auto fill = [&](std::vector<node>& nodes) {
    for (node& n : nodes) {
      if (!n.handle) n.handle = alloc();
      for (int64_t& h : n.child_handles)
        if (!h) h = alloc();
      const bool follows = n.e->type == "POLYLINE" ||
                           (n.e->type == "INSERT" && (!n.children.empty() || n.seqend_entity));
      if (follows && !n.seqend) n.seqend = alloc();
    }
  };
  for (int64_t* h : {&t_vport_, &t_ltype_, &t_layer_, &t_style_, &t_view_, &t_ucs_, &t_appid_,
                     &t_dimstyle_, &t_block_, &vport_})
    *h = alloc();
  for (size_t k = 0; k < ltypes_.size(); ++k) h_ltypes_.push_back(alloc());
  for (size_t k = 0; k < layers_.size(); ++k) h_layers_.push_back(alloc());
  for (size_t k = 0; k < styles_.size(); ++k) h_styles_.push_back(alloc());
  for (size_t k = 0; k < dimstyles_.size(); ++k) h_dimstyles_.push_back(alloc());
  for (size_t k = 0; k < appids_.size(); ++k) h_appids_.push_back(alloc());
  for (blockout& b : blocks_) {
    b.record = alloc();
    b.begin = alloc();
    b.end = alloc();
  }
  for (int64_t* h : {&root_, &groups_, &layouts_, &mlstyles_, &mlstyle_, &plotstyles_, &normal_,
                     &blocks_[0].layout, &blocks_[1].layout})
    *h = alloc();
  fill(model_);
  for (blockout& b : blocks_) fill(b.nodes);

  header();
  classes();
  tables();
  blocks();
  tag(0, "SECTION");
  tag(2, "ENTITIES");
  entities_of(model_, blocks_[0].record);
  tag(0, "ENDSEC");
  objects();
  tag(0, "EOF");
  return std::move(out_);
}

void writer::header() {
  tag(0, "SECTION");
  tag(2, "HEADER");
  tag(9, "$ACADVER");
  tag(1, "AC1015");
  tag(9, "$DWGCODEPAGE");
  tag(3, "ANSI_1252");
  tag(9, "$INSBASE");
  point(10, {0, 0, 0});
  hostpoint lo{0, 0, 0}, hi{0, 0, 0};
  if (!d_.extents(lo, hi)) {
    // The extents of an empty drawing, as CAD programs write them.
    lo = {1e20, 1e20, 1e20};
    hi = {-1e20, -1e20, -1e20};
  }
  tag(9, "$EXTMIN");
  point(10, lo);
  tag(9, "$EXTMAX");
  point(10, hi);
  for (const headervar& v : kept_header) {
    auto it = d_.header.find(v.name);
    if (it == d_.header.end()) continue;
    int64_t n = 0;
    if (auto i = std::get_if<int32_t>(&it->second)) n = *i;
    else if (auto r = std::get_if<double>(&it->second)) n = static_cast<int64_t>(*r);
    else continue;
    tag(9, v.name);
    integer(v.code, n);
  }
  tag(9, "$HANDSEED");
  int64_t seed = 1;
  for (int64_t h : used_) seed = std::max(seed, h + 1);
  hex(5, seed);
  tag(0, "ENDSEC");
}

void writer::classes() {
  tag(0, "SECTION");
  tag(2, "CLASSES");
  const char* const rows[][2] = {{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
                                 {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
                                 {"LAYOUT", "AcDbLayout"}};
  for (const auto& row : rows) {
    tag(0, "CLASS");
    tag(1, row[0]);
    tag(2, row[1]);
    tag(3, "ObjectDBX Classes");
    integer(90, 0);
    integer(280, 0);
    integer(281, 0);
  }
  tag(0, "ENDSEC");
}

void writer::table_head(const char* name, int64_t h, size_t count) {
  tag(0, "TABLE");
  tag(2, name);
  hex(5, h);
  hex(330, 0);
  tag(100, "AcDbSymbolTable");
  integer(70, static_cast<int64_t>(count));
}

void writer::record_head(const char* type, int64_t h, int64_t owner, const char* marker) {
  tag(0, type);
  hex(std::string_view(type) == "DIMSTYLE" ? 105 : 5, h);
  hex(330, owner);
  tag(100, "AcDbSymbolTableRecord");
  tag(100, marker);
}

// A table whose records hold a name and no other settings.
void writer::name_table(const char* type, int64_t table, const std::vector<std::string>& names,
                        const std::vector<int64_t>& handles, const char* marker) {
  table_head(type, table, names.size());
  if (std::string_view(type) == "DIMSTYLE") tag(100, "AcDbDimStyleTable");
  for (size_t k = 0; k < names.size(); ++k) {
    record_head(type, handles[k], table, marker);
    str(2, names[k]);
    integer(70, 0);
  }
  tag(0, "ENDTAB");
}

void writer::tables() {
  tag(0, "SECTION");
  tag(2, "TABLES");

  // The active viewport shows the last zoom, else the extents.
  table_head("VPORT", t_vport_, 1);
  hostpoint lo{0, 0, 0}, hi{0, 0, 0};
  if (d_.zoom.set) {
    lo = d_.zoom.min;
    hi = d_.zoom.max;
  } else if (!d_.extents(lo, hi)) {
    lo = {0, 0, 0};
    hi = {1, 1, 0};
  }
  double height = hi[1] - lo[1], width = hi[0] - lo[0];
  if (!(height > 0)) height = width > 0 ? width : 1;
  record_head("VPORT", vport_, t_vport_, "AcDbViewportTableRecord");
  tag(2, "*Active");
  integer(70, 0);
  point(10, {0, 0, 0}, false);
  point(11, {1, 1, 0}, false);
  point(12, {lo[0] + width / 2, lo[1] + (hi[1] - lo[1]) / 2, 0}, false);
  point(13, {0, 0, 0}, false);
  point(14, {1, 1, 0}, false);
  point(15, {1, 1, 0}, false);
  point(16, {0, 0, 1});
  point(17, {0, 0, 0});
  real(40, height);
  real(41, width > 0 && hi[1] - lo[1] > 0 ? width / (hi[1] - lo[1]) : 1.0);
  real(42, 50);
  real(43, 0);
  real(44, 0);
  real(50, 0);
  real(51, 0);
  integer(71, 0);
  integer(72, 1000);
  integer(73, 1);
  integer(74, 3);
  integer(75, 0);
  integer(76, 0);
  integer(77, 0);
  integer(78, 0);
  tag(0, "ENDTAB");

  table_head("LTYPE", t_ltype_, ltypes_.size());
  for (size_t k = 0; k < ltypes_.size(); ++k) {
    record_head("LTYPE", h_ltypes_[k], t_ltype_, "AcDbLinetypeTableRecord");
    str(2, ltypes_.names[k]);
    integer(70, 0);
    tag(3, k == 2 ? "Solid line" : "");
    integer(72, 65);
    integer(73, 0);
    real(40, 0);
  }
  tag(0, "ENDTAB");

  table_head("LAYER", t_layer_, layers_.size());
  for (size_t k = 0; k < layers_.size(); ++k) {
    const layer& l = layers_[k];
    record_head("LAYER", h_layers_[k], t_layer_, "AcDbLayerTableRecord");
    str(2, l.name);
    integer(70, l.flags);
    integer(62, l.color);
    str(6, l.linetype.empty() ? "Continuous" : l.linetype);
    integer(370, -3);
    hex(390, normal_);
  }
  tag(0, "ENDTAB");

  table_head("STYLE", t_style_, styles_.size());
  for (size_t k = 0; k < styles_.size(); ++k) {
    record_head("STYLE", h_styles_[k], t_style_, "AcDbTextStyleTableRecord");
    str(2, styles_.names[k]);
    integer(70, 0);
    real(40, 0);
    real(41, 1);
    real(50, 0);
    integer(71, 0);
    real(42, 2.5);
    tag(3, "txt");
    tag(4, "");
  }
  tag(0, "ENDTAB");

  table_head("VIEW", t_view_, 0);
  tag(0, "ENDTAB");
  table_head("UCS", t_ucs_, 0);
  tag(0, "ENDTAB");

  name_table("APPID", t_appid_, appids_.names, h_appids_, "AcDbRegAppTableRecord");
  name_table("DIMSTYLE", t_dimstyle_, dimstyles_.names, h_dimstyles_, "AcDbDimStyleTableRecord");

  table_head("BLOCK_RECORD", t_block_, blocks_.size());
  for (const blockout& b : blocks_) {
    record_head("BLOCK_RECORD", b.record, t_block_, "AcDbBlockTableRecord");
    str(2, b.name);
    if (b.layout) hex(340, b.layout);
  }
  tag(0, "ENDTAB");
  tag(0, "ENDSEC");
}

void writer::blocks() {
  tag(0, "SECTION");
  tag(2, "BLOCKS");
  for (const blockout& b : blocks_) {
    tag(0, "BLOCK");
    hex(5, b.begin);
    hex(330, b.record);
    tag(100, "AcDbEntity");
    tag(8, "0");
    tag(100, "AcDbBlockBegin");
    str(2, b.name);
    integer(70, b.def ? b.def->flags : 0);
    point(10, b.def ? b.def->base : hostpoint{0, 0, 0});
    str(3, b.name);
    tag(1, "");
    entities_of(b.nodes, b.record);
    tag(0, "ENDBLK");
    hex(5, b.end);
    hex(330, b.record);
    tag(100, "AcDbEntity");
    tag(8, "0");
    tag(100, "AcDbBlockEnd");
  }
  tag(0, "ENDSEC");
}

void writer::entities_of(const std::vector<node>& nodes, int64_t owner) {
  // A block entity's handle may have changed: LEADER 340 follows it.
  std::unordered_map<int64_t, int64_t> moved;
  std::unordered_set<int64_t> live;
  for (const node& n : nodes) {
    if (n.e->handle) moved[n.e->handle] = n.handle;
    live.insert(n.handle);
  }
  for (const node& n : nodes) {
    const bool follows = n.seqend != 0;
    std::optional<entity> leader;
    const entity* e = n.e;
    if (e->type == "LEADER") {
      // The annotation (340) must name an entity that is written.
      leader = *e;
      std::erase_if(leader->groups, [&](group& g) {
        if (g.code != 340) return false;
        const std::wstring* s = std::get_if<std::wstring>(&g.value);
        if (!s) return true;
        std::string t = narrow(*s);
        int64_t h = 0;
        auto res = std::from_chars(t.data(), t.data() + t.size(), h, 16);
        if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return true;
        auto m = moved.find(h);
        if (m != moved.end()) h = m->second;
        if (!live.count(h)) return true;
        g.value = widen(hex_text(h));
        return false;
      });
      e = &*leader;
    }
    write_entity(*e, n.handle, owner, follows);
    for (size_t k = 0; k < n.children.size(); ++k)
      write_entity(*n.children[k], n.child_handles[k], n.handle, false);
    if (follows) {
      // The end of the sequence lies on the layer of its head.
      entity end = n.seqend_entity ? *n.seqend_entity : entity{};
      end.type = "SEQEND";
      if (!end.find(8)) end.groups.insert(end.groups.begin(), group{8, widen(n.e->layer())});
      write_entity(end, n.seqend, n.handle, false);
    }
  }
}

// One entity: handle, owner, AcDbEntity with the common groups, then each
// subclass with its groups in the record's order, then extended data.
void writer::write_entity(const entity& e, int64_t h, int64_t owner, bool follows) {
  tag(0, e.type);
  hex(5, h);
  hex(330, owner);
  const std::vector<subclass>* layout = layout_of(e);
  if (!layout) {
    // A type this host does not know goes out as it came in.
    for (const group& g : e.groups)
      if (g.code > 0 && g.code != 5) value(e, g);
    return;
  }
  const std::vector<subclass>& subs = *layout;
  // Where a group goes: a subclass, the common data or the extended data.
  const size_t none = SIZE_MAX, common = subs.size(), xdata = subs.size() + 1;
  auto part_of = [&](int c) -> size_t {
    if (c <= 0 || c == 5 || c == 100 || c == 102 || c == 330) return none;
    if (c >= 1000) return xdata;
    if (is_common_code(c)) return common;
    for (size_t k = 0; k < subs.size(); ++k)
      if (std::find(subs[k].codes.begin(), subs[k].codes.end(), c) != subs[k].codes.end())
        return k;
    for (size_t k = 0; k < subs.size(); ++k)
      if (subs[k].rest) return k;
    return common;
  };
  auto write_part = [&](size_t part) {
    for (const group& g : e.groups)
      if (part_of(g.code) == part) value(e, g);
  };
  tag(100, "AcDbEntity");
  if (!e.find(8)) tag(8, "0");
  write_part(common);

  // Counts that readers trust more than the data: vertices of an
  // LWPOLYLINE (90) and of a LEADER (76), and whether an INSERT's
  // attributes follow (66).
  int count_code = e.type == "LWPOLYLINE" ? 90 : e.type == "LEADER" ? 76 : 0;
  int64_t count = 0;
  for (const group& g : e.groups) count += g.code == 10;
  for (size_t k = 0; k < subs.size(); ++k) {
    tag(100, subs[k].marker);
    if (!subs[k].rest) {
      write_part(k);
      continue;
    }
    if (count_code && !e.find(count_code)) integer(count_code, count);
    if (e.type == "INSERT" && follows && !e.find(66)) integer(66, 1);
    for (const group& g : e.groups) {
      if (part_of(g.code) != k) continue;
      if (count_code && g.code == count_code) integer(count_code, count);
      else if (e.type == "INSERT" && g.code == 66) {
        if (follows) integer(66, 1);
      } else {
        value(e, g);
      }
    }
  }
  write_part(xdata);
}

void writer::objects() {
  tag(0, "SECTION");
  tag(2, "OBJECTS");
  auto dict = [&](int64_t h, int64_t owner, const char* type = "DICTIONARY") {
    tag(0, type);
    hex(5, h);
    hex(330, owner);
    tag(100, "AcDbDictionary");
    integer(281, 1);
  };
  dict(root_, 0);
  tag(3, "ACAD_GROUP");
  hex(350, groups_);
  tag(3, "ACAD_LAYOUT");
  hex(350, layouts_);
  tag(3, "ACAD_MLINESTYLE");
  hex(350, mlstyles_);
  tag(3, "ACAD_PLOTSTYLENAME");
  hex(350, plotstyles_);
  dict(groups_, root_);
  dict(layouts_, root_);
  tag(3, "Model");
  hex(350, blocks_[0].layout);
  tag(3, "Layout1");
  hex(350, blocks_[1].layout);
  dict(mlstyles_, root_);
  tag(3, "Standard");
  hex(350, mlstyle_);
  dict(plotstyles_, root_, "ACDBDICTIONARYWDFLT");
  tag(3, "Normal");
  hex(350, normal_);
  tag(100, "AcDbDictionaryWithDefault");
  hex(340, normal_);
  tag(0, "ACDBPLACEHOLDER");
  hex(5, normal_);
  hex(330, plotstyles_);

  tag(0, "MLINESTYLE");
  hex(5, mlstyle_);
  hex(330, mlstyles_);
  tag(100, "AcDbMlineStyle");
  tag(2, "Standard");
  integer(70, 0);
  tag(3, "");
  integer(62, 256);
  real(51, 90);
  real(52, 90);
  integer(71, 2);
  real(49, 0.5);
  integer(62, 256);
  tag(6, "BYLAYER");
  real(49, -0.5);
  integer(62, 256);
  tag(6, "BYLAYER");

  // The two layouts: model space and one paper space sheet (A3 in mm).
  for (int k = 0; k < 2; ++k) {
    const blockout& b = blocks_[static_cast<size_t>(k)];
    tag(0, "LAYOUT");
    hex(5, b.layout);
    hex(330, layouts_);
    tag(100, "AcDbPlotSettings");
    tag(1, "");
    tag(2, "none_device");
    tag(4, "");
    tag(6, "");
    for (int c = 40; c <= 43; ++c) real(c, 0);
    real(44, 420);
    real(45, 297);
    for (int c = 46; c <= 49; ++c) real(c, 0);
    real(140, 0);
    real(141, 0);
    real(142, 1);
    real(143, 1);
    integer(70, k == 0 ? 1024 : 0);
    integer(72, 1);
    integer(73, 0);
    integer(74, 5);
    tag(7, "");
    integer(75, 16);
    real(147, 1);
    real(148, 0);
    real(149, 0);
    tag(100, "AcDbLayout");
    tag(1, k == 0 ? "Model" : "Layout1");
    integer(70, 1);
    integer(71, k);
    point(10, {0, 0, 0}, false);
    point(11, {420, 297, 0}, false);
    point(12, {0, 0, 0});
    point(14, {1e20, 1e20, 1e20});
    point(15, {-1e20, -1e20, -1e20});
    real(146, 0);
    point(13, {0, 0, 0});
    point(16, {1, 0, 0});
    point(17, {0, 1, 0});
    integer(76, 0);
    hex(330, b.record);
  }
  tag(0, "ENDSEC");
}

}  // namespace

bool dxf_read(const std::string& path, drawing& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  f.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    f.read(text.data(), size);
  }
  if (!f) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  drawing d;
  reader r(path, error);
  if (!r.read(text, d)) return false;
  d.path = path;
  out = std::move(d);
  return true;
}

bool dxf_write(const std::string& path, const drawing& d, std::string& error) {
  if (path.empty()) {
    error = "no file name to save the drawing to";
    return false;
  }
  std::string text = writer(d).run();
  // Written beside the target and renamed over it, so a failed save leaves
  // the previous file whole.
  const std::string temp = path + ".part";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    f.flush();
    if (!f) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      f.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace cadhost
