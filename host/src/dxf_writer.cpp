// ASCII DXF output of the drawing database. Files are written as AutoCAD
// 2000 (AC1015) DXF with every table, block and object that readers of
// that version expect.
//
// An entity record holds its groups the way entget shows them: points are
// one group (x, y, z) and the subclass markers (100), handle (5) and owner
// (330) are not in the list. The writer puts each group back into its
// subclass.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "drawing.h"
#include "dxf_entity_layout.h"
#include "output_file.h"

namespace cadhost {

namespace {

using namespace dxf;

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

std::string_view hex_text(int64_t h, char (&buf)[32]) {
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(h), 16);
  for (char* c = buf; c < res.ptr; ++c)
    if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
  return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}

std::string hex_text(int64_t h) {
  char buf[32];
  return std::string(hex_text(h, buf));
}

// Handles in use: a bit each for the run from 0 that a drawing's handles
// fill, a set for any far beyond it.
class handleset {
 public:
  bool count(int64_t h) const {
    if (h >= 0 && static_cast<uint64_t>(h) < dense_.size() && dense_[static_cast<size_t>(h)])
      return true;
    return !far_.empty() && far_.count(h) != 0;
  }
  void insert(int64_t h) {
    if (h >= 0 && static_cast<uint64_t>(h) < 4 * (n_ + 65536)) {
      if (static_cast<size_t>(h) >= dense_.size())
        dense_.resize(std::max(static_cast<size_t>(h) + 1, dense_.size() * 2), false);
      dense_[static_cast<size_t>(h)] = true;
    } else {
      far_.insert(h);
    }
    ++n_;
    top_ = std::max(top_, h);
  }
  int64_t top() const { return top_; }  // the highest handle in the set (0 when none)

 private:
  std::vector<bool> dense_;
  std::unordered_set<int64_t> far_;
  uint64_t n_ = 0;
  int64_t top_ = 0;
};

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

// A head entity with the sub-entities that follow it in the file; the
// sub-entities are the run [first, first + count) of the list's children.
struct node {
  const entity* e = nullptr;
  int64_t handle = 0;
  size_t first = 0, count = 0;
  int64_t seqend = 0;          // handle of the SEQEND written after the children
  const entity* seqend_entity = nullptr;
};

// The heads of an entity list and, in one run for each head, their
// sub-entities with the handles they are written with.
struct nodelist {
  std::vector<node> nodes;
  std::vector<const entity*> children;
  std::vector<int64_t> child_handles;
};

// A block as written: its definition (null for the layout blocks) and the
// handles of its BLOCK_RECORD, BLOCK and ENDBLK.
struct blockout {
  std::string name;
  const block* def = nullptr;
  int64_t record = 0, begin = 0, end = 0, layout = 0;
  nodelist nodes;
};

class writer {
 public:
  writer(const drawing& d, fileio::output_file& file) : d_(d), file_(file) {}
  // Writes the whole file; false when a write failed (the file says why).
  bool run();

 private:
  // ---- planning ----
  nodelist link(const std::vector<entity>& list);
  void note_names(const entity& e);
  void settle_handles(nodelist& list, bool keep);
  int64_t alloc() {
    while (used_.count(next_)) ++next_;
    used_.insert(next_);
    return next_++;
  }

