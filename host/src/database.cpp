// Entities and selection sets of the current drawing, as the host API
// shows them: entmake/entget/entnext/entdel, entsel and ssget.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "aced.h"
#include "api_internal.h"
#include "session.h"

namespace cadhost {
namespace {

// The entity types entmake accepts, besides LAYER, which is handled on its own.
const std::set<std::string> known_types = {"LINE",  "LWPOLYLINE", "POLYLINE", "VERTEX",
                                           "SEQEND", "INSERT",    "ATTRIB",   "TEXT",
                                           "MTEXT", "3DFACE",     "POINT",    "CIRCLE",
                                           "ARC",   "LEADER"};

// A complex entity under construction: its head and the records after it.
std::vector<entity> pending;
// Set each time a main entity or a whole complex entity enters the drawing.
int64_t lastmain = 0;  // handle of the last main entity made or read

std::string textof(const resval_t& v) {
  if (auto s = std::get_if<std::wstring>(&v)) return narrow(*s);
  return {};
}

// An entity name is a handle and a drawing id; a name from another drawing, or any name when no
// drawing is current, is refused.
bool name_ok(const int64_t n[2]) {
  session& s = S();
  return n && s.current && n[1] == s.current->id;
}

entity* getent(const int64_t n[2]) {
  if (!name_ok(n)) return nullptr;
  return current_drawing().get(n[0]);
}

// The drawing id is 0 when no drawing is current.
void setname(int64_t out[2], int64_t handle) {
  out[0] = handle;
  out[1] = S().current ? S().current->id : 0;
}

// Upper-case hex without leading zeros: 255 gives "FF".
std::string handlehex(int64_t h) {
  char b[32];
  std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(h));
  return b;
}

// Checks the groups of an entmake list and converts them into a record.
// With `onlayer`, an entity that names no layer is put on the current one
// (CLAYER). The groups are packed once, in their final form.
bool torecord(const resbuf* rb, entity& e, bool onlayer) {
  // Kept between calls so its storage is reused; it is cleared at the start of each call.
  static std::vector<group> groups;
  groups.clear();
  bool typed = false;
  for (; rb; rb = rb->rbnext) {
    int code = rb->restype;
    // The type group must come first and only once; any other group before it, or a second type,
    // fails the list.
    if (code == RTDXF0 || code == 0) {
      if (typed) return false;
      e.type = upper(rb->str());
      typed = true;
      continue;
    }
    if (!typed) return false;
    // Name, handle, owner, subclass and 102 groups are dropped, since the drawing gives the record
    // its own.
    if (code == -1 || code == 5 || code == 330 || code == 100 || code == 102) continue;
    valuekind k = kind_of_type(code);
    // Codes at 5000 and beyond, either sign, are result types, not group codes.
    if (code >= 5000 || code <= -5000) return false;  // not a group code
    group g;
    g.code = code;
    switch (k) {
      case valuekind::real:
        // A real group also accepts an integer, which is stored as a real.
        if (!std::holds_alternative<double>(rb->resval) &&
            !std::holds_alternative<int32_t>(rb->resval))
          return false;
        g.value = rb->rreal();
        break;
      case valuekind::integer:
        if (!std::holds_alternative<int32_t>(rb->resval)) return false;
        g.value = rb->rint();
        break;
      case valuekind::point:
        if (!std::holds_alternative<hostpoint>(rb->resval)) return false;
        g.value = rb->resval;
        break;
      case valuekind::string:
        if (!std::holds_alternative<std::wstring>(rb->resval)) return false;
        g.value = rb->resval;
        break;
      default:
        return false;
    }
    groups.push_back(std::move(g));
  }
  if (!typed) return false;
  // The layer group is put first, taken from CLAYER or "0" when CLAYER is not set.
  if (onlayer && e.type != "LAYER" &&
      std::none_of(groups.begin(), groups.end(), [](const group& g) { return g.code == 8; })) {
    std::string cl = "0";
    auto it = S().sysvars.find("CLAYER");
    if (it != S().sysvars.end()) cl = textof(it->second);
    groups.insert(groups.begin(), group{8, widen(cl)});
  }
  e.groups = grouplist(groups);
  return true;
}

bool has(const entity& e, int code) { return e.has(code); }

// The groups each type needs to be drawn: a LINE with a 10 but no 11 is refused.
bool complete(const entity& e) {
  const std::string& t = e.type;
  if (t == "LINE") return has(e, 10) && has(e, 11);
  if (t == "3DFACE") return has(e, 10) && has(e, 11) && has(e, 12);
  if (t == "LWPOLYLINE") return has(e, 10);
  if (t == "TEXT" || t == "MTEXT") return has(e, 10) && has(e, 1);
  if (t == "INSERT") return has(e, 2) && has(e, 10);
  if (t == "ATTRIB") return has(e, 10) && has(e, 1) && has(e, 2);
  if (t == "POINT" || t == "VERTEX") return has(e, 10);
  if (t == "CIRCLE" || t == "ARC") return has(e, 10) && has(e, 40);
  if (t == "LEADER") return has(e, 10);
  return true;  // POLYLINE, SEQEND
}

// The layer an entity lies on is in the drawing's table.
void putlayer(const entity& e) { current_drawing().ensurelayer(e.layer()); }

// A layer needs a non-empty name in group 2. An existing layer is left unchanged and still gives
// RTNORM. Color and flags are read as integers, which torecord has checked.
int makelayer(const entity& e) {
  const std::optional<group> name = e.find(2);
  if (!name) return RTERROR;
  std::string n = textof(name->value);
  if (n.empty()) return RTERROR;
  drawing& d = current_drawing();
  if (d.findlayer(n)) return RTNORM;  // an existing layer stays as it is
  layer& l = d.ensurelayer(n);
  if (auto c = e.find(62)) l.color = std::get<int32_t>(c->value);
  if (auto lt = e.find(6)) l.linetype = textof(lt->value);
  if (auto f = e.find(70)) l.flags = std::get<int32_t>(f->value);
  return RTNORM;
}

// POLYLINE, and INSERT with 66 set to 1, wait in `pending`. VERTEX and ATTRIB records join it, and
// SEQEND commits them all. A failure at any step drops what is pending.
int entmake(const resbuf* list) {
  entity e;
  if (!torecord(list, e, true)) {
    pending.clear();
    return RTERROR;
  }
  if (e.type == "LAYER") return makelayer(e);
  if (!known_types.count(e.type) || !complete(e)) {
    pending.clear();
    return RTERROR;
  }
  drawing& d = current_drawing();
  // An INSERT must name a block the drawing already has.
  if (e.type == "INSERT" && !d.findblock(textof(e.find(2)->value))) {
    pending.clear();
    return RTERROR;
  }
  putlayer(e);
  bool sub = e.type == "VERTEX" || e.type == "ATTRIB" || e.type == "SEQEND";
  if (sub) {
    if (pending.empty()) return RTERROR;
    const std::string& head = pending.front().type;
    // A VERTEX must follow a POLYLINE head and an ATTRIB an INSERT head; SEQEND closes either.
    if ((e.type == "VERTEX" && head != "POLYLINE") || (e.type == "ATTRIB" && head != "INSERT")) {
      pending.clear();
      return RTERROR;
    }
    const bool last = e.type == "SEQEND";
    pending.push_back(std::move(e));
    if (!last) return RTNORM;
    // The complex entity is complete: it enters the drawing as a whole.
    int64_t headhandle = d.append(std::move(pending.front()));
    for (size_t i = 1; i < pending.size(); ++i) {
      pending[i].owner = headhandle;
      d.append(std::move(pending[i]));
    }
    pending.clear();
    lastmain = headhandle;
    return RTNORM;
  }
  // A simple entity arriving while a complex one is pending discards the pending one.
  pending.clear();
  bool complexhead = e.type == "POLYLINE";
  if (e.type == "INSERT")
    if (auto f = e.find(66)) complexhead = std::get<int32_t>(f->value) == 1;
  if (complexhead) {
    pending.push_back(std::move(e));
    return RTNORM;
  }
  lastmain = d.append(std::move(e));
  return RTNORM;
}

// The list starts with the name (-1), type (0), owner (330) when there is one, and handle (5),
// then the stored groups; the caller receives the whole list.
resbuf* entget(const int64_t n[2]) {
  entity* e = getent(n);
  if (!e) return nullptr;
  resbuf* head = new resbuf;
  head->restype = -1;
  head->resval = hostname{n[0], n[1]};
  resbuf* tail = head;
  auto add = [&](int code, resval_t v) {
    auto rb = new resbuf;
    rb->restype = code;
    rb->resval = std::move(v);
    tail->rbnext = rb;
    tail = rb;
  };
  add(0, widen(e->type));
  if (e->owner) add(330, hostname{e->owner, n[1]});
  add(5, widen(handlehex(e->handle)));
  if (e->type == "LWPOLYLINE") {
    // Each vertex shows its widths and bulge (40, 41, 42), 0 where the
    // drawing leaves them out, as the host's entity data always does.
    const std::vector<group> groups = e->groups.to_vector();
    for (size_t i = 0; i < groups.size(); ++i) {
      const group& g = groups[i];
      if (g.code == 40 || g.code == 41 || g.code == 42) continue;
      add(g.code, g.value);
      if (g.code != 10) continue;
      for (int code : {40, 41, 42}) {
        // A width or bulge is taken only from the groups between this vertex and the next 10. With
        // 10, 42=0.5, 10, the first vertex gets 40 0, 41 0 and 42 0.5.
        resval_t v = 0.0;
        for (size_t k = i + 1; k < groups.size() && groups[k].code != 10; ++k)
          if (groups[k].code == code) v = groups[k].value;
        add(code, v);
      }
    }
    return head;
  }
  for (auto& g : e->groups) add(g.code, g.value);
  return head;
}

// Only a main entity can be deleted. It and every record it owns are flagged, not removed, so the
// positions of other records stay the same.
int entdel(const int64_t n[2]) {
  entity* e = getent(n);
  if (!e || e->owner) return RTERROR;
  drawing& d = current_drawing();
  int64_t h = e->handle;
  e->deleted = true;
  for (auto& x : d.entities)
    if (x.owner == h) x.deleted = true;
  return RTNORM;
}

// A null or all-zero name starts from the first record. Deleted records are skipped, but owned
// sub-entities are returned in their turn.
int entnext(const int64_t n[2], int64_t out[2]) {
  drawing& d = current_drawing();
  size_t start = 0;
  if (n && (n[0] || n[1])) {
    if (!name_ok(n)) return RTERROR;
    std::optional<size_t> at = d.index.find(n[0]);
    if (!at) return RTERROR;
    start = *at + 1;
  }
  for (size_t i = start; i < d.entities.size(); ++i)
    if (!d.entities[i].deleted) {
      setname(out, d.entities[i].handle);
      return RTNORM;
    }
  return RTERROR;
}

// The last record that is neither deleted nor owned.
int entlast(int64_t out[2]) {
  drawing& d = current_drawing();
  for (size_t i = d.entities.size(); i-- > 0;)
    if (!d.entities[i].deleted && !d.entities[i].owner) {
      setname(out, d.entities[i].handle);
      return RTNORM;
    }
  return RTERROR;
}

// ---- picking ------------------------------------------------------------
double segdist(const double* p, const hostpoint& a, const hostpoint& b) {
  // p is projected onto the segment, with the parameter clamped to 0..1, in plan only; a
  // zero-length segment gives the distance to a.
  double dx = b[0] - a[0], dy = b[1] - a[1];
  double px = p[0] - a[0], py = p[1] - a[1];
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  double ex = px - t * dx, ey = py - t * dy;
  return std::sqrt(ex * ex + ey * ey);
}

// Plan distance from p to a polyline's run of vertices with bulges; arcs are
// walked in short chords.
double rundist(const double* p, const std::vector<std::pair<hostpoint, double>>& v, bool closed) {
  double best = INFINITY;
  size_t n = v.size();
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const hostpoint& a = v[i].first;
    const hostpoint& b = v[(i + 1) % n].first;
    double bulge = v[i].second;
    if (bulge == 0) {
      best = std::min(best, segdist(p, a, b));
      continue;
    }
    // A bulge is the tangent of a quarter of the included angle: bulge 1 gives theta = pi, a half
    // circle. A chord of 2 then gives r = 1 and h = 0, so the centre is the chord's midpoint.
    double theta = 4 * std::atan(bulge);
    double dx = b[0] - a[0], dy = b[1] - a[1];
    double chord = std::sqrt(dx * dx + dy * dy);
    if (chord == 0) continue;
    double r = chord / (2 * std::sin(theta / 2));
    double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
    double h = r * std::cos(theta / 2);
    // The centre lies off the midpoint by h along the chord's left normal; a negative bulge makes
    // r and theta negative and puts the centre on the other side.
    double cx = mx - h * dy / chord, cy = my + h * dx / chord;
    double a0 = std::atan2(a[1] - cy, a[0] - cx);
    double rr = std::fabs(r);
    hostpoint prev = a;
    // Each arc is walked in 64 chords, and the last point is set to b itself so rounding leaves no
    // gap.
    const int steps = 64;
    for (int k = 1; k <= steps; ++k) {
      double ang = a0 + theta * k / steps;
      hostpoint q{cx + rr * std::cos(ang), cy + rr * std::sin(ang), 0};
      if (k == steps) q = b;
      best = std::min(best, segdist(p, prev, q));
      prev = q;
    }
  }
  return best;
}

