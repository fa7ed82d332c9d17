/*
 * Implements the fake host: real line and segment intersection, distance, angle and polar point,
 * plus a drawing stored as a vector of entities whose names are their 1-based positions. Prompt
 * and dialog calls take answers from the front of the public queues and append what was asked to
 * the transcript. entget hands out newly allocated resbuf lists that the caller returns through
 * relrb; the two counters let tests check that every get is released. The addpolyline helpers add
 * plan shifts to coordinates before storing, and the temp helpers make files for the readers.
 */
#include "fakehost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fake {

// Finds the closest points of the two lines through a1-a2 and b1-b2 by minimising the squared gap
// over the parameters t and u, solved by Cramer's rule. For example, (0,0,0)-(2,0,0) against
// (1,-1,0)-(1,1,0) gives a=4, b=0, c=4, d=-2, e=2, den=16, t=u=0.5 and the point (1,0,0).
int intersect(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
              int teston, double out[3]) {
  // Closest approach of the two lines, from differences only.
  double d1[3], d2[3], r[3];
  for (int i = 0; i < 3; ++i) {
    d1[i] = a2[i] - a1[i];
    d2[i] = b2[i] - b1[i];
    r[i] = a1[i] - b1[i];
  }
  auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  double a = dot(d1, d1), b = dot(d1, d2), c = dot(d2, d2), d = dot(d1, r), e = dot(d2, r);
  double den = a * c - b * b;
  // The parallel test is relative to a*c, so it behaves the same at any segment length.
  if (a == 0 || c == 0 || den <= 1e-14 * a * c) return RTNONE;  // parallel or degenerate
  double t = (b * e - c * d) / den;
  double u = (a * e - b * d) / den;
  double p[3], q[3], gap = 0;
  for (int i = 0; i < 3; ++i) {
    p[i] = a1[i] + t * d1[i];
    q[i] = b1[i] + u * d2[i];
    gap += (p[i] - q[i]) * (p[i] - q[i]);
  }
  // The skew tolerance grows with both segment lengths; the +1 keeps it from vanishing for tiny
  // segments.
  double scale = std::sqrt(a) + std::sqrt(c) + 1;
  if (std::sqrt(gap) > 1e-9 * scale) return RTNONE;  // skew lines
  const double eps = 1e-12;
  // With teston, both parameters must fall within the segments, with eps of slack so a crossing
  // exactly at an end point is kept.
  if (teston && (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)) return RTNONE;
  // The answer is the point on the first line.
  for (int i = 0; i < 3; ++i) out[i] = p[i];
  return RTNORM;
}

int host::inters(const double* a1, const double* a2, const double* b1, const double* b2,
                 int teston, double* out) {
  // Results are identical whether or not recording is on; only the inputs are logged, never the
  // output point.
  if (!record_inters) return intersect(a1, a2, b1, b2, teston, out);
  inters_call call;
  for (int i = 0; i < 3; ++i) {
    call.a1[i] = a1[i];
    call.a2[i] = a2[i];
    call.b1[i] = b1[i];
    call.b2[i] = b2[i];
  }
  call.teston = teston;
  inters_calls.push_back(call);
  return intersect(a1, a2, b1, b2, teston, out);
}

