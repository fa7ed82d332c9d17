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
  readresult r =
      eachrecord<terrain::TriangleReader, terrain::triangle>(path, [&](const terrain::triangle& t) {
        tin.triangles.push_back(t);
        tin.largestx = std::max({tin.largestx, t.v[0].x, t.v[1].x, t.v[2].x});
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
  for (const terrain::triangle& t : tin.triangles) {
    const terrain::edge e[3] = {{t.v[0], t.v[1]}, {t.v[1], t.v[2]}, {t.v[2], t.v[0]}};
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
  return eachrecord<terrain::EdgeReader, terrain::edge>(
      path, [&](const terrain::edge& e) { edges.addunique(e); });
}

}  // namespace profile
