// ASCII DXF input of the drawing database. Files are read in the R12 and
// R2000+ forms; of them the drawing keeps every header variable, the LAYER
// table, the block definitions and the model-space entities.
//
// An entity record holds its groups the way entget shows them: points are
// one group (x, y, z) and the subclass markers (100), handle (5) and owner
// (330) are not in the list; the reader takes them out of the file's
// subclasses.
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
#include "dxf_entity_layout.h"

namespace cadhost {

namespace {

using namespace dxf;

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
    bool dropped = false;  // left out of the drawing (with its sub-entities)
    size_t line = 0;       // line of its group 0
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
  // Names a saved file could not hold as they are: layers without a name or
  // with characters no symbol name may hold, inserts of blocks the file does
  // not define. Each is mended or left out, with a note.
  void mend_layer_name(std::string& name, size_t line, const std::string& what);
  void mend(std::vector<record>& list, const std::vector<std::string>& blocks);
  void note(size_t line, const std::string& what) {
    notes_.push_back(path_ + ": line " + std::to_string(line) + ": " + what);
  }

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

 public:
  std::vector<std::string> notes_;  // what was mended or left out on reading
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

bool reader::read_header(size_t b, size_t e, drawing& d) {
  // $ACADVER says how the header's own strings are coded.
  for (size_t i = b; i + 1 < e; ++i)
    if (tags_[i].code == 9 && trimmed(tags_[i].value) == "$ACADVER") {
      std::string_view version = trimmed(tags_[i + 1].value);
      textcode_ = version >= "AC1021" ? textcode::utf8 : textcode::codepage;
    }
  // Each variable is its group 9 and the groups up to the next one. A name
  // met twice keeps the later value, in the place of the first.
  for (size_t i = b; i < e;) {
    if (tags_[i].code != 9) {
      ++i;
      continue;
    }
    header_variable v;
    v.name = std::string(trimmed(tags_[i].value));
    for (++i; i < e && tags_[i].code != 9; ++i) {
      const tag& t = tags_[i];
      if (kind_of_type(t.code) == valuekind::string) {
        v.groups.emplace_back(t.code, parse_string(t));
        continue;
      }
      for (const headervar& kept : whole_number_header)
        if (v.name == kept.name && t.code == kept.code) {
          int32_t n = 0;
          if (!parse_int(t, n)) return false;
        }
      v.groups.emplace_back(t.code, widen(std::string(trimmed(t.value))));
    }
    d.set_header(std::move(v));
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
      if (named && l.name.empty()) {
        note(tags_[i].line, "a LAYER without a name is left out");
      } else if (named) {
        mend_layer_name(l.name, tags_[i].line, "LAYER");
        d.ensurelayer(l.name) = l;
      }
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
  r.line = tags_[b].line;
  const bool known = layout_of(r.e) != nullptr;
  bool owner_seen = false, marker_seen = false;
  std::vector<group> gs;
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
  r.e.groups = gs;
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
    if (r.paper || r.dropped || (r.head >= 0 && final[static_cast<size_t>(r.head)] == 0))
      continue;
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

void reader::mend_layer_name(std::string& name, size_t line, const std::string& what) {
  // Control characters, and the characters CAD programs refuse in symbol
  // names, each become "_".
  static const std::string refused = "<>/\\\":;?*|=`";
  std::string mended;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    mended.push_back(u < 0x20 || u == 0x7F || refused.find(c) != std::string::npos ? '_' : c);
  }
  if (mended == name) return;
  std::string shown;
  for (wchar_t c : widen(name)) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "^%c", static_cast<char>((c + '@') & 0x7F));
      shown += buf;
    } else {
      shown += narrow(std::wstring(1, c));
    }
  }
  note(line, what + " \"" + shown + "\", a name a drawing cannot hold: renamed \"" + mended +
                 "\"");
  name = mended;
}

void reader::mend(std::vector<record>& list, const std::vector<std::string>& blocks) {
  for (record& r : list) {
    if (r.paper) continue;
    const std::optional<group> layer = r.e.find(8);
    if (const std::wstring* s = layer ? std::get_if<std::wstring>(&layer->value) : nullptr) {
      std::string name = narrow(*s);
      if (name.empty()) {
        note(r.line, r.e.type + " on a layer without a name: put on layer \"0\"");
        name = "0";
      } else {
        mend_layer_name(name, r.line, r.e.type + " on layer");
      }
      std::wstring mended = widen(name);
      if (mended != *s) {
        std::vector<group> gs = r.e.groups.to_vector();
        for (group& g : gs)
          if (g.code == 8) {
            g.value = std::move(mended);
            break;
          }
        r.e.groups = gs;
      }
    }
    if (r.e.type != "INSERT" || r.head >= 0) continue;
    std::string name = r.e.groups.text(2).value_or(std::string());
    bool defined = false;
    for (const std::string& b : blocks) defined = defined || symbol_name_equal(b, name);
    if (!defined) {
      note(r.line, name.empty() ? "INSERT without a block name is left out"
                                : "INSERT of block \"" + name +
                                      "\", which the file does not define, is left out");
      r.dropped = true;
    }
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

  std::vector<std::string> defined;
  for (const auto& [blk, list] : blocks_) defined.push_back(blk.name);
  for (auto& [blk, list] : blocks_) mend(list, defined);
  mend(model_, defined);

  // Handles of the file stay; new ones start above every one of them and
  // above those that header variables refer to ($CMATERIAL and the like),
  // so that no new entity takes one of those.
  int64_t top = 0;
  for (const record& r : model_) top = std::max(top, r.e.handle);
  for (const auto& [blk, list] : blocks_)
    for (const record& r : list) top = std::max(top, r.e.handle);
  for (const header_variable& v : d.header)
    for (const auto& [code, value] : v.groups) top = std::max(top, referenced_handle(code, value));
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

}  // namespace

bool dxf_read(const std::string& path, drawing& out, std::string& error,
              std::vector<std::string>* notes) {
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
  if (notes) *notes = std::move(r.notes_);
  d.path = path;
  out = std::move(d);
  return true;
}

}  // namespace cadhost
