// The drawing database: layer and block lookup, entity storage by handle and
// the extents of model space.
#include "drawing.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace cadhost {

namespace {

// Grows a box by one point.
struct box {
  bool any = false;
  hostpoint min{0, 0, 0}, max{0, 0, 0};
  void add(double x, double y, double z) {
    if (!any) {
      min = max = {x, y, z};
      any = true;
      return;
    }
    min = {std::min(min[0], x), std::min(min[1], y), std::min(min[2], z)};
    max = {std::max(max[0], x), std::max(max[1], y), std::max(max[2], z)};
  }
  void add(const hostpoint& p) { add(p[0], p[1], p[2]); }
};

double real_of(const std::optional<group>& g, double fallback) {
  if (!g) return fallback;
  if (auto d = std::get_if<double>(&g->value)) return *d;
  if (auto i = std::get_if<int32_t>(&g->value)) return *i;
  return fallback;
}

// Cosine and sine of an angle in degrees; quarter turns are exact, so an
// arc that ends on an axis does not reach past it by rounding.
void unit(double deg, double& c, double& s) {
  double q = deg / 90;
  if (q == std::floor(q) && std::fabs(q) < 1e9) {
    static const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    long k = static_cast<long>(q) % 4;
    if (k < 0) k += 4;
    c = cs[k][0];
    s = cs[k][1];
    return;
  }
  const double rad = deg * (std::numbers::pi / 180);
  c = std::cos(rad);
  s = std::sin(rad);
}

// Whether angle a lies on the counter-clockwise sweep from s to e (degrees).
bool on_sweep(double a, double s, double e) {
  double span = std::fmod(e - s, 360.0);
  if (span < 0) span += 360;
  double at = std::fmod(a - s, 360.0);
  if (at < 0) at += 360;
  return at <= span;
}

// Circles and arcs reach beyond their centre point: the box takes the ends
// of the arc and every quadrant point the sweep passes (angles 50/51 are
// degrees; a circle has none and passes all four).
void add_round(box& b, const entity& e) {
  const std::optional<group> g = e.find(10);
  if (!g) return;
  const hostpoint* p = std::get_if<hostpoint>(&g->value);
  if (!p) return;
  double r = std::fabs(real_of(e.find(40), 0));
  const double x = (*p)[0], y = (*p)[1], z = (*p)[2];
  if (e.type != "ARC") {
    b.add(x - r, y - r, z);
    b.add(x + r, y + r, z);
    return;
  }
  const double s = real_of(e.find(50), 0), t = real_of(e.find(51), 360);
  double c = 0, n = 0;
  unit(s, c, n);
  b.add(x + r * c, y + r * n, z);
  unit(t, c, n);
  b.add(x + r * c, y + r * n, z);
  for (int q = 0; q < 4; ++q) {
    if (!on_sweep(q * 90.0, s, t)) continue;
    unit(q * 90.0, c, n);
    b.add(x + r * c, y + r * n, z);
  }
}

// Adds the points of an entity that lie in the drawing. Codes 10..18 are
// locations for most types; some types keep vectors there (MTEXT 11 is the
// text direction, ELLIPSE 11 the major axis, XLINE/RAY 11 the direction),
// and a POLYLINE head's 10 is only its elevation: its VERTEX records carry
// the points.
void add_entity(box& b, const entity& e) {
  if (e.type == "CIRCLE" || e.type == "ARC") {
    add_round(b, e);
    return;
  }
  if (e.type == "POLYLINE" || e.type == "SEQEND") return;
  const bool only_first = e.type == "MTEXT" || e.type == "ELLIPSE" ||
                          e.type == "XLINE" || e.type == "RAY" || e.type == "INSERT";
  // An LWPOLYLINE's vertices are 2D; group 38 places them in height.
  const bool lw = e.type == "LWPOLYLINE";
  const double elevation = lw ? real_of(e.find(38), 0) : 0;
  e.groups.each_point([&](int code, const hostpoint& p) {
    if (code < 10 || code > 18) return;
    if (only_first && code != 10) return;
    if (lw) b.add(p[0], p[1], elevation);
    else b.add(p);
  });
}

}  // namespace

