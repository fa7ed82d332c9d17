// The host's view of a drawing: model space drawn in plan as an SVG
// picture on a light background, sized to fit a 1400 by 1000 window, with a
// panel beside the plan holding the legend of the layers drawn, a scale bar
// and a north arrow.
//
// The plan is a nested <svg> whose coordinates are written relative to the
// framed box (x − left, top − y), so survey coordinates (eastings of 500,000,
// northings of 4,500,000) keep their precision in viewers that hold SVG
// numbers as single floats, and y grows upwards as in the drawing. Lines keep
// their width in pixels whatever the zoom (non-scaling stroke): one pixel,
// heavier for index contours and lighter for the dense TIN and mesh, and
// heavier again than the index contours for the lines read over them (an
// alignment, a boundary: the lines painted at the third depth below); only
// polylines with a width wider than a pixel are drawn with their width in
// drawing units.
//
// The plan is painted in four depths, each in drawing order: the surfaces
// (3DFACEs, polygon and polyface meshes, and everything on a layer whose
// name marks a TIN, as a word of its own, or a mesh), then the contours
// (layers whose name holds CONTOUR), then every other line (an alignment, a
// boundary), and on top the survey points and the labels (inserts and their
// attributes, points, text, leaders). So the dense TIN and mesh never bury
// what is read over them.
//
// Each layer drawn gets its own colour: its colour index, darkened where it
// would show too faintly on the background (white becomes black, as CAD
// programs do on a light screen), or the first colour of a fixed palette,
// then of the colour indices' hue wheel, that stands apart from the colours
// of the layers chosen before it. The layers painted over the others (lines
// and labels) choose first, then those of contours, then those of surfaces,
// each in drawing order. Apart means far enough in RGB from every layer
// chosen before, and, between a layer with something painted over the
// contours and one with something painted at or under them, far enough as a
// person sees colours (CIEDE2000), so that a road reads over a TIN of any
// colour. Where no colour is apart the one nearest to it is taken.
//
// The scale bar names its unit from the drawing's $INSUNITS: metres, feet or
// US survey feet, and "drawing units" for any other value or none.
#include "svgview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hostcore.h"
#include "sds.h"