// The distance depends on the type; types with no case of their own, such as TEXT, INSERT and
// POINT, use the distance to their point 10.
double pickdist(const double* p, const entity& e, const drawing& d) {
  const std::string& t = e.type;
  auto pt = [&](int code) {
    const std::optional<group> g = e.find(code);
    return g ? std::get<hostpoint>(g->value) : hostpoint{0, 0, 0};
  };
  if (t == "LINE") return segdist(p, pt(10), pt(11));
  if (t == "LWPOLYLINE") {
    std::vector<std::pair<hostpoint, double>> v;
    for (auto& g : e.groups) {
      if (g.code == 10) v.push_back({std::get<hostpoint>(g.value), 0});
      else if (g.code == 42 && !v.empty()) v.back().second = std::get<double>(g.value);
    }
    bool closed = false;
    if (auto f = e.find(70)) closed = std::get<int32_t>(f->value) & 1;
    // A lone vertex is treated as a point.
    if (v.size() == 1) return segdist(p, v[0].first, v[0].first);
    return rundist(p, v, closed);
  }
  if (t == "POLYLINE") {
    std::vector<std::pair<hostpoint, double>> v;
    for (auto& x : d.entities)
      if (x.owner == e.handle && !x.deleted && x.type == "VERTEX") {
        double b = 0;
        if (auto g = x.find(42)) b = std::get<double>(g->value);
        v.push_back({std::get<hostpoint>(x.find(10)->value), b});
      }
    bool closed = false;
    if (auto f = e.find(70)) closed = std::get<int32_t>(f->value) & 1;
    // A POLYLINE with no vertices can never be picked.
    if (v.empty()) return INFINITY;
    if (v.size() == 1) return segdist(p, v[0].first, v[0].first);
    return rundist(p, v, closed);
  }
  if (t == "3DFACE") {
    // A 3DFACE without a fourth corner repeats the third, closing a triangle.
    hostpoint c[4] = {pt(10), pt(11), pt(12), e.find(13) ? pt(13) : pt(12)};
    double best = INFINITY;
    for (int i = 0; i < 4; ++i) best = std::min(best, segdist(p, c[i], c[(i + 1) % 4]));
    return best;
  }
  if (t == "CIRCLE" || t == "ARC") {
    hostpoint c = pt(10);
    double r = std::get<double>(e.find(40)->value);
    double dx = p[0] - c[0], dy = p[1] - c[1];
    // Distance to the circumference, on either side.
    return std::fabs(std::sqrt(dx * dx + dy * dy) - r);
  }
  if (t == "LEADER") {
    std::vector<std::pair<hostpoint, double>> v;
    for (auto& g : e.groups)
      if (g.code == 10) v.push_back({std::get<hostpoint>(g.value), 0});
    return v.size() > 1 ? rundist(p, v, false) : INFINITY;
  }
  hostpoint q = pt(10);
  return segdist(p, q, q);
}