// "Contours" and "CONTOURS" are one layer to a CAD user.
bool symbol_name_equal(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x < 0x80) x = static_cast<unsigned char>(std::toupper(x));
    if (y < 0x80) y = static_cast<unsigned char>(std::toupper(y));
    if (x != y) return false;
  }
  return true;
}

std::string entity::layer() const {
  if (std::optional<std::string> s = groups.text(8)) return std::move(*s);
  return "0";
}

std::optional<size_t> handleindex::find(int64_t handle) const {
  if (handle >= 0 && static_cast<uint64_t>(handle) < dense_.size()) {
    const uint32_t slot = dense_[static_cast<size_t>(handle)];
    if (slot) return slot - 1;
  }
  if (far_.empty()) return std::nullopt;
  auto it = far_.find(handle);
  if (it == far_.end()) return std::nullopt;
  return it->second;
}

size_t handleindex::at(int64_t handle) const {
  std::optional<size_t> at = find(handle);
  if (!at) throw std::out_of_range("no entity with that handle");
  return *at;
}

void handleindex::set(int64_t handle, size_t position) {
  // Handles a drawing hands out run up from 0x100; a handle further out
  // than a few times the number of entities goes to the map.
  if (handle >= 0 && static_cast<uint64_t>(handle) < 4 * (n_ + 65536) &&
      position < UINT32_MAX) {
    const size_t h = static_cast<size_t>(handle);
    if (h >= dense_.size()) dense_.resize(std::max(h + 1, dense_.size() * 2), 0);
    dense_[h] = static_cast<uint32_t>(position + 1);
    if (!far_.empty()) far_.erase(handle);
  } else {
    if (handle >= 0 && static_cast<uint64_t>(handle) < dense_.size()) dense_[static_cast<size_t>(handle)] = 0;
    far_[handle] = position;
  }
  ++n_;
}

drawing::drawing() { layers.push_back(layer{"0"}); }

layer* drawing::findlayer(const std::string& name) {
  for (layer& l : layers)
    if (symbol_name_equal(l.name, name)) return &l;
  return nullptr;
}

layer& drawing::ensurelayer(const std::string& name) {
  if (layer* l = findlayer(name)) return *l;
  layers.push_back(layer{name});
  return layers.back();
}

block* drawing::findblock(const std::string& name) {
  for (block& b : blocks)
    if (symbol_name_equal(b.name, name)) return &b;
  return nullptr;
}

const header_variable* drawing::find_header(const std::string& name) const {
  for (const header_variable& v : header)
    if (v.name == name) return &v;
  return nullptr;
}

std::optional<int> drawing::header_int(const std::string& name) const {
  const header_variable* v = find_header(name);
  if (!v || v->groups.empty()) return std::nullopt;
  const std::wstring& text = v->groups.front().second;
  size_t b = text.find_first_not_of(L" \t"), e = text.find_last_not_of(L" \t");
  if (b == std::wstring::npos) return std::nullopt;
  std::string digits = narrow(text.substr(b, e + 1 - b));
  int n = 0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) return std::nullopt;
  return n;
}

void drawing::set_header(header_variable v) {
  for (header_variable& h : header)
    if (h.name == v.name) {
      h = std::move(v);
      return;
    }
  header.push_back(std::move(v));
}

entity* drawing::get(int64_t handle) {
  std::optional<size_t> at = index.find(handle);
  if (!at) return nullptr;
  entity& e = entities[*at];
  return e.deleted ? nullptr : &e;
}

int64_t drawing::append(entity e) {
  // A handle names one entity for the life of the drawing: a given handle
  // that is already taken gets a fresh one rather than shadowing the other.
  if (e.handle <= 0 || index.count(e.handle)) {
    while (index.count(nexthandle)) ++nexthandle;
    e.handle = nexthandle++;
  }
  if (e.handle >= nexthandle) nexthandle = e.handle + 1;
  const int64_t h = e.handle;
  index.set(h, entities.size());
  e.groups.shrink_to_fit();
  entities.push_back(std::move(e));
  return h;
}

bool drawing::extents(hostpoint& min, hostpoint& max) const {
  box b;
  for (const entity& e : entities)
    if (!e.deleted) add_entity(b, e);
  if (!b.any) return false;
  min = b.min;
  max = b.max;
  return true;
}

}  // namespace cadhost