namespace cadhost {

namespace {

constexpr double kPlanWidth = 1140;   // most pixels across the plan
constexpr double kPlanHeight = 1000;  // most pixels down the plan (and the picture)
constexpr double kPanel = 260;        // pixels across the panel beside the plan
constexpr double kPanelLeast = 430;   // least height of the picture, for the panel
constexpr double kMargin = 0.02;      // of the longer side, around the framed box
constexpr double kMarker = 3;         // half size of an insert's cross, pixels
constexpr double kArrowLeast = 6;     // least arrowhead length, pixels
constexpr double kCapToEm = 1.4;      // CAD text height is the capital height
constexpr double kTextLeast = 9;      // least font size of drawing text, pixels
constexpr double kLegendRow = 22;     // pixels between legend rows
constexpr double kContrast = 4.5;     // least contrast of a colour to the background
constexpr double kDistinct = 100;      // least RGB distance between layer colours
constexpr double kApart = 30;         // least CIEDE2000 from over to under a layer
constexpr double kLineWeight = 3;     // pixels: lines read over the contours
constexpr unsigned kBackground = 0xFFFFFF;
constexpr unsigned kInk = 0x222222;   // the panel's own text and lines

// Line weights in pixels by layer name (a part of the name, any case), as a
// plot style table gives them: index contours stand out from the regular
// ones, the many lines of a TIN or grid mesh stay behind the rest.
struct weightrule {
  const char* part;
  double pixels;
};
constexpr weightrule kWeights[] = {{"INDX", 2.2}, {"INDEX", 2.2}, {"TIN", 0.5}, {"MESH", 0.6}};

// Whether an upper-case layer name holds the part. TIN counts only as a word
// of its own (ZT_Tin, TIN-2), not inside one (EXISTING, SETTING OUT).
bool holds(const std::string& up, std::string_view part) {
  const bool word = part == "TIN";
  for (size_t at = up.find(part); at != std::string::npos; at = up.find(part, at + 1)) {
    auto letter = [&](size_t i) { return std::isalpha(static_cast<unsigned char>(up[i])) != 0; };
    if (!word || ((at == 0 || !letter(at - 1)) && (at + part.size() == up.size() || !letter(at + part.size()))))
      return true;
  }
  return false;
}

// Depths the plan is painted in, the lowest first.
enum depth : unsigned char { surface, contour, linework, label, depths };

// The unit of the scale bar by $INSUNITS (6 metres, 2 feet, 21 US survey
// feet).
const char* unit_name(std::optional<int> insunits) {
  if (insunits == 6) return "metres";
  if (insunits == 2) return "feet";
  if (insunits == 21) return "US survey feet";
  return "drawing units";
}

// Colours for layers whose own would not stand apart; each has at least the
// least contrast to the background.
constexpr unsigned kPalette[] = {0x1F5FBF, 0xB35000, 0x7B3FA0, 0x00707A, 0xA0522D,
                                 0xB0306F, 0x1E7B34, 0x6B6B00, 0xC0392B, 0x555555};

// An sRGB channel (0 to 255) as linear light (0 to 1).
double linear_channel(unsigned c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio of sRGB colours (WCAG 2).
double luminance(unsigned rgb) {
  return 0.2126 * linear_channel(rgb >> 16 & 0xFF) + 0.7152 * linear_channel(rgb >> 8 & 0xFF) +
         0.0722 * linear_channel(rgb & 0xFF);
}

double distance(unsigned a, unsigned b) {
  double dr = double(a >> 16 & 0xFF) - double(b >> 16 & 0xFF);
  double dg = double(a >> 8 & 0xFF) - double(b >> 8 & 0xFF);
  double db = double(a & 0xFF) - double(b & 0xFF);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

std::string upper_name(const std::string& name) {
  std::string up = name;
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return up;
}

double layer_weight(const std::string& name) {
  const std::string up = upper_name(name);
  for (const weightrule& w : kWeights)
    if (holds(up, w.part)) return w.pixels;
  return 1;
}

// The depth of what lies on a layer, by its name.
depth layer_depth(const std::string& name) {
  const std::string up = upper_name(name);
  if (holds(up, "TIN") || holds(up, "MESH")) return surface;
  if (holds(up, "CONTOUR")) return contour;
  return linework;
}

double real(const entity& e, int code, double fallback) {
  const std::optional<group> g = e.find(code);
  if (!g) return fallback;
  if (auto d = std::get_if<double>(&g->value)) return *d;
  if (auto i = std::get_if<int32_t>(&g->value)) return *i;
  return fallback;
}

int integer(const entity& e, int code, int fallback) {
  const std::optional<group> g = e.find(code);
  if (!g) return fallback;
  if (auto i = std::get_if<int32_t>(&g->value)) return *i;
  if (auto d = std::get_if<double>(&g->value)) return static_cast<int>(*d);
  return fallback;
}

std::optional<hostpoint> point(const entity& e, int code) {
  const std::optional<group> g = e.find(code);
  if (!g) return std::nullopt;
  if (auto p = std::get_if<hostpoint>(&g->value)) return *p;
  return std::nullopt;
}

std::wstring text(const entity& e, int code) {
  const std::optional<group> g = e.find(code);
  if (!g) return {};
  if (auto s = std::get_if<std::wstring>(&g->value)) return *s;
  return {};
}

std::string hex(unsigned rgb) {
  char b[8];
  std::snprintf(b, sizeof b, "#%06x", rgb & 0xFFFFFFu);
  return b;
}

// XML text of a drawing string: markup characters escaped, characters that
// XML 1.0 does not allow (controls, lone surrogates) left out.
std::string xml(const std::wstring& s) {
  std::wstring clean;
  for (wchar_t c : s) {
    uint32_t u = static_cast<uint32_t>(c);
    if ((u < 0x20 && u != 0x09) || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF)
      continue;
    clean.push_back(c);
  }
  std::string n = narrow(clean), out;
  out.reserve(n.size());
  for (char c : n) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// MTEXT's inline codes reduced to its plain lines: \P ends a line, \~ is a
// hard space, \\ \{ \} are the characters themselves, braces group, stacked
// fractions (\Sa^b;) read a/b, and the formatting codes (\H2x; \C1; \fArial;
// ...) are dropped with their argument.
std::vector<std::wstring> mtext_lines(const std::wstring& s) {
  std::vector<std::wstring> lines(1);
  for (size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'{' || c == L'}') continue;
    if (c != L'\\' || i + 1 == s.size()) {
      lines.back().push_back(c);
      continue;
    }
    wchar_t k = s[++i];
    switch (k) {
      case L'P': case L'N': lines.emplace_back(); break;
      case L'~': lines.back().push_back(L'\u00A0'); break;
      case L'\\': case L'{': case L'}': lines.back().push_back(k); break;
      case L'L': case L'l': case L'O': case L'o': case L'K': case L'k': break;
      case L'S': {
        size_t end = s.find(L';', i + 1);
        std::wstring frac = s.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1);
        for (wchar_t& f : frac)
          if (f == L'^' || f == L'#') f = L'/';
        lines.back() += frac;
        i = end == std::wstring::npos ? s.size() : end;
        break;
      }
      case L'A': case L'C': case L'c': case L'H': case L'T': case L'Q': case L'W':
      case L'F': case L'f': case L'p': {
        size_t end = s.find(L';', i + 1);
        i = end == std::wstring::npos ? s.size() : end;
        break;
      }
      default: lines.back().push_back(k);
    }
  }
  return lines;
}

struct layerlook {
  bool shown = true;
  unsigned rgb = 0;      // as drawn on the background
  double weight = 1;     // line weight by its name, pixels
  depth at = linework;   // depth of its lines
  bool used = false;     // something on it is drawn: it has a legend row
  bool lines = false;    // lines of it are painted at the linework depth
  // The lowest and the highest depth something of it is painted at.
  unsigned char low = depths, top = surface;
  bool over() const { return top >= linework; }  // read over the contours
  bool under() const { return low < linework; }  // a surface or contours
};

class painter {
 public:
  explicit painter(const drawing& d) : d_(d) {
    for (const layer& l : d.layers) {
      layerlook k;
      k.shown = l.color >= 0 && !(l.flags & 1);  // off (negative colour) or frozen
      k.rgb = on_background(aci_rgb(std::abs(l.color)));
      k.weight = layer_weight(l.name);
      k.at = layer_depth(l.name);
      looks_.push_back(k);
    }
    for (size_t i = 0; i < d.entities.size(); ++i) {
      const entity& e = d.entities[i];
      if (e.owner != 0 && !e.deleted) subs_[e.owner].push_back(i);
    }
    // Layers in the drawing's order of their first entity, with the depths
    // their entities are painted at.
    for (const entity& e : d.entities) {
      if (!drawn(e)) continue;
      size_t i = 0;
      if (!look(e, &i) || !looks_[i].shown) continue;
      layerlook& k = looks_[i];
      const depth at = depth_of(e);
      k.low = std::min<unsigned char>(k.low, at);
      k.top = std::max<unsigned char>(k.top, at);
      k.lines = k.lines || at == linework;
      if (k.used) continue;
      k.used = true;
      order_.push_back(i);
    }
    colours();
    frame();
  }

  std::string draw() {
    head();
    std::vector<unsigned char> at(d_.entities.size(), depths);
    for (size_t i = 0; i < d_.entities.size(); ++i)
      if (drawn(d_.entities[i])) at[i] = depth_of(d_.entities[i]);
    for (unsigned char pass = surface; pass < depths; ++pass) {
      pass_ = static_cast<depth>(pass);
      for (size_t i = 0; i < d_.entities.size(); ++i)
        if (at[i] == pass) entity_(d_.entities[i]);
    }
    if (open_) out_ += "</g>\n";
    out_ += "</svg>\n";
    panel();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  const drawing& d_;
  std::vector<layerlook> looks_;
  std::vector<size_t> order_;  // layers with a legend row, in drawing order
  std::unordered_map<int64_t, std::vector<size_t>> subs_;  // head -> sub-entities
  std::string out_;
  depth pass_ = surface;  // the depth being painted
  bool open_ = false;
  std::string layer_;
  unsigned layerrgb_ = 0;
  double layerweight_ = 1;
  // The frame: left and top of the framed box, its size with the margin,
  // pixels per drawing unit, decimals written.
  double left_ = 0, top_ = 0, w_ = 1, h_ = 1, scale_ = 1;
  int planw_ = 1, planh_ = 1, picth_ = 1;  // pixels: the plan, the picture's height
  int decimals_ = 2;
  hostpoint lo_{0, 0, 0}, hi_{0, 0, 0};

  // The colours a layer may take instead of its own: the palette, then the
  // colour indices of the hue wheel (10 to 249) as drawn on the background.
  static const std::vector<unsigned>& choices() {
    static const std::vector<unsigned> all = [] {
      std::vector<unsigned> c(std::begin(kPalette), std::end(kPalette));
      for (int aci = 10; aci <= 249; ++aci) {
        unsigned rgb = on_background(aci_rgb(aci));
        if (std::find(c.begin(), c.end(), rgb) == c.end()) c.push_back(rgb);
      }
      return c;
    }();
    return all;
  }

  // Chooses the layers' colours: the layers painted over the others first,
  // then those of contours, then those of surfaces, each in drawing order.
  // A layer keeps its own colour, or takes the first of the palette and then
  // of the hue wheel, that is apart from those chosen before it; failing
  // all, of these colours the one that comes nearest to being apart.
  void colours() {
    auto rank = [&](size_t i) {
      const layerlook& k = looks_[i];
      return k.over() ? 0 : k.top == contour ? 1 : 2;
    };
    std::vector<size_t> choosing = order_;
    std::stable_sort(choosing.begin(), choosing.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    std::vector<size_t> chosen;
    for (size_t i : choosing) {
      layerlook& k = looks_[i];
      // How far a colour is from those chosen: in RGB from all, and as seen
      // from the layers painted on the other side of the contours' top.
      auto apart = [&](unsigned rgb) {
        std::pair<double, double> least{kApart, 1e9};
        for (size_t j : chosen) {
          const layerlook& o = looks_[j];
          if ((k.over() && o.under()) || (k.under() && o.over()))
            least.first = std::min(least.first, colour_difference(o.rgb, rgb));
          least.second = std::min(least.second, distance(o.rgb, rgb));
        }
        return least;
      };
      unsigned best = k.rgb;
      std::pair<double, double> farthest = apart(best);
      for (unsigned p : choices()) {
        if (farthest.first >= kApart && farthest.second >= kDistinct) break;
        std::pair<double, double> a = apart(p);
        if (a > farthest) {
          best = p;
          farthest = a;
        }
      }
      k.rgb = best;
      chosen.push_back(i);
    }
  }

  void frame() {
    bool any = d_.zoom.set;
    if (any) {
      lo_ = d_.zoom.min;
      hi_ = d_.zoom.max;
    } else {
      any = d_.extents(lo_, hi_);
    }
    if (!any) lo_ = hi_ = {0, 0, 0};
    double w = hi_[0] - lo_[0], h = hi_[1] - lo_[1];
    double s = std::max(w, h);
    if (!(s > 0)) s = 1;
    // A box flat in one direction still gets some height to show.
    w = std::max(w, s / 100);
    h = std::max(h, s / 100);
    double cx = (lo_[0] + hi_[0]) / 2, cy = (lo_[1] + hi_[1]) / 2;
    double m = kMargin * s;
    w_ = w + 2 * m;
    h_ = h + 2 * m;
    left_ = cx - w_ / 2;
    top_ = cy + h_ / 2;
    scale_ = std::min(kPlanWidth / w_, kPlanHeight / h_);
    planw_ = std::max(1, static_cast<int>(std::lround(w_ * scale_)));
    planh_ = std::max(1, static_cast<int>(std::lround(h_ * scale_)));
    picth_ = std::max(planh_, static_cast<int>(kPanelLeast));
    // Enough decimals for a hundredth of a pixel.
    decimals_ = std::clamp(static_cast<int>(std::ceil(std::log10(scale_))) + 2, 0, 9);
  }

  std::string num(double v) const {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals_, v);
    std::string s = b;
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
  }
  std::string X(double x) const { return num(x - left_); }
  std::string Y(double y) const { return num(top_ - y); }
  std::string XY(double x, double y) const { return X(x) + "," + Y(y); }
  std::string XY(const hostpoint& p) const { return XY(p[0], p[1]); }

  std::string name() const {
    std::string n = d_.path.substr(d_.path.find_last_of("/\\") + 1);
    return n.empty() ? "Drawing" : n;
  }

  void head() {
    char b[512];
    const int W = planw_ + static_cast<int>(kPanel);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    std::snprintf(b, sizeof b,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
                  "height=\"%d\" viewBox=\"0 0 %d %d\">\n",
                  W, picth_, W, picth_);
    out_ += b;
    out_ += "<title>" + xml(widen(name())) + "</title>\n";
    std::snprintf(b, sizeof b,
                  "<desc>Plan view of model space from %.17g,%.17g to %.17g,%.17g (drawing "
                  "units); picture coordinates are x - %.17g and %.17g - y.</desc>\n",
                  lo_[0], lo_[1], hi_[0], hi_[1], left_, top_);
    out_ += b;
    out_ +=
        "<style>\n"
        "line,polyline,polygon,path,circle{fill:none;"
        "vector-effect:non-scaling-stroke;stroke-linecap:round;stroke-linejoin:round}\n"
        "text{stroke:none;white-space:pre;font-family:sans-serif}\n"
        "</style>\n";
    std::snprintf(b, sizeof b, "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                  W, picth_, hex(kBackground).c_str());
    out_ += b;
    // The plan, in the framed box's own units.
    std::snprintf(b, sizeof b,
                  "<svg id=\"plan\" x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %s %s\">\n",
                  planw_, planh_, num(w_).c_str(), num(h_).c_str());
    out_ += b;
  }

  // The panel right of the plan: the drawing's name, a legend row per layer
  // drawn (a line in its colour and weight, its name), then a north arrow
  // and a scale bar of a round length near the bottom.
  void panel() {
    char b[640];
    const double x0 = planw_ + 16, right = planw_ + kPanel - 16;
    std::string ink = hex(kInk);
    out_ += "<g id=\"panel\" font-family=\"sans-serif\" fill=\"" + ink + "\">\n";
    std::snprintf(b, sizeof b,
                  "<line x1=\"%d\" y1=\"0\" x2=\"%d\" y2=\"%d\" stroke=\"#c8c8c8\" stroke-width=\"1\"/>\n",
                  planw_, planw_, picth_);
    out_ += b;
    std::snprintf(b, sizeof b, "<text x=\"%g\" y=\"30\" font-size=\"16\" font-weight=\"bold\">", x0);
    out_ += b + xml(widen(name())) + "</text>\n";
    out_ += "<g id=\"legend\">\n";
    std::snprintf(b, sizeof b, "<text x=\"%g\" y=\"60\" font-size=\"13\" font-weight=\"bold\">Layers</text>\n", x0);
    out_ += b;
    const double bottom = picth_ - 170;  // above the north arrow and the scale bar
    size_t rows = 0;
    for (size_t i : order_) {
      double y = 84 + kLegendRow * static_cast<double>(rows);
      if (y > bottom) break;
      const layerlook& k = looks_[i];
      const double weight = k.lines ? std::max(k.weight, kLineWeight) : k.weight;
      std::snprintf(b, sizeof b,
                    "<line data-layer=\"%s\" x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" "
                    "stroke-width=\"%g\"/>\n",
                    xml(widen(d_.layers[i].name)).c_str(), x0, y - 4, x0 + 34, y - 4, hex(k.rgb).c_str(),
                    std::max(weight, 1.5) + 1);
      out_ += b;
      std::snprintf(b, sizeof b, "<text x=\"%g\" y=\"%g\" font-size=\"13\">", x0 + 44, y);
      out_ += b + xml(widen(d_.layers[i].name)) + "</text>\n";
      ++rows;
    }
    if (rows < order_.size()) {
      std::snprintf(b, sizeof b, "<text x=\"%g\" y=\"%g\" font-size=\"12\">and %zu more</text>\n", x0,
                    84 + kLegendRow * static_cast<double>(rows), order_.size() - rows);
      out_ += b;
    }
    out_ += "</g>\n";
    // North: up the plan, which is drawn with y to the north.
    const double nx = right - 20, ny = picth_ - 150;
    std::snprintf(b, sizeof b,
                  "<g id=\"north\"><polygon points=\"%g,%g %g,%g %g,%g %g,%g\" style=\"fill:%s\"/>"
                  "<text x=\"%g\" y=\"%g\" font-size=\"14\" font-weight=\"bold\" "
                  "text-anchor=\"middle\">N</text></g>\n",
                  nx, ny, nx + 10, ny + 36, nx, ny + 28, nx - 10, ny + 36, ink.c_str(), nx, ny - 6);
    out_ += b;
    // Scale bar: the roundest length (1, 2 or 5 times a power of ten) that
    // fits the panel, in four parts.
    const double room = right - x0 - 10;
    double len = std::pow(10.0, std::floor(std::log10(room / scale_)));
    for (double f : {5.0, 2.0})
      if (len * f * scale_ <= room) {
        len *= f;
        break;
      }
    const double px = len * scale_, sy = picth_ - 60;
    out_ += "<g id=\"scale\">\n";
    for (int k = 0; k < 4; ++k) {
      std::snprintf(b, sizeof b,
                    "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"6\" fill=\"%s\" stroke=\"%s\" "
                    "stroke-width=\"1\"/>\n",
                    x0 + px * k / 4, sy, px / 4, k % 2 ? "#ffffff" : ink.c_str(), ink.c_str());
      out_ += b;
    }
    std::snprintf(b, sizeof b,
                  "<text x=\"%g\" y=\"%g\" font-size=\"12\" text-anchor=\"middle\">0</text>\n"
                  "<text x=\"%g\" y=\"%g\" font-size=\"12\" text-anchor=\"middle\">%g</text>\n"
                  "<text x=\"%g\" y=\"%g\" font-size=\"12\">%s</text>\n",
                  x0, sy - 6, x0 + px, sy - 6, len, x0, sy + 24,
                  unit_name(d_.header_int("$INSUNITS")));
    out_ += b;
    out_ += "</g>\n</g>\n";
  }

  // The depth an entity is painted at: points and labels on top, faces and
  // meshes at the bottom, lines at their layer's depth.
  depth depth_of(const entity& e) const {
    const std::string& t = e.type;
    if (t == "INSERT" || t == "ATTRIB" || t == "POINT" || t == "TEXT" || t == "MTEXT" ||
        t == "LEADER")
      return label;
    if (t == "3DFACE" || (t == "POLYLINE" && (integer(e, 70, 0) & (16 | 64)))) return surface;
    const layerlook* k = look(e);
    return k ? k->at : layer_depth(e.layer());
  }

  // Whether the entity is drawn for itself: sub-entities other than
  // attributes are drawn with their head.
  static bool drawn(const entity& e) {
    return !e.deleted && (e.owner == 0 || e.type == "ATTRIB");
  }

  const layerlook* look(const entity& e, size_t* index = nullptr) const {
    std::string name = e.layer();
    for (size_t i = 0; i < d_.layers.size(); ++i)
      if (symbol_name_equal(d_.layers[i].name, name)) {
        if (index) *index = i;
        return &looks_[i];
      }
    return nullptr;  // a layer the table does not hold: shown in white
  }

  const entity* owner(const entity& e) const {
    std::optional<size_t> at = d_.index.find(e.owner);
    return at ? &d_.entities[*at] : nullptr;
  }

  // The entity's colour: true colour (420), its own index (62), BYBLOCK (0)
  // from its insert, else its layer's.
  unsigned colour(const entity& e) const {
    if (const std::optional<group> g = e.find(420))
      if (auto i = std::get_if<int32_t>(&g->value)) return on_background(static_cast<unsigned>(*i) & 0xFFFFFFu);
    int c = integer(e, 62, 256);
    if (c >= 1 && c <= 255) return on_background(aci_rgb(c));
    if (c == 0 && e.owner != 0)
      if (const entity* head = owner(e)) return colour(*head);
    if (c == 0) return on_background(aci_rgb(7));
    const layerlook* k = look(e);
    return k ? k->rgb : on_background(aci_rgb(7));
  }

  // Opens the group of the entity's layer when it changes, or when the
  // weight of its lines at the depth being painted does (text, drawn without
  // a stroke, stays in the group open for its layer); answers the stroke
  // attribute an element needs when its colour is not the layer's.
  std::string begin(const entity& e, unsigned rgb, bool stroked = true) {
    std::string name = e.layer();
    const layerlook* k = look(e);
    double weight = k ? k->weight : 1.0;
    if (pass_ == linework) weight = std::max(weight, kLineWeight);
    bool same = open_ && symbol_name_equal(name, layer_);
    if (!same || (stroked && weight != layerweight_)) {
      if (open_) out_ += "</g>\n";
      layerrgb_ = k ? k->rgb : on_background(aci_rgb(7));
      layerweight_ = weight;
      char w[32];
      std::snprintf(w, sizeof w, "%g", weight);
      out_ += "<g data-layer=\"" + xml(widen(name)) + "\" stroke=\"" + hex(layerrgb_) +
              "\" stroke-width=\"" + w + "\">\n";
      open_ = true;
      layer_ = name;
    }
    return rgb == layerrgb_ ? std::string() : " stroke=\"" + hex(rgb) + "\"";
  }

  // A drawn width wider than a pixel is kept in drawing units.
  std::string width(double w) const {
    if (!(w * scale_ > 1)) return {};
    return " style=\"stroke-width:" + num(w) + ";vector-effect:none\"";
  }

  void entity_(const entity& e) {
    const layerlook* k = look(e);
    if (k && !k->shown) return;
    const std::string& t = e.type;
    if (t == "LINE") return line(e);
    if (t == "LWPOLYLINE") return lwpolyline(e);
    if (t == "POLYLINE") return polyline(e);
    if (t == "3DFACE") return face(e);
    if (t == "CIRCLE" || t == "ARC") return circle_or_arc(e);
    if (t == "POINT") return pointmark(e);
    if (t == "INSERT") return insert(e);
    if (t == "TEXT" || t == "ATTRIB") return singletext(e);
    if (t == "MTEXT") return mtext(e);
    if (t == "LEADER") return leader(e);
  }

  void line(const entity& e) {
    auto a = point(e, 10), b = point(e, 11);
    if (!a || !b) return;
    std::string s = begin(e, colour(e));
    out_ += "<line x1=\"" + X((*a)[0]) + "\" y1=\"" + Y((*a)[1]) + "\" x2=\"" + X((*b)[0]) +
            "\" y2=\"" + Y((*b)[1]) + "\"" + s + "/>\n";
  }

  // SVG path data of a run of vertices with bulges (bulge of a vertex: the
  // tangent of a quarter of the arc's included angle to the next vertex,
  // positive counter-clockwise).
  std::string run(const std::vector<std::pair<hostpoint, double>>& v, bool closed) const {
    std::string p = "M" + XY(v[0].first);
    size_t n = v.size(), segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
      const hostpoint& a = v[i].first;
      const hostpoint& b = v[(i + 1) % n].first;
      double bulge = v[i].second;
      double chord = std::hypot(b[0] - a[0], b[1] - a[1]);
      if (bulge == 0 || !(chord > 0) || !std::isfinite(bulge)) {
        if (!(closed && i + 1 == segs)) p += " L" + XY(b);  // Z draws the last one
        continue;
      }
      double r = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
      // Counter-clockwise on the screen is SVG's negative sweep.
      p += " A" + num(r) + "," + num(r) + " 0 " + (std::fabs(bulge) > 1 ? "1" : "0") + "," +
           (bulge > 0 ? "0" : "1") + " " + XY(b);
    }
    if (closed) p += " Z";
    return p;
  }

  void path(const entity& e, const std::string& d, const std::string& extra = {}) {
    std::string s = begin(e, colour(e));
    out_ += "<path d=\"" + d + "\"" + s + extra + "/>\n";
  }

  void lwpolyline(const entity& e) {
    std::vector<std::pair<hostpoint, double>> v;
    for (const group& g : e.groups) {
      if (g.code == 10) {
        if (auto p = std::get_if<hostpoint>(&g.value)) v.push_back({*p, 0.0});
      } else if (g.code == 42 && !v.empty()) {
        if (auto b = std::get_if<double>(&g.value)) v.back().second = *b;
      }
    }
    if (v.empty()) return;
    path(e, run(v, integer(e, 70, 0) & 1), width(real(e, 43, 0)));
  }

  void polyline(const entity& e) {
    std::vector<const entity*> verts;
    if (auto it = subs_.find(e.handle); it != subs_.end())
      for (size_t i : it->second)
        if (d_.entities[i].type == "VERTEX") verts.push_back(&d_.entities[i]);
    if (verts.empty()) return;
    const int flags = integer(e, 70, 0);
    auto at = [](const entity* v) { return point(*v, 10).value_or(hostpoint{0, 0, 0}); };
    if (flags & 16) {  // polygon mesh: M rows of N vertices
      int m = integer(e, 71, 0), n = integer(e, 72, 0);
      if (m < 1 || n < 1 || static_cast<size_t>(m) * static_cast<size_t>(n) > verts.size()) return;
      std::string d;
      for (int i = 0; i < m; ++i) {
        std::vector<std::pair<hostpoint, double>> row;
        for (int j = 0; j < n; ++j) row.push_back({at(verts[static_cast<size_t>(i * n + j)]), 0.0});
        d += (d.empty() ? "" : " ") + run(row, flags & 32);
      }
      for (int j = 0; j < n; ++j) {
        std::vector<std::pair<hostpoint, double>> col;
        for (int i = 0; i < m; ++i) col.push_back({at(verts[static_cast<size_t>(i * n + j)]), 0.0});
        d += " " + run(col, flags & 1);
      }
      return path(e, d);
    }
    if (flags & 64) {  // polyface mesh: position vertices, then faces by index
      std::vector<hostpoint> pos;
      std::string d;
      for (const entity* v : verts) {
        int vf = integer(*v, 70, 0);
        if ((vf & 128) && (vf & 64)) {
          pos.push_back(at(v));
          continue;
        }
        if (!(vf & 128)) continue;
        int idx[4] = {integer(*v, 71, 0), integer(*v, 72, 0), integer(*v, 73, 0), integer(*v, 74, 0)};
        int corners = idx[3] != 0 ? 4 : 3;
        for (int c = 0; c < corners; ++c) {
          int a = idx[c], b = idx[(c + 1) % corners];
          if (a <= 0) continue;  // negative: the edge from this corner is invisible
          size_t ia = static_cast<size_t>(a) - 1, ib = static_cast<size_t>(std::abs(b)) - 1;
          if (b == 0 || ia >= pos.size() || ib >= pos.size()) continue;
          d += (d.empty() ? "M" : " M") + XY(pos[ia]) + " L" + XY(pos[ib]);
        }
      }
      if (!d.empty()) path(e, d);
      return;
    }
    // A 2-D or 3-D polyline in plan; spline frame points (16) are not on it.
    std::vector<std::pair<hostpoint, double>> v;
    for (const entity* x : verts) {
      if (integer(*x, 70, 0) & 16) continue;
      v.push_back({at(x), (flags & 8) ? 0.0 : real(*x, 42, 0)});
    }
    if (v.empty()) return;
    double w = std::max(real(e, 40, 0), real(e, 41, 0));
    path(e, run(v, flags & 1), width(w));
  }

  void face(const entity& e) {
    auto p0 = point(e, 10), p1 = point(e, 11), p2 = point(e, 12);
    if (!p0 || !p1 || !p2) return;
    hostpoint c[4] = {*p0, *p1, *p2, point(e, 13).value_or(*p2)};
    const int hidden = integer(e, 70, 0);
    std::string d;
    bool all = true;
    for (int k = 0; k < 4; ++k) {
      const hostpoint& a = c[k];
      const hostpoint& b = c[(k + 1) % 4];
      if (a[0] == b[0] && a[1] == b[1]) continue;
      if (hidden & (1 << k)) {
        all = false;
        continue;
      }
      d += (d.empty() ? "M" : " M") + XY(a) + " L" + XY(b);
    }
    if (d.empty()) return;
    std::string s = begin(e, colour(e));
    if (all) {
      // Every edge shows: one closed outline through the distinct corners.
      std::vector<const hostpoint*> pts{&c[0]};
      for (int k = 1; k < 4; ++k) {
        const hostpoint& q = *pts.back();
        if (c[k][0] != q[0] || c[k][1] != q[1]) pts.push_back(&c[k]);
      }
      if (pts.size() > 1 && (*pts.back())[0] == c[0][0] && (*pts.back())[1] == c[0][1]) pts.pop_back();
      std::string list;
      for (const hostpoint* q : pts) list += (list.empty() ? "" : " ") + XY(*q);
      out_ += "<polygon points=\"" + list + "\"" + s + "/>\n";
      return;
    }
    out_ += "<path d=\"" + d + "\"" + s + "/>\n";
  }

  void circle_or_arc(const entity& e) {
    auto c = point(e, 10);
    double r = std::fabs(real(e, 40, 0));
    if (!c || !(r > 0)) return;
    if (e.type == "CIRCLE") {
      std::string s = begin(e, colour(e));
      out_ += "<circle cx=\"" + X((*c)[0]) + "\" cy=\"" + Y((*c)[1]) + "\" r=\"" + num(r) + "\"" +
              s + "/>\n";
      return;
    }
    // Arcs run counter-clockwise from angle 50 to angle 51 (degrees).
    double a0 = real(e, 50, 0), a1 = real(e, 51, 360);
    double sweep = std::fmod(a1 - a0, 360.0);
    if (sweep <= 0) sweep += 360;
    const double k = std::numbers::pi / 180;
    hostpoint s{(*c)[0] + r * std::cos(a0 * k), (*c)[1] + r * std::sin(a0 * k), 0};
    hostpoint t{(*c)[0] + r * std::cos(a1 * k), (*c)[1] + r * std::sin(a1 * k), 0};
    path(e, "M" + XY(s) + " A" + num(r) + "," + num(r) + " 0 " + (sweep > 180 ? "1" : "0") +
                ",0 " + XY(t));
  }

  void pointmark(const entity& e) {
    auto p = point(e, 10);
    if (!p) return;
    std::string s = begin(e, colour(e));
    out_ += "<circle cx=\"" + X((*p)[0]) + "\" cy=\"" + Y((*p)[1]) + "\" r=\"" + num(1 / scale_) +
            "\"" + s + "/>\n";
  }

  // An insert is shown by a small cross at its insertion point; its
  // attributes follow as text of their own.
  void insert(const entity& e) {
    auto p = point(e, 10);
    if (!p) return;
    double m = kMarker / scale_;
    double x = (*p)[0], y = (*p)[1];
    path(e, "M" + XY(x - m, y - m) + " L" + XY(x + m, y + m) + " M" + XY(x - m, y + m) + " L" +
                XY(x + m, y - m));
  }

  // One line of text with its baseline start at (x, y), turned by `deg`
  // counter-clockwise; `anchor` is start, middle or end. Text smaller than
  // a few pixels at the picture's scale is drawn at that least size, so that
  // labels stay legible; an attribute then moves away from its insert's
  // point by the same factor, so the attributes of a block keep their
  // places to each other instead of running into one another.
  void textline(const entity& e, double x, double y, double height, double deg,
                const char* anchor, const std::wstring& s) {
    if (s.empty() || !(height > 0)) return;
    std::string c = hex(colour(e));
    begin(e, 0, false);
    const double size = std::max(height * kCapToEm, kTextLeast / scale_);
    if (const entity* head = e.owner ? owner(e) : nullptr; head && size > height * kCapToEm)
      if (auto at = point(*head, 10)) {
        const double f = size / (height * kCapToEm);
        x = (*at)[0] + (x - (*at)[0]) * f;
        y = (*at)[1] + (y - (*at)[1]) * f;
      }
    out_ += "<text x=\"" + X(x) + "\" y=\"" + Y(y) + "\" font-size=\"" + num(size) +
            "\" fill=\"" + c + "\"";
    if (std::string(anchor) != "start") out_ += std::string(" text-anchor=\"") + anchor + "\"";
    if (deg != 0) out_ += " transform=\"rotate(" + num(-deg) + " " + X(x) + " " + Y(y) + ")\"";
    out_ += ">" + xml(s) + "</text>\n";
  }

  // TEXT and ATTRIB: alignment 72 (0 left, 1 centre, 2 right, 3 aligned,
  // 4 middle, 5 fit) and the vertical one (73 for TEXT, 74 for ATTRIB:
  // 0 baseline, 1 bottom, 2 middle, 3 top) place the text at group 11
  // instead of group 10.
  void singletext(const entity& e) {
    if (e.type == "ATTRIB" && (integer(e, 70, 0) & 1)) return;  // invisible attribute
    auto p = point(e, 10);
    if (!p) return;
    double h = real(e, 40, 0), deg = real(e, 50, 0);
    int ha = integer(e, 72, 0), va = integer(e, e.type == "ATTRIB" ? 74 : 73, 0);
    hostpoint at = *p;
    const char* anchor = "start";
    if (ha != 0 || va != 0) {
      auto q = point(e, 11);
      if (q) at = *q;
      if (q && (ha == 3 || ha == 5)) {
        at = {((*p)[0] + (*q)[0]) / 2, ((*p)[1] + (*q)[1]) / 2, 0};
        deg = std::atan2((*q)[1] - (*p)[1], (*q)[0] - (*p)[0]) * 180 / std::numbers::pi;
      }
      if (ha == 1 || ha == 3 || ha == 4 || ha == 5) anchor = "middle";
      if (ha == 2) anchor = "end";
      if (ha == 4) va = 2;
    }
    // The baseline lies below the alignment point by half or all of the height.
    double down = va == 2 ? h / 2 : va == 3 ? h : 0;
    double r = deg * std::numbers::pi / 180;
    double x = at[0] + down * std::sin(r), y = at[1] - down * std::cos(r);
    textline(e, x, y, h, deg, anchor, text(e, 1));
  }

  // MTEXT: attachment 71 (1 top left ... 9 bottom right), direction 11 or
  // rotation 50 (radians), lines 5/3 of the height apart times factor 44.
  void mtext(const entity& e) {
    auto p = point(e, 10);
    if (!p) return;
    std::wstring all;
    for (const group& g : e.groups)
      if (g.code == 3)
        if (auto s = std::get_if<std::wstring>(&g.value)) all += *s;
    all += text(e, 1);
    std::vector<std::wstring> lines = mtext_lines(all);
    double h = real(e, 40, 0);
    int attach = std::clamp(integer(e, 71, 1), 1, 9);
    double r = real(e, 50, 0);
    if (auto dir = point(e, 11); dir && ((*dir)[0] != 0 || (*dir)[1] != 0))
      r = std::atan2((*dir)[1], (*dir)[0]);
    double step = h * 5 / 3 * (real(e, 44, 1) > 0 ? real(e, 44, 1) : 1);
    double block = h + step * static_cast<double>(lines.size() - 1);
    int row = (attach - 1) / 3, col = (attach - 1) % 3;
    // Distance below the attachment point of the first baseline.
    double first = row == 0 ? h : row == 1 ? h - block / 2 : h - block;
    const char* anchor = col == 0 ? "start" : col == 1 ? "middle" : "end";
    double deg = r * 180 / std::numbers::pi;
    for (size_t i = 0; i < lines.size(); ++i) {
      double down = first + step * static_cast<double>(i);
      textline(e, (*p)[0] + down * std::sin(r), (*p)[1] - down * std::cos(r), h, deg, anchor,
               lines[i]);
    }
  }

  // LEADER: its vertices (10, one group each); with the arrowhead flag 71
  // a filled arrow at the first vertex, as long as the leader's text height
  // (40) but never shorter than a few pixels.
  void leader(const entity& e) {
    std::vector<hostpoint> v;
    for (const group& g : e.groups)
      if (g.code == 10)
        if (auto p = std::get_if<hostpoint>(&g.value)) v.push_back(*p);
    if (v.size() < 2) return;
    std::vector<std::pair<hostpoint, double>> run_;
    for (auto& p : v) run_.push_back({p, 0.0});
    unsigned rgb = colour(e);
    path(e, run(run_, false));
    if (integer(e, 71, 1) == 0) return;
    double dx = v[1][0] - v[0][0], dy = v[1][1] - v[0][1], len = std::hypot(dx, dy);
    if (!(len > 0)) return;
    double size = std::max(real(e, 40, 0.18), kArrowLeast / scale_);
    double ux = dx / len, uy = dy / len, half = size / 6;
    hostpoint base{v[0][0] + ux * size, v[0][1] + uy * size, 0};
    std::string pts = XY(v[0]) + " " + XY(base[0] - uy * half, base[1] + ux * half) + " " +
                      XY(base[0] + uy * half, base[1] - ux * half);
    out_ += "<polygon points=\"" + pts + "\" style=\"fill:" + hex(rgb) + "\"" +
            (rgb == layerrgb_ ? std::string() : " stroke=\"" + hex(rgb) + "\"") + "/>\n";
  }
};

}  // namespace

unsigned on_background(unsigned rgb) {
  rgb &= 0xFFFFFFu;
  if (rgb == 0xFFFFFFu) return 0;  // white draws black on a light screen
  const double bg = luminance(kBackground);
  // Darkened in steps, hue kept, until it stands out from the background.
  for (double f = 1; f > 0; f -= 0.02) {
    auto ch = [&](int shift) { return static_cast<unsigned>(std::lround((rgb >> shift & 0xFF) * f)); };
    unsigned c = ch(16) << 16 | ch(8) << 8 | ch(0);
    if ((bg + 0.05) / (luminance(c) + 0.05) >= kContrast) return c;
  }
  return 0;
}

double contrast_on_background(unsigned rgb) {
  return (luminance(kBackground) + 0.05) / (luminance(rgb & 0xFFFFFFu) + 0.05);
}

cielab to_cielab(unsigned rgb) {
  const double r = linear_channel(rgb >> 16 & 0xFF), g = linear_channel(rgb >> 8 & 0xFF),
               b = linear_channel(rgb & 0xFF);
  // CIE XYZ over the D65 white's.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  auto f = [](double t) {
    constexpr double d = 6.0 / 29;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double ciede2000(const cielab& x, const cielab& y) {
  const double k = std::numbers::pi / 180;
  auto pow7 = [](double v) { return std::pow(v, 7); };
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cmean = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(pow7(cmean) / (pow7(cmean) + pow7(25))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = std::atan2(b, a) / k;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
  const bool grey = cp1 * cp2 == 0;
  double dh = grey ? 0 : h2 - h1;
  if (dh > 180) dh -= 360;
  if (dh < -180) dh += 360;
  const double dL = y.L - x.L, dC = cp2 - cp1;
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * k);
  const double lmean = (x.L + y.L) / 2, cpmean = (cp1 + cp2) / 2;
  double hmean = h1 + h2;
  if (!grey) hmean = std::fabs(h1 - h2) <= 180 ? hmean / 2 : hmean < 360 ? (hmean + 360) / 2 : (hmean - 360) / 2;
  const double t = 1 - 0.17 * std::cos((hmean - 30) * k) + 0.24 * std::cos(2 * hmean * k) +
                   0.32 * std::cos((3 * hmean + 6) * k) - 0.20 * std::cos((4 * hmean - 63) * k);
  const double turn = 30 * std::exp(-std::pow((hmean - 275) / 25, 2));
  const double rc = 2 * std::sqrt(pow7(cpmean) / (pow7(cpmean) + pow7(25)));
  const double sl = 1 + 0.015 * (lmean - 50) * (lmean - 50) / std::sqrt(20 + (lmean - 50) * (lmean - 50));
  const double sc = 1 + 0.045 * cpmean, sh = 1 + 0.015 * cpmean * t;
  const double rt = -std::sin(2 * turn * k) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double colour_difference(unsigned rgb1, unsigned rgb2) {
  return ciede2000(to_cielab(rgb1 & 0xFFFFFFu), to_cielab(rgb2 & 0xFFFFFFu));
}

unsigned aci_rgb(int aci) {
  // 1..9: the named colours; 7 is white on a dark screen.
  static const unsigned named[10] = {0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                     0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  static const unsigned greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
  if (aci >= 1 && aci <= 9) return named[aci];
  if (aci >= 250 && aci <= 255) return greys[aci - 250];
  if (aci < 10 || aci > 249) return named[7];
  // 10..249: 24 hues 15 degrees apart (10 red, 50 yellow, 90 green, 130 cyan,
  // 170 blue, 210 magenta); the last digit picks the value (0-1 full, 2-3
  // 80 %, 4-5 60 %, 6-7 50 %, 8-9 30 %) and odd digits half the saturation.
  static const double values[5] = {255, 204, 153, 127, 76};
  const int hue = (aci - 10) / 10, digit = aci % 10;
  const double v = values[digit / 2], s = (digit % 2) ? 0.5 : 1.0;
  const double hdeg = hue * 15.0;
  const int sector = static_cast<int>(hdeg / 60);
  const double f = hdeg / 60 - sector;
  const double lo = v * (1 - s), fall = v * (1 - s * f), rise = v * (1 - s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = v; g = rise; b = lo; break;
    case 1: r = fall; g = v; b = lo; break;
    case 2: r = lo; g = v; b = rise; break;
    case 3: r = lo; g = fall; b = v; break;
    case 4: r = rise; g = lo; b = v; break;
    default: r = v; g = lo; b = fall; break;
  }
  auto byte = [](double c) { return static_cast<unsigned>(c); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

std::string svg_view(const drawing& d) { return painter(d).draw(); }

bool write_svg_view(const drawing& d, const std::string& path, std::string& error) {
  std::string svg = svg_view(d);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  if (f) f.close();
  if (!f) {
    error = "Cannot write the view to \"" + path + "\".";
    return false;
  }
  return true;
}

int view_command(const std::string& path) {
  if (path.empty()) {
    reject_line("No file name given: the view is not written.");
    return RTERROR;
  }
  std::string error;
  if (!write_svg_view(current_drawing(), path, error)) {
    reject_line(error);
    return RTERROR;
  }
  return RTNORM;
}

}  // namespace cadhost