double host::distance(const double* a, const double* b) {
  double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double host::angle(const double* from, const double* to) {
  double a = std::atan2(to[1] - from[1], to[0] - from[0]);
  if (a < 0) a += 2 * M_PI;
  // Adding 2*pi to a tiny negative angle can round to exactly 2*pi, which is folded back to 0 to
  // keep the range [0, 2*pi).
  if (a >= 2 * M_PI) a = 0;
  return a;
}

void host::polar(const double* from, double angle, double dist, double* out) {
  out[0] = from[0] + dist * std::cos(angle);
  out[1] = from[1] + dist * std::sin(angle);
  // The point keeps the elevation of from.
  out[2] = from[2];
}

resbuf* host::entget(const int64_t ent[2]) {
  // Names outside 1..size give nullptr without counting a get.
  if (ent[0] < 1 || ent[0] > int64_t(entities_.size())) return nullptr;
  ++gets;
  resbuf* head = nullptr;
  // tail always points at the link to fill, so groups keep their stored order.
  resbuf** tail = &head;
  for (const group& g : entities_[size_t(ent[0] - 1)]) {
    auto* rb = new resbuf;
    rb->restype = g.code;
    rb->resval = g.value;
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

int host::entnext(const int64_t ent[2], int64_t next[2]) {
  // The last entity has no successor and answers RTERROR.
  if (ent[0] < 1 || ent[0] >= int64_t(entities_.size())) return int(RTERROR);
  next[0] = ent[0] + 1;
  next[1] = 1;
  return int(RTNORM);
}

void host::relrb(resbuf* list) {
  ++releases;
  while (list) {
    resbuf* next = list->rbnext;
    delete list;
    list = next;
  }
}

void host::print(const std::string& text) { transcript += text; }

int host::getfiled(const std::string& title, const std::string& def, const std::string& ext,
                   int flags, std::string& path) {
  // The call is recorded before the queue is checked, so a call on an empty queue still shows in
  // the transcript.
  transcript += "[getfiled " + title + "|" + def + "|" + ext + "|" + std::to_string(flags) + "]";
  if (files.empty()) return int(RTCAN);
  answer a = files.front();
  files.pop_front();
  // path is left untouched unless the answer is RTNORM.
  if (a.status == RTNORM) path = a.text;
  return a.status;
}

int host::entsel(const std::string& prompt, int64_t ent[2], double picked[3]) {
  transcript += "[entsel " + prompt + "]";
  if (entsels.empty()) return int(RTCAN);
  answer a = entsels.front();
  entsels.pop_front();
  // The entity is set whatever the queued status is.
  ent[0] = a.entity;
  ent[1] = 1;
  picked[0] = picked[1] = picked[2] = 0;
  return a.status;
}

int host::getreal(const std::string& prompt, double& value) {
  transcript += "[getreal " + prompt + "]";
  // An empty queue answers RTNONE here, unlike the RTCAN of the dialogs.
  if (reals.empty()) return int(RTNONE);
  answer a = reals.front();
  reals.pop_front();
  if (a.status == RTNORM) value = a.value;
  return a.status;
}

int host::getvar(const std::string& name, std::string& value) {
  auto it = vars.find(name);
  if (it == vars.end()) return int(RTERROR);
  value = it->second;
  return int(RTNORM);
}

int64_t host::add(entity e) {
  entities_.push_back(std::move(e));
  // The new size is the new entity's 1-based name.
  return int64_t(entities_.size());
}

namespace {

// Groups are filled in place: moving a temporary variant into the vector
// draws a false uninitialised-value warning from GCC 12 at -O2.
template <class T>
void put(entity& e, int code, const T& value) {
  e.emplace_back();
  e.back().code = code;
  e.back().value = value;
}

}  // namespace

int64_t host::addlwpolyline(const std::vector<poly_vertex>& v, bool closed, double z,
                            bool with42) {
  entity e;
  put(e, 0, std::wstring(L"LWPOLYLINE"));
  put(e, 8, std::wstring(L"0"));
  put(e, 90, int32_t(v.size()));
  put(e, 70, int32_t(closed ? 1 : 0));
  put(e, 38, z);
  for (const poly_vertex& p : v) {
    // Only x and y take the shift; z is the elevation itself.
    put(e, 10, hostpoint{p.x + shift_x, p.y + shift_y, z});
    put(e, 40, 0.0);
    put(e, 41, 0.0);
    if (with42) put(e, 42, p.bulge);
  }
  return add(e);
}

int64_t host::addpolyline(const std::vector<poly_vertex>& v, bool closed, double z) {
  entity head;
  put(head, 0, std::wstring(L"POLYLINE"));
  put(head, 8, std::wstring(L"0"));
  put(head, 66, int32_t(1));
  put(head, 10, hostpoint{0, 0, z});
  put(head, 70, int32_t(closed ? 1 : 0));
  // The head is added first and the vertices and SEQEND follow at consecutive names, so entnext
  // from the head walks them in order.
  int64_t name = add(head);
  for (const poly_vertex& p : v) {
    entity vertex;
    put(vertex, 0, std::wstring(L"VERTEX"));
    put(vertex, 8, std::wstring(L"0"));
    put(vertex, 10, hostpoint{p.x + shift_x, p.y + shift_y, z});
    put(vertex, 42, p.bulge);
    put(vertex, 70, int32_t(0));
    add(vertex);
  }
  entity seqend;
  put(seqend, 0, std::wstring(L"SEQEND"));
  put(seqend, 8, std::wstring(L"0"));
  add(seqend);
  return name;
}

std::string temp_folder() {
  char pattern[] = "/tmp/profiletest-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) throw std::runtime_error("no temporary folder");
  // The trailing slash lets callers append a file name directly.
  return std::string(dir) + "/";
}

std::string temp_file(const std::string& name, const std::string& text) {
  std::string path = temp_folder() + name;
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace fake
