// Triangle files and TIN edge files into the profile stores, through the
// terrain model's strict readers: one record a line.
#include <algorithm>

#include "profile.h"
#include "triangle_file.h"

namespace profile {

namespace {

template <class Reader, class Record, class F>
readresult eachrecord(const std::string& path, F use) {
  Reader in;
  readresult r;
  if (!in.open(path)) {
    r.status = readstatus::cannotopen;
    return r;
  }
  Record record;
  while (in.next(record)) use(record);
  if (in.failed()) {
    r.status = readstatus::badrecord;
    r.fault = in.fault();
  }
  return r;
}

}  // namespace

readresult readtriangles(const std::string& path, tinstore& tin) {
  tin.triangles.clear();
  tin.largestx = 0;
  readresult r = eachrecord<terrain::TriangleReader, terrain::triangle>(
      path, [&](const terrain::triangle& t) {
        const terrain::point3* v = t.v;
        tin.triangles.push_back(
            {v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z});
        tin.largestx = std::max({tin.largestx, v[0].x, v[1].x, v[2].x});
      });
  if (!r.ok()) {
    tin.triangles.clear();
    tin.largestx = 0;
  }
  return r;
}

void buildedges(const profilehost& host, const tinstore& tin, edgestore& edges) {
  host.print("\nReading TIN ....");
  edges.reserve(3 * tin.triangles.size());
  bool first = true;
  // The edges of each triangle P1P2, P2P3, P3P1, start vertex first: each is
  // looked up among those stored before this triangle, then the new ones are
  // appended. The first triangle's three are stored without a lookup.
  for (const triangle& t : tin.triangles) {
    const edge e[3] = {{t.x1, t.y1, t.z1, t.x2, t.y2, t.z2},
                       {t.x2, t.y2, t.z2, t.x3, t.y3, t.z3},
                       {t.x3, t.y3, t.z3, t.x1, t.y1, t.z1}};
    bool known[3] = {false, false, false};
    if (!first)
      for (int i = 0; i < 3; ++i) known[i] = edges.contains(e[i]);
    for (int i = 0; i < 3; ++i)
      if (!known[i]) edges.append(e[i]);
    first = false;
  }
  host.print(".... Done!");
}

readresult readedgefile(const std::string& path, edgestore& edges) {
  return eachrecord<terrain::EdgeReader, terrain::edge>(path, [&](const terrain::edge& e) {
    edges.addunique({e.a.x, e.a.y, e.a.z, e.b.x, e.b.y, e.b.z});
  });
}

}  // namespace profile
