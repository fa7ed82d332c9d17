// Plan geometry and number conversions of the host.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "api_internal.h"
#include "aced.h"

namespace cadhost {

bool parse_number(const std::string& t, double& value) {
  size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t ed = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++ed;
    if (ed == 0) return false;
  }
  if (i != n) return false;
  double d = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(d)) return false;
  value = d;
  return true;
}

int parse_distance(const std::string& text, int, double* value) {
  double d;
  if (!parse_number(text, d)) return RTERROR;
  if (value) *value = d;
  return RTNORM;
}

int format_rtos(double v, int mode, int prec, std::string& out) {
  if (!std::isfinite(v)) return RTERROR;
  if (prec < 0) prec = luprec();
  if (prec > 16) prec = 16;
  char buf[400];
  if (mode == 1) std::snprintf(buf, sizeof buf, "%.*E", prec, v);
  else std::snprintf(buf, sizeof buf, "%.*f", prec, v);
  out = buf;
  // A value that rounds to zero is shown without a sign.
  if (out[0] == '-' && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
  return RTNORM;
}

}  // namespace cadhost

void sds_polar(const double* from, double angle, double dist, sds_point r) {
  r[0] = from[0] + dist * std::cos(angle);
  r[1] = from[1] + dist * std::sin(angle);
  r[2] = from[2];
}

double sds_angle(const double* a, const double* b) {
  double ang = std::atan2(b[1] - a[1], b[0] - a[0]);
  if (ang < 0) ang += 2 * M_PI;
  if (ang >= 2 * M_PI) ang = 0;
  return ang;
}

double sds_distance(const double* a, const double* b) {
  double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The intersection of lines a1-a2 and b1-b2, worked relative to a1 so that
// survey coordinates keep their precision. Lines at one elevation meet in
// plan; other lines meet in space when they are coplanar (their closest
// approach within a relative tolerance), as the 3-D form of the service does.
// teston 1 asks for a point on both segments, end points included.
int sds_inters(const double* a1, const double* a2, const double* b1, const double* b2,
               int teston, sds_point r) {
  const double eps = 1e-12;  // bounds of a segment, in its own parameter
  double ax = a2[0] - a1[0], ay = a2[1] - a1[1], az = a2[2] - a1[2];
  double bx = b2[0] - b1[0], by = b2[1] - b1[1], bz = b2[2] - b1[2];
  double cx = b1[0] - a1[0], cy = b1[1] - a1[1], cz = b1[2] - a1[2];
  double t, u;
  if (a1[2] == a2[2] && a1[2] == b1[2] && a1[2] == b2[2]) {
    double den = ax * by - ay * bx;
    if (den == 0) return RTNONE;  // parallel or degenerate: no crossing
    t = (cx * by - cy * bx) / den;
    u = (cx * ay - cy * ax) / den;
  } else {
    double aa = ax * ax + ay * ay + az * az, ab = ax * bx + ay * by + az * bz;
    double bb = bx * bx + by * by + bz * bz;
    double ac = ax * cx + ay * cy + az * cz, bc = bx * cx + by * cy + bz * cz;
    double den = aa * bb - ab * ab;
    if (aa == 0 || bb == 0 || den <= 1e-24 * aa * bb) return RTNONE;  // parallel
    t = (ac * bb - ab * bc) / den;
    u = (ab * ac - aa * bc) / den;
    double gx = t * ax - (cx + u * bx), gy = t * ay - (cy + u * by), gz = t * az - (cz + u * bz);
    double scale = std::sqrt(std::max({aa, bb, cx * cx + cy * cy + cz * cz}));
    // The points themselves hold their coordinates only to a unit in the last
    // place: at northings of tens of millions that is more than the relative
    // tolerance of the lines' own size, so the gap allowed grows with the
    // coordinates' magnitude too.
    double magnitude = 0;
    for (const double* p : {a1, a2, b1, b2})
      magnitude = std::max({magnitude, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
    double allowed = 1e-9 * std::max(1.0, scale) + 64 * DBL_EPSILON * magnitude;
    if (std::sqrt(gx * gx + gy * gy + gz * gz) > allowed) return RTNONE;  // skew lines do not meet
  }
  if (teston && (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)) return RTNONE;
  r[0] = a1[0] + t * ax;
  r[1] = a1[1] + t * ay;
  r[2] = a1[2] + t * az;
  return RTNORM;
}

// The AutoCAD family's names of the plan geometry.
using namespace cadhost;

int acutPolar(const double* from, double angle, double dist, ads_point r) {
  sds_polar(from, angle, dist, r);
  return RTNORM;
}
double acutAngle(const double* a, const double* b) { return sds_angle(a, b); }
double acutDistance(const double* a, const double* b) { return sds_distance(a, b); }
int acdbInters(const double* a1, const double* a2, const double* b1, const double* b2, int on,
               ads_point r) {
  return sds_inters(a1, a2, b1, b2, on, r);
}