  // ---- output ----
  // The text goes to the file in blocks of about this size.
  static constexpr size_t block_size = size_t{1} << 20;
  void tag(int code, std::string_view v) {
    // Group codes right-aligned in three columns, as AutoCAD writes them.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, code);
    for (auto n = res.ptr - buf; n < 3; ++n) out_.push_back(' ');
    out_.append(buf, res.ptr);
    out_.push_back('\n');
    out_.append(v);
    out_.push_back('\n');
    if (out_.size() >= block_size) flush();
  }
  void flush() {
    file_.write(out_);
    out_.clear();
  }
  void str(int code, const std::string& utf8) { wstr(code, widen(utf8)); }
  void wstr(int code, const std::wstring& s);
  void real(int code, double v) {
    char buf[64];
    tag(code, real_text(v, buf));
  }
  void integer(int code, int64_t v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    tag(code, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  }
  void hex(int code, int64_t h) {
    char buf[32];
    tag(code, hex_text(h, buf));
  }
  void point(int code, const hostpoint& p, bool z = true) {
    real(code, p[0]);
    real(y_code(code), p[1]);
    if (z) real(z_code(code), p[2]);
  }
  void value(const entity& e, const group& g);
  // The drawing's extents, worked out once (false: no entities).
  bool extents(hostpoint& lo, hostpoint& hi);

  void header();
  void classes();
  void tables();
  void table_head(const char* name, int64_t h, size_t count);
  void record_head(const char* type, int64_t h, int64_t owner, const char* marker);
  void name_table(const char* type, int64_t table, const std::vector<std::string>& names,
                  const std::vector<int64_t>& handles, const char* marker);
  void blocks();
  void entities_of(const nodelist& list, int64_t owner);
  void write_entity(const entity& e, const std::vector<group>& groups, int64_t h, int64_t owner,
                    bool follows);
  void objects();

  const drawing& d_;
  fileio::output_file& file_;
  std::string out_;
  handleset used_;
  int64_t next_ = 1;
  int have_extents_ = -1;  // -1 not yet worked out, else whether there are any
  hostpoint ext_lo_{0, 0, 0}, ext_hi_{0, 0, 0};
  std::vector<group> groups_scratch_;  // the groups of the entity being written
  std::string last_layer_;             // the layer name note_names saw last

  nodelist model_;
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
nodelist writer::link(const std::vector<entity>& list) {
  nodelist out;
  std::vector<node>& nodes = out.nodes;
  std::unordered_map<int64_t, size_t> heads;
  // First pass: the heads, and the head of each sub-entity (its node's
  // position, SIZE_MAX for none).
  std::vector<size_t> head_of(list.size(), SIZE_MAX);
  long open = -1;
  for (size_t k = 0; k < list.size(); ++k) {
    const entity& e = list[k];
    if (e.deleted) continue;
    if (e.owner != 0) {
      auto it = heads.find(e.owner);
      if (it != heads.end()) head_of[k] = it->second;
      continue;  // a sub-entity whose head is gone goes with it
    }
    if (open >= 0 && is_subentity(e.type)) {
      head_of[k] = static_cast<size_t>(open);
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
    nodes.push_back(n);
  }
  // One SEQEND closes the children: the record's own where it has one.
  // The others are laid out in one run for each head, in list order.
  for (size_t k = 0; k < list.size(); ++k) {
    if (head_of[k] == SIZE_MAX) continue;
    node& n = nodes[head_of[k]];
    if (list[k].type == "SEQEND") {
      if (!n.seqend_entity) n.seqend_entity = &list[k];
      head_of[k] = SIZE_MAX;
    } else {
      ++n.count;
    }
  }
  size_t at = 0;
  for (node& n : nodes) {
    n.first = at;
    at += n.count;
    n.count = 0;
  }
  out.children.resize(at);
  out.child_handles.assign(at, 0);
  for (size_t k = 0; k < list.size(); ++k) {
    if (head_of[k] == SIZE_MAX) continue;
    node& n = nodes[head_of[k]];
    out.children[n.first + n.count++] = &list[k];
  }
  return out;
}

// Names that the tables must hold for an entity: its layer, linetype
// (6), text style (7), dimension style (3 of a LEADER), block (2 of an
// INSERT) and applications of its extended data (1001).
void writer::note_names(const entity& e) {
  std::string lname = e.layer();
  if (lname != last_layer_) {
    if (layer_names_.add(lname)) layers_.push_back(layer{lname});
    last_layer_ = std::move(lname);
  }
  const bool text = e.type == "TEXT" || e.type == "MTEXT" || e.type == "ATTRIB" ||
                    e.type == "ATTDEF";
  for (const group& g : e.groups) {
    if (g.code == 8) continue;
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
void writer::settle_handles(nodelist& list, bool keep) {
  auto take = [&](int64_t h) -> int64_t {
    if (h > 0 && (keep || !used_.count(h))) {
      used_.insert(h);
      return h;
    }
    return 0;
  };
  for (node& n : list.nodes) {
    n.handle = take(n.e->handle);
    for (size_t k = n.first; k < n.first + n.count; ++k)
      list.child_handles[k] = take(list.children[k]->handle);
    if (n.seqend_entity) n.seqend = take(n.seqend_entity->handle);
  }
}

bool writer::extents(hostpoint& lo, hostpoint& hi) {
  if (have_extents_ < 0) have_extents_ = d_.extents(ext_lo_, ext_hi_) ? 1 : 0;
  if (have_extents_) {
    lo = ext_lo_;
    hi = ext_hi_;
  }
  return have_extents_ == 1;
}

bool writer::run() {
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
  auto note_nodes = [&](const nodelist& list) {
    for (const node& n : list.nodes) note_names(*n.e);
    for (const entity* c : list.children) note_names(*c);
  };
  note_nodes(model_);
  for (const blockout& b : blocks_) note_nodes(b.nodes);
  // An INSERT of a block the drawing does not define gets an empty one,
  // so the reference resolves.
  for (const std::string& name : inserted_.names)
    if (block_names_.add(name)) blocks_.push_back(empty_block(name));
  // The layer, linetype, text style and dimension style that the header
  // makes current get their table records, so the variables name records
  // the file holds.
  for (const header_variable& v : d_.header)
    for (const auto& [code, text] : v.groups) {
      const std::string name = narrow(text);
      if (code == 8) {
        if (layer_names_.add(name)) layers_.push_back(layer{name});
      } else if (code == 6) {
        ltypes_.add(name);
      } else if (code == 7) {
        styles_.add(name);
      } else if (code == 2 && v.name == "$DIMSTYLE") {
        dimstyles_.add(name);
      }
    }
  for (const layer& l : layers_) ltypes_.add(l.linetype);

  // ---- handles: entities first, then everything else around them ----
  settle_handles(model_, true);
  for (blockout& b : blocks_) settle_handles(b.nodes, false);
  // A handle that a header variable refers to is given to nothing else:
  // the variable keeps its value without naming another object.
  for (const header_variable& v : d_.header)
    for (const auto& [code, text] : v.groups)
      if (int64_t h = referenced_handle(code, text); h > 0) used_.insert(h);
  auto fill = [&](nodelist& list) {
    for (node& n : list.nodes) {
      if (!n.handle) n.handle = alloc();
      for (size_t k = n.first; k < n.first + n.count; ++k)
        if (!list.child_handles[k]) list.child_handles[k] = alloc();
      const bool follows = n.e->type == "POLYLINE" ||
                           (n.e->type == "INSERT" && (n.count != 0 || n.seqend_entity));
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
  flush();
  return file_.error() == 0;
}

// The header: every variable the drawing read, as it read it, except those
// that describe this file itself ($ACADVER, $DWGCODEPAGE, $HANDSEED) or
// its contents ($EXTMIN, $EXTMAX), which are written anew. $INSBASE and the
// extents are written for a drawing that read none.
void writer::header() {
  tag(0, "SECTION");
  tag(2, "HEADER");
  tag(9, "$ACADVER");
  tag(1, "AC1015");
  tag(9, "$DWGCODEPAGE");
  tag(3, "ANSI_1252");
  hostpoint lo{0, 0, 0}, hi{0, 0, 0};
  if (!extents(lo, hi)) {
    // The extents of an empty drawing, as CAD programs write them.
    lo = {1e20, 1e20, 1e20};
    hi = {-1e20, -1e20, -1e20};
  }
  auto write_extents = [&](const std::string& name) {
    tag(9, name);
    point(10, name == "$EXTMIN" ? lo : hi);
  };
  if (!d_.find_header("$INSBASE")) {
    tag(9, "$INSBASE");
    point(10, {0, 0, 0});
  }
  for (const char* name : {"$EXTMIN", "$EXTMAX"})
    if (!d_.find_header(name)) write_extents(name);
  for (const header_variable& v : d_.header) {
    if (v.name == "$ACADVER" || v.name == "$DWGCODEPAGE" || v.name == "$HANDSEED") continue;
    if (v.name == "$EXTMIN" || v.name == "$EXTMAX") {
      write_extents(v.name);
      continue;
    }
    tag(9, v.name);
    for (const auto& [code, text] : v.groups) {
      if (kind_of_type(code) == valuekind::string) wstr(code, text);
      else tag(code, narrow(text));
    }
  }
  tag(9, "$HANDSEED");
  hex(5, std::max<int64_t>(1, used_.top() + 1));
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
  } else if (!extents(lo, hi)) {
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

void writer::entities_of(const nodelist& list, int64_t owner) {
  // A block entity's handle may have changed: LEADER 340 follows it. The
  // map is made only for lists that hold a LEADER.
  std::unordered_map<int64_t, int64_t> moved;
  std::unordered_set<int64_t> live;
  const bool leaders = std::any_of(list.nodes.begin(), list.nodes.end(),
                                   [](const node& n) { return n.e->type == "LEADER"; });
  if (leaders)
    for (const node& n : list.nodes) {
      if (n.e->handle) moved[n.e->handle] = n.handle;
      live.insert(n.handle);
    }
  std::vector<group>& groups = groups_scratch_;
  for (const node& n : list.nodes) {
    const bool follows = n.seqend != 0;
    const entity* e = n.e;
    e->groups.decode(groups);
    if (e->type == "LEADER") {
      // The annotation (340) must name an entity that is written.
      std::erase_if(groups, [&](group& g) {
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
    }
    write_entity(*e, groups, n.handle, owner, follows);
    for (size_t k = n.first; k < n.first + n.count; ++k) {
      const entity& c = *list.children[k];
      c.groups.decode(groups);
      write_entity(c, groups, list.child_handles[k], n.handle, false);
    }
    if (follows) {
      // The end of the sequence lies on the layer of its head.
      if (n.seqend_entity) n.seqend_entity->groups.decode(groups);
      else groups.clear();
      if (std::none_of(groups.begin(), groups.end(), [](const group& g) { return g.code == 8; }))
        groups.insert(groups.begin(), group{8, widen(n.e->layer())});
      static const entitytype seqend("SEQEND");
      entity end;
      end.type = seqend;
      write_entity(end, groups, n.seqend, n.handle, false);
    }
  }
}

// One entity: handle, owner, AcDbEntity with the common groups, then each
// subclass with its groups in the record's order, then extended data. The
// groups are the entity's own, decoded (and mended) by the caller.
void writer::write_entity(const entity& e, const std::vector<group>& groups, int64_t h,
                          int64_t owner, bool follows) {
  tag(0, e.type.str());
  hex(5, h);
  hex(330, owner);
  auto find = [&](int code) -> const group* {
    for (const group& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  };
  const std::vector<subclass>* layout = layout_of(e.type, int_of(find(70), 0));
  if (!layout) {
    // A type this host does not know goes out as it came in.
    for (const group& g : groups)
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
    for (const group& g : groups)
      if (part_of(g.code) == part) value(e, g);
  };
  tag(100, "AcDbEntity");
  if (!find(8)) tag(8, "0");
  write_part(common);

  // Counts that readers trust more than the data: vertices of an
  // LWPOLYLINE (90) and of a LEADER (76), and whether an INSERT's
  // attributes follow (66).
  int count_code = e.type == "LWPOLYLINE" ? 90 : e.type == "LEADER" ? 76 : 0;
  int64_t count = 0;
  for (const group& g : groups) count += g.code == 10;
  for (size_t k = 0; k < subs.size(); ++k) {
    tag(100, subs[k].marker);
    if (!subs[k].rest) {
      write_part(k);
      continue;
    }
    if (count_code && !find(count_code)) integer(count_code, count);
    if (e.type == "INSERT" && follows && !find(66)) integer(66, 1);
    for (const group& g : groups) {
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

bool dxf_write(const std::string& path, const drawing& d, std::string& error) {
  if (path.empty()) {
    error = "no file name to save the drawing to";
    return false;
  }
  // Written to a temporary file beside the target and renamed over it once
  // every write has succeeded, so a failed save leaves the previous file
  // whole.
  fileio::output_file f;
  if (f.open(path) && writer(d, f).run() && f.commit()) return true;
  error = "cannot write " + path + ": " + f.reason();
  f.discard();
  return false;
}

}  // namespace cadhost