int64_t pick(const double* p) {
  drawing& d = current_drawing();
  hostpoint mn, mx;
  // The tolerance is 0.1% of the extents' diagonal, at least 1e-6: a diagonal of 1000 gives a
  // tolerance of 1.
  double tol = 1e-6;
  if (d.extents(mn, mx)) {
    double diag = std::hypot(mx[0] - mn[0], mx[1] - mn[1]);
    tol = std::max(tol, diag * 1e-3);
  }
  // The entity drawn last lies on top.
  for (size_t i = d.entities.size(); i-- > 0;) {
    const entity& e = d.entities[i];
    if (e.deleted || e.owner) continue;
    if (pickdist(p, e, d) <= tol) return e.handle;
  }
  return 0;
}

bool parsehandle(const std::string& word, int64_t& h) {
  // "#1A" gives 26; "#", "#0" and "#1G" are refused.
  if (word.size() < 2 || word[0] != '#') return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(word.c_str() + 1, &end, 16);
  if (*end || v == 0) return false;
  h = static_cast<int64_t>(v);
  return true;
}

// Accepts x,y or x,y,z, with z 0 when left out: "1,2" gives (1, 2, 0). A fourth part or a bad
// number fails.
bool parsepoint2(const std::string& text, double out[3]) {
  double v[3] = {0, 0, 0};
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t comma = text.find(',', pos);
    std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    if (n == 3 || !parse_number(part, v[n])) return false;
    ++n;
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (n < 2) return false;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return true;
}

