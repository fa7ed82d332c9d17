// Triangle files and TIN edge files into the profile stores, through the
// terrain model's strict readers: one record a line.
#include <algorithm>

#include "profile.h"
#include "triangle_file.h"

namespace profile {

read_result readtriangles(const std::string& path, tin_store& tin,
                          const std::function<bool()>& userbreak) {
  tin.triangles.clear();
  tin.largest_x = 0;
  read_result r;
  r.status = terrain::read_triangle_file(path, tin.triangles, &r.fault, userbreak);
  if (r.ok())
    for (const terrain::triangle& t : tin.triangles)
      tin.largest_x = std::max({tin.largest_x, t.v[0].x, t.v[1].x, t.v[2].x});
  return r;
}

std::string read_failure_message(const read_result& r) {
  if (r.status == read_status::cannot_open)
    return "\nCan't open point file. Command Terminates.\n" + r.fault;
  return "\n" + r.fault;
}

bool buildedges(profile_host& host, const tin_store& tin, edge_store& edges,
                const std::function<bool()>& userbreak) {
  host.print("\nReading TIN ....");
  edges.reserve(3 * tin.triangles.size());
  bool first = true;
  // The edges of each triangle P1P2, P2P3, P3P1, start vertex first: each is
  // looked up among those stored before this triangle, then the new ones are
  // appended. The first triangle's three are stored without a lookup.
  for (const terrain::triangle& t : tin.triangles) {
    if (userbreak && userbreak()) return false;
    const terrain::edge e[3] = {{t.v[0], t.v[1]}, {t.v[1], t.v[2]}, {t.v[2], t.v[0]}};
    bool known[3] = {false, false, false};
    if (!first)
      for (int i = 0; i < 3; ++i) known[i] = edges.contains(e[i]);
    for (int i = 0; i < 3; ++i)
      if (!known[i]) edges.append(e[i]);
    first = false;
  }
  host.print(".... Done!");
  return true;
}

read_result read_edge_file(const std::string& path, edge_store& edges) {
  terrain::edge_reader in;
  read_result r;
  if (!in.open(path)) {
    r.status = read_status::cannot_open;
    r.fault = in.open_fault(path);
    return r;
  }
  terrain::edge e;
  while (in.next(e)) edges.add_unique(e);
  if (in.failed()) {
    r.status = read_status::bad_record;
    r.fault = in.fault();
  }
  return r;
}

}  // namespace profile
