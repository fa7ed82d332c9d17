/*
 * Builds one fixed sample drawing and renders any drawing as tab-separated text, so tests can
 * compare drawings as plain strings. sample_drawing fills header variables, five layers, one block
 * of attribute definitions and the model-space entities through drawing::append. The handle that
 * append returns becomes the owner of the VERTEX, ATTRIB and SEQEND entities that follow a
 * POLYLINE or INSERT. dump writes the header, then layers, then blocks, then model space. Each
 * entity's group lines come from dump_entities and value_text, which choose a field kind from the
 * variant alternative the group holds.
 */
#include "sampledrawing.h"

#include <charconv>
#include <cstdio>

namespace cadhost::testing {

namespace {

group S(int code, const std::wstring& s) { return group{code, s}; }
group R(int code, double v) { return group{code, v}; }
group I(int code, int32_t v) { return group{code, v}; }
// z defaults to 0, so a 2-D point still dumps as x,y,0.
group P(int code, double x, double y, double z = 0) { return group{code, hostpoint{x, y, z}}; }

// owner defaults to 0, which hex writes as "0". Only entities given an appended entity's handle
// show a real owner.
entity make(const std::string& type, std::vector<group> groups, int64_t owner = 0) {
  entity e;
  e.type = type;
  e.groups = std::move(groups);
  e.owner = owner;
  return e;
}

// Eastings and northings of a real survey, and reals whose shortest text
// has 17 digits.
constexpr double E = 512345.678901234;
// E and N keep coordinates at survey magnitude, where the dump must carry every digit of the
// double.
constexpr double N = 4567890.12345678;
// 1/3 has no short decimal form, so it exercises the longest shortest-round-trip text.
constexpr double third = 1.0 / 3.0;

// std::to_chars with no format or precision gives the shortest text that reads back as the same
// double, e.g. 0.25 gives "0.25". 64 bytes is more than any such text needs.
std::string real_text(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Upper-case hex with no prefix or padding: a handle of 255 gives "FF". A negative value prints as
// its unsigned 64-bit pattern.
std::string hex(int64_t h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
  return buf;
}

// The backslash itself is doubled, so a literal backslash followed by t cannot be confused with an
// escaped tab. All other bytes, including multibyte UTF-8 such as the umlaut in an ATTRIB below,
// pass unchanged.
std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
  return out;
}

// The alternatives are tried in turn. A value holding none of the five writes "none" with an empty
// value, and a name writes only its element 0.
std::string value_text(const resval_t& v) {
  if (auto d = std::get_if<double>(&v)) return "real\t" + real_text(*d);
  if (auto i = std::get_if<int32_t>(&v)) return "int\t" + std::to_string(*i);
  if (auto p = std::get_if<hostpoint>(&v))
    return "point\t" + real_text((*p)[0]) + "," + real_text((*p)[1]) + "," + real_text((*p)[2]);
  if (auto s = std::get_if<std::wstring>(&v)) return "str\t" + escaped(narrow(*s));
  if (auto n = std::get_if<hostname>(&v)) return "name\t" + hex((*n)[0]);
  return "none\t";
}

// A header variable's line: one value by the kind of its group's code, or
// a point of groups 10, 20 (and 30); any other shape as "groups" and its
// CODE=TEXT pairs.
std::string header_text(const header_variable& v) {
  std::string out = "header\t" + v.name + "\t";
  const auto& g = v.groups;
  // A point needs codes 10 then 20, plus a third group only if it is 30. $LIMMAX {10, 20} gives
  // "point\t420.5,297.25", while a lone group 10 falls to the single-group branch.
  const bool point = (g.size() == 2 || g.size() == 3) && g[0].first == 10 && g[1].first == 20 &&
                     (g.size() == 2 || g[2].first == 30);
  if (point) {
    out += "point\t";
    // Header values are written as the file's text, not reparsed, so "420.5" stays exactly as
    // given.
    for (size_t k = 0; k < g.size(); ++k) out += (k ? "," : "") + narrow(g[k].second);
  } else if (g.size() == 1) {
    // Only kinds other than real and integer are escaped; numeric text is copied as it stands.
    const valuekind kind = kind_of_type(g[0].first);
    out += kind == valuekind::real      ? "real\t" + narrow(g[0].second)
           : kind == valuekind::integer ? "int\t" + narrow(g[0].second)
                                        : "str\t" + escaped(narrow(g[0].second));
  } else {
    out += "groups";
    // Each group becomes one tab-led CODE=TEXT field, with the text escaped.
    for (const auto& [code, text] : g) out += "\t" + std::to_string(code) + "=" + escaped(narrow(text));
  }
  return out + "\n";
}

void dump_entities(std::string& out, const std::string& space, const std::vector<entity>& list) {
  for (const entity& e : list) {
    // A deleted entity is skipped together with all of its group lines.
    if (e.deleted) continue;
    out += "entity\t" + space + "\t" + e.type + "\t" + hex(e.handle) + "\t" + hex(e.owner) + "\n";
    for (const group& g : e.groups)
      out += "group\t" + std::to_string(g.code) + "\t" + value_text(g.value) + "\n";
  }
}

}  // namespace

drawing sample_drawing() {
  drawing d;
  // Header variables as a file holds them: numbers, a 2-D point, a name.
  d.set_header({"$LUPREC", {{70, L"2"}}});
  d.set_header({"$INSUNITS", {{70, L"6"}}});
  d.set_header({"$LIMMAX", {{10, L"420.5"}, {20, L"297.25"}}});
  d.set_header({"$TEXTSIZE", {{40, L"2.5"}}});
  d.set_header({"$CLAYER", {{8, L"CONTOURS"}}});
  d.layers.push_back(layer{"CONTOURS", 3, "CONTINUOUS", 0});
  d.layers.push_back(layer{"INDEX", 5, "DASHED", 0});
  d.layers.push_back(layer{"HIDDEN", -1, "CONTINUOUS", 0});   // off
  d.layers.push_back(layer{"LOCKED", 2, "CONTINUOUS", 4});    // locked
  d.layers.push_back(layer{"POINTS", 1, "CONTINUOUS", 0});

  // The survey point block: three attribute definitions and a marker.
  block node;
  node.name = "ZTNODE";
  node.base = {0, 0, 0};
  node.flags = 2;
  node.entities.push_back(make("ATTDEF", {S(8, L"0"), P(10, 0.5, 0.25), R(40, 0.2), S(1, L""),
                                          S(3, L"Point number"), S(2, L"PNT"), I(70, 0)}));
  node.entities.push_back(make("ATTDEF", {S(8, L"0"), P(10, 0.5, 0), R(40, 0.2), S(1, L"0.00"),
                                          S(3, L"Elevation"), S(2, L"ELEV"), I(70, 0)}));
  node.entities.push_back(make("ATTDEF", {S(8, L"0"), P(10, 0.5, -0.25), R(40, 0.2), S(1, L""),
                                          S(3, L"Description"), S(2, L"DESC"), I(70, 0)}));
  node.entities.push_back(make("POINT", {S(8, L"0"), P(10, 0, 0)}));
  node.entities.push_back(make("CIRCLE", {S(8, L"0"), P(10, 0, 0), R(40, 0.1)}));
  d.blocks.push_back(node);

  // This and every later model-space entity goes through append, which assigns the handle that
  // dump prints.
  d.append(make("LINE", {S(8, L"CONTOURS"), I(62, 1), P(10, E, N, 101.25),
                         P(11, E + 10.5, N - third, 99.1)}));
  d.append(make("LWPOLYLINE", {S(8, L"CONTOURS"), I(90, 3), I(70, 1), R(43, 0.25), R(38, 101.5),
                               P(10, E, N), R(42, 0.5), P(10, E + 20, N), R(42, -third),
                               P(10, E + 20, N + 20)}));
  d.append(make("LWPOLYLINE", {S(8, L"INDEX"), I(90, 2), I(70, 0), P(10, E + 0.1, N + 0.2),
                               R(40, 0.1), R(41, 0.2), R(42, 1), P(10, E + 5, N + 5), R(40, 0.3),
                               R(41, 0.4), R(42, 0)}));

  // The returned handle is passed as owner to the following VERTEX and SEQEND entities, so the
  // dump shows each of them owned by this POLYLINE.
  int64_t pl = d.append(make("POLYLINE", {S(8, L"CONTOURS"), I(66, 1), P(10, 0, 0, 100.5),
                                          I(70, 1), R(40, 0.5), R(41, 0.75)}));
  d.append(make("VERTEX", {S(8, L"CONTOURS"), P(10, E, N, 100.5), R(42, 0.25), I(70, 0)}, pl));
  d.append(make("VERTEX", {S(8, L"CONTOURS"), P(10, E + 3, N + 4, 100.5), R(40, 0.1),
                           R(41, 0.2), I(70, 0)}, pl));
  d.append(make("VERTEX", {S(8, L"CONTOURS"), P(10, E + 6, N, 100.5), I(70, 0)}, pl));
  d.append(make("SEQEND", {S(8, L"CONTOURS")}, pl));

  int64_t mesh = d.append(make("POLYLINE", {S(8, L"INDEX"), I(66, 1), P(10, 0, 0, 0), I(70, 8)}));
  d.append(make("VERTEX", {S(8, L"INDEX"), P(10, E, N, 100.125), I(70, 32)}, mesh));
  d.append(make("VERTEX", {S(8, L"INDEX"), P(10, E + third, N + 0.1, 101.0625), I(70, 32)}, mesh));
  d.append(make("SEQEND", {S(8, L"INDEX")}, mesh));

  int64_t ins = d.append(make("INSERT", {S(8, L"POINTS"), I(66, 1), S(2, L"ZTNODE"),
                                         P(10, E + 1, N + 2, 100.375), R(41, 2), R(42, 2),
                                         R(43, 1), R(50, 30)}));
  d.append(make("ATTRIB", {S(8, L"POINTS"), P(10, E + 2, N + 2.5, 100.375), R(40, 0.4),
                           S(1, L"1042"), S(2, L"PNT"), I(70, 0), R(50, 30),
                           S(7, L"Standard")}, ins));
  d.append(make("ATTRIB", {S(8, L"POINTS"), P(10, E + 2, N + 2, 100.375), R(40, 0.4),
                           S(1, L"100.38"), S(2, L"ELEV"), I(70, 0)}, ins));
  // The non-ASCII description checks that narrow and escaped keep UTF-8 text intact in the dump.
  d.append(make("ATTRIB", {S(8, L"POINTS"), P(10, E + 2, N + 1.5, 100.375), R(40, 0.4),
                           S(1, L"Fence corner, Höhe"), S(2, L"DESC"), I(70, 0), R(50, 30),
                           S(7, L"Standard"), P(11, E + 3, N + 1.5, 100.375), I(72, 1),
                           I(74, 2)}, ins));
  d.append(make("SEQEND", {S(8, L"POINTS")}, ins));

  d.append(make("TEXT", {S(8, L"0"), P(10, E, N + 30), R(40, 2.5), S(1, L"Spot 101.25"),
                         R(50, 45), S(7, L"Standard"), I(72, 1), P(11, E + 1, N + 30), I(73, 2)}));
  // The MTEXT must be appended before the LEADER, because its handle, written in hex by
  // widen(hex(mt)), goes into the LEADER's group 340.
  int64_t mt = d.append(make("MTEXT", {S(8, L"0"), P(10, E + 40, N + 40, 0), R(40, 1.8),
                                       R(41, 0), I(71, 1), S(1, L"100.25"), S(7, L"Standard")}));
  d.append(make("LEADER", {S(8, L"0"), S(3, L"Standard"), I(71, 1), I(72, 0), I(73, 0),
                           R(40, 1.8), R(41, 5.5), I(76, 2), P(10, E + 30, N + 30, 0),
                           P(10, E + 40, N + 40, 0), S(340, widen(hex(mt)))}));
  d.append(make("3DFACE", {S(8, L"CONTOURS"), P(10, E, N, 100), P(11, E + 10, N, 101.5),
                           P(12, E + 10, N + 10, 102.25), P(13, E, N, 100), I(70, 0)}));
  d.append(make("CIRCLE", {S(8, L"LOCKED"), P(10, E - 5, N - 5, 0), R(40, 2.5)}));
  d.append(make("ARC", {S(8, L"LOCKED"), P(10, E - 5, N - 5, 0), R(40, 3.5), R(50, 10),
                        R(51, 200)}));
  d.append(make("POINT", {S(8, L"HIDDEN"), P(10, E - 1, N - 1, 99.5)}));
  return d;
}

// Header lines come first, then layers, then each block line followed by its entities under the
// block's name, then model-space entities under "*Model_Space".
std::string dump(const drawing& d) {
  std::string out;
  for (const header_variable& v : d.header) out += header_text(v);
  for (const layer& l : d.layers)
    out += "layer\t" + l.name + "\t" + std::to_string(l.color) + "\t" + l.linetype + "\t" +
           std::to_string(l.flags) + "\n";
  for (const block& b : d.blocks) {
    // The base point is written with real_text, the same round-trip form used for entity reals.
    out += "block\t" + b.name + "\t" + std::to_string(b.flags) + "\t" + real_text(b.base[0]) +
           "," + real_text(b.base[1]) + "," + real_text(b.base[2]) + "\n";
    dump_entities(out, b.name, b.entities);
  }
  dump_entities(out, "*Model_Space", d.entities);
  return out;
}

}  // namespace cadhost::testing