// Accepts last, #HANDLE (a sub-entity selects its owner) or a point. A rejected line asks again
// unless reject_line says to cancel.
int entsel(const std::string& prompt, int64_t ent[2], double picked[3]) {
  drawing& d = current_drawing();
  for (;;) {
    std::string line;
    switch (prompt_line(prompt.empty() ? "\nSelect object: " : prompt, line)) {
      case answer::eof:
      case answer::cancel: return RTCAN;
      case answer::none: return RTERROR;
      case answer::value: break;
    }
    int64_t h = 0;
    double p[3] = {0, 0, 0};
    if (lower(line) == "last") {
      int64_t n[2];
      if (entlast(n) != RTNORM) return RTERROR;
      h = n[0];
    } else if (parsehandle(line, h)) {
      entity* e = d.get(h);
      if (!e) {
        if (reject_line("No entity with handle " + line.substr(1) + ".")) return RTCAN;
        continue;
      }
      if (e->owner) h = e->owner;
    } else if (parsepoint2(line, p)) {
      h = pick(p);
      if (!h) return RTERROR;  // the pick found nothing
    } else {
      if (reject_line("Pick with x,y, #HANDLE or last: \"" + line + "\".")) return RTCAN;
      continue;
    }
    // When no point was typed, the reported point is the entity's group 10, if it has one.
    if (!(p[0] || p[1] || p[2])) {
      const entity* e = d.get(h);
      if (const std::optional<group> g = e ? e->find(10) : std::nullopt) {
        const hostpoint& q = std::get<hostpoint>(g->value);
        p[0] = q[0], p[1] = q[1], p[2] = q[2];
      }
    }
    setname(ent, h);
    if (picked)
      for (int k = 0; k < 3; ++k) picked[k] = p[k];
    return RTNORM;
  }
}

// ---- selection sets -------------------------------------------------------
std::map<int64_t, std::vector<int64_t>> sets;
// Set ids count up from 1 and are not reused.
int64_t nextset = 1;

// Each alternative is tried in turn; after a mismatch the last '*' takes one more character. "l*e"
// matches "LINE", and "LINE,ARC" matches "arc".
bool wildmatch(const std::string& pat, const std::string& text) {
  // Case-insensitive; * any run, ? one character, # a digit, @ a letter;
  // commas separate alternatives.
  size_t start = 0;
  for (;;) {
    size_t comma = pat.find(',', start);
    std::string p = lower(pat.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    std::string t = lower(text);
    size_t pi = 0, ti = 0, star = std::string::npos, mark = 0;
    while (ti < t.size()) {
      if (pi < p.size() && (p[pi] == t[ti] || p[pi] == '?' ||
                            (p[pi] == '#' && std::isdigit(static_cast<unsigned char>(t[ti]))) ||
                            (p[pi] == '@' && std::isalpha(static_cast<unsigned char>(t[ti]))))) {
        ++pi, ++ti;
      } else if (pi < p.size() && p[pi] == '*') {
        star = pi++;
        mark = ti;
      } else if (star != std::string::npos) {
        pi = star + 1;
        ti = ++mark;
      } else {
        break;
      }
    }
    // Trailing '*'s match an empty rest.
    if (ti == t.size()) {
      while (pi < p.size() && p[pi] == '*') ++pi;
      if (pi == p.size()) return true;
    }
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// Every filter group must pass. The type and string groups match by wildcard, and a missing layer
// counts as "0". Integer groups must be equal, and other kinds are not checked.
bool passes(const entity& e, const resbuf* filter) {
  for (const resbuf* f = filter; f; f = f->rbnext) {
    int code = f->restype == RTDXF0 ? 0 : f->restype;
    if (code == 0) {
      if (!wildmatch(f->str(), e.type)) return false;
    } else if (kind_of_type(code) == valuekind::string) {
      const std::optional<group> g = e.find(code);
      std::string v = g ? textof(g->value) : (code == 8 ? "0" : "");
      if (!g && code != 8) return false;
      if (!wildmatch(f->str(), v)) return false;
    } else if (kind_of_type(code) == valuekind::integer) {
      const std::optional<group> g = e.find(code);
      if (!g || std::get<int32_t>(g->value) != f->rint()) return false;
    }
  }
  return true;
}

// "X" takes all main entities and "L" the last one; any other mode prompts. An empty answer ends
// the prompt with nothing chosen. One bad word rejects its whole line, and repeated handles are
// kept once.
int ssget(const std::string* mode, const resbuf* filter, int64_t ss[2]) {
  drawing& d = current_drawing();
  std::vector<int64_t> chosen;
  auto allmain = [&]() {
    for (auto& e : d.entities)
      if (!e.deleted && !e.owner) chosen.push_back(e.handle);
  };
  std::string m = mode ? upper(*mode) : "";
  if (mode && m == "X") {
    allmain();
  } else if (mode && m == "L") {
    int64_t n[2];
    if (entlast(n) == RTNORM) chosen.push_back(n[0]);
  } else {
    for (;;) {
      std::string line;
      answer a = prompt_line("\nSelect objects: ", line);
      if (a == answer::eof || a == answer::cancel) return RTCAN;
      if (a == answer::none) break;
      std::string l = lower(line);
      if (l == "all") {
        allmain();
        break;
      }
      if (l == "last") {
        int64_t n[2];
        if (entlast(n) == RTNORM) chosen.push_back(n[0]);
        break;
      }
      bool ok = true;
      std::vector<int64_t> hs;
      size_t pos = 0;
      while (pos < line.size()) {
        size_t sp = line.find_first_of(" \t", pos);
        std::string w = line.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        pos = sp == std::string::npos ? line.size() : sp + 1;
        if (w.empty()) continue;
        int64_t h;
        entity* e = parsehandle(w, h) ? d.get(h) : nullptr;
        if (!e) {
          ok = false;
          if (reject_line("Not an entity: \"" + w + "\". Select with all, last or #HANDLE.")) return RTCAN;
          break;
        }
        hs.push_back(e->owner ? e->owner : h);
      }
      if (!ok) continue;
      for (auto h : hs)
        if (std::find(chosen.begin(), chosen.end(), h) == chosen.end()) chosen.push_back(h);
      break;
    }
  }
  std::vector<int64_t> kept;
  for (auto h : chosen)
    if (passes(*d.get(h), filter)) kept.push_back(h);
  // An empty result makes no set.
  if (kept.empty()) return RTERROR;
  int64_t id = nextset++;
  sets[id] = kept;
  ss[0] = id;
  ss[1] = S().current ? S().current->id : 0;
  return RTNORM;
}

std::vector<int64_t>* getset(const int64_t ss[2]) {
  if (!ss) return nullptr;
  auto it = sets.find(ss[0]);
  return it == sets.end() ? nullptr : &it->second;
}

}  // namespace
}  // namespace cadhost

using namespace cadhost;

int sds_entmake(const resbuf* list) { return entmake(list); }
int acdbEntMake(const resbuf* list) { return entmake(list); }
int sds_entmod(const resbuf* list) {
  int64_t n[2];
  // The list must start with the entity's name; the type may not change, and the stored groups are
  // replaced as a whole, with no layer added.
  if (!list || list->restype != -1 || !list->rname(n)) return RTERROR;
  entity* e = getent(n);
  if (!e) return RTERROR;
  entity updated;
  if (!torecord(list->rbnext, updated, false) || upper(updated.type) != e->type) return RTERROR;
  e->groups = updated.groups;
  return RTNORM;
}
int acdbEntMod(const resbuf* list) { return sds_entmod(list); }
int sds_entdel(const sds_name ent) { return entdel(ent); }
int acdbEntDel(const ads_name ent) { return entdel(ent); }
resbuf* sds_entget(const sds_name ent) { return entget(ent); }
resbuf* acdbEntGet(const ads_name ent) { return entget(ent); }
int sds_entnext(const sds_name ent, sds_name next) { return entnext(ent, next); }
int acdbEntNext(const ads_name ent, ads_name next) { return entnext(ent, next); }
int sds_entlast(sds_name last) { return entlast(last); }
int acdbEntLast(ads_name last) { return entlast(last); }
int sds_entsel(const wchar_t* prompt, sds_name ent, sds_point p) {
  return entsel(prompt ? narrow(prompt) : "", ent, p);
}
int sds_entsel(const char* prompt, sds_name ent, sds_point p) {
  return entsel(prompt ? prompt : "", ent, p);
}
int acedEntSel(const wchar_t* prompt, ads_name ent, ads_point p) { return sds_entsel(prompt, ent, p); }
int acedEntSel(const char* prompt, ads_name ent, ads_point p) { return sds_entsel(prompt, ent, p); }
int sds_handent(const wchar_t* handle, sds_name ent) {
  int64_t h;
  // The handle is given without '#', which is put in front for parsehandle.
  if (!parsehandle("#" + narrow(handle ? handle : L""), h) || !current_drawing().get(h))
    return RTERROR;
  setname(ent, h);
  return RTNORM;
}

// The two point arguments are not used.
int sds_ssget(const wchar_t* mode, const void*, const void*, const resbuf* filter, sds_name ss) {
  std::string m = mode ? narrow(mode) : "";
  return ssget(mode ? &m : nullptr, filter, ss);
}
int sds_ssget(const char* mode, const void*, const void*, const resbuf* filter, sds_name ss) {
  std::string m = mode ? mode : "";
  return ssget(mode ? &m : nullptr, filter, ss);
}
int acedSSGet(const wchar_t* mode, const void* a, const void* b, const resbuf* f, ads_name ss) {
  return sds_ssget(mode, a, b, f, ss);
}
int acedSSGet(const char* mode, const void* a, const void* b, const resbuf* f, ads_name ss) {
  return sds_ssget(mode, a, b, f, ss);
}
int sds_sslength(const sds_name ss, long* len) {
  auto s = getset(ss);
  if (!s || !len) return RTERROR;
  *len = static_cast<long>(s->size());
  return RTNORM;
}
int acedSSLength(const ads_name ss, int32_t* len) {
  auto s = getset(ss);
  if (!s || !len) return RTERROR;
  *len = static_cast<int32_t>(s->size());
  return RTNORM;
}
int sds_ssname(const sds_name ss, long i, sds_name ent) {
  auto s = getset(ss);
  if (!s || i < 0 || static_cast<size_t>(i) >= s->size()) return RTERROR;
  // A set keeps handles, so each is looked up again before a name is given out.
  if (!current_drawing().get((*s)[static_cast<size_t>(i)])) return RTERROR;
  setname(ent, (*s)[static_cast<size_t>(i)]);
  return RTNORM;
}
int acedSSName(const ads_name ss, int32_t i, ads_name ent) { return sds_ssname(ss, i, ent); }
int sds_ssfree(const sds_name ss) {
  if (!ss) return RTERROR;
  // Freeing an unknown or already freed set gives RTERROR.
  return sets.erase(ss[0]) ? RTNORM : RTERROR;
}
int acedSSFree(const ads_name ss) { return sds_ssfree(ss); }
