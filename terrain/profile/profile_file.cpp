// Station order and the profile file.
//
// Profile file (.pfl): 8-bit text, one point a line written "%lf %lf\n"
// (station, one blank, elevation, six decimals each); no header, count or
// terminator. Lines: the optional start line, the point with the lowest
// station, the middle lines, the point with the highest station, the
// optional end line.
#include <algorithm>
#include <cmath>

#include "output_file.h"
#include "profile.h"

namespace profile {

namespace {

// The first point with the lowest and with the highest station; a later
// point replaces the choice only when strictly lower (higher).
size_t first_lowest(const std::vector<profilepoint>& p) {
  size_t k = 0;
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i].station < p[k].station) k = i;
  return k;
}

size_t first_highest(const std::vector<profilepoint>& p) {
  size_t k = 0;
  for (size_t i = 1; i < p.size(); ++i)
    if (p[i].station > p[k].station) k = i;
  return k;
}

}  // namespace

std::vector<size_t> order_stations_plain(const std::vector<profilepoint>& p) {
  std::vector<size_t> seq;
  size_t n = p.size();
  if (n == 0) return seq;
  size_t lo = first_lowest(p), hi = first_highest(p);
  double highest = p[hi].station;
  seq.push_back(lo);
  // Each pass writes the first point recorded with the next station above
  // the last one written; when none is left, the index carried from the
  // pass before is written again.
  double last = p[lo].station;
  size_t index = 0;
  for (size_t pass = 1; pass + 1 < n; ++pass) {
    double candidate = highest;
    for (size_t i = 0; i < n; ++i)
      if (p[i].station < candidate && p[i].station > last) {
        candidate = p[i].station;
        index = i;
      }
    seq.push_back(index);
    last = candidate;
  }
  seq.push_back(hi);
  return seq;
}

std::vector<size_t> orderstations(const std::vector<profilepoint>& p) {
  size_t n = p.size();
  if (n == 0) return {};
  // Unordered values (NaN) break the sort's ordering: the plain passes
  // decide for them.
  for (const profilepoint& q : p)
    if (std::isnan(q.station)) return order_stations_plain(p);
  size_t lo = first_lowest(p), hi = first_highest(p);
  double lowest = p[lo].station, highest = p[hi].station;
  std::vector<size_t> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = i;
  // Stable: among equal stations the first recorded comes first.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](size_t a, size_t b) { return p[a].station < p[b].station; });
  std::vector<size_t> seq;
  seq.reserve(n + 1);
  seq.push_back(lo);
  size_t middle = n >= 2 ? n - 2 : 0;
  size_t index = 0;
  for (size_t k = 0; k < n && seq.size() < 1 + middle; ++k) {
    double s = p[sorted[k]].station;
    if (!(s > lowest && s < highest)) continue;
    if (k > 0 && p[sorted[k - 1]].station == s) continue;  // not the first with s
    index = sorted[k];
    seq.push_back(index);
  }
  while (seq.size() < 1 + middle) seq.push_back(index);
  seq.push_back(hi);
  return seq;
}

bool end_line_wanted(const std::optional<double>& elevation) {
  return elevation && *elevation > 0.1;
}

std::string profile_line(double station, double elevation) {
  int n = std::snprintf(nullptr, 0, "%lf %lf\n", station, elevation);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%lf %lf\n", station, elevation);
  text.resize(static_cast<size_t>(n));
  return text;
}

write_status writeprofile(profile_host& host, const std::vector<profilepoint>& points,
                         const profile_ends* ends) {
  if (points.empty()) {
    host.print("\nUnable to extract profile!");
    return write_status::no_profile;
  }
  std::string path;
  if (host.getfiled("Name of PROFILE file to create", "", "pfl", 5, path) != RTNORM)
    return write_status::dismissed;
  // The earlier file stays until the new one is complete.
  fileio::output_file f;
  if (!f.open(path)) {
    host.print("\nCan't create profile file. Command Terminates.\n" +
               fileio::failure_line("create", "profile file", path, f.error()));
    return write_status::cannot_create;
  }
  std::string text;
  if (ends && end_line_wanted(ends->start_elevation))
    text += profile_line(ends->start_station, *ends->start_elevation);
  for (size_t i : orderstations(points))
    text += profile_line(points[i].station, points[i].elevation);
  if (ends && end_line_wanted(ends->end_elevation))
    text += profile_line(ends->end_station, *ends->end_elevation);
  if (!f.write(text) || !f.commit()) {
    host.print("\nCan't write profile file " + path + ": " + f.reason() + ". Command Terminates.");
    return write_status::cannot_create;
  }
  return write_status::written;
}

int command_status(write_status s) {
  return s == write_status::cannot_create ? RTERROR : RTNORM;
}

write_status profile_alignment(profile_host& host, const int64_t ent[2],
                             double start_station, const edge_store& edges,
                             const tin_store* tin) {
  std::vector<profilepoint> points;  // grows: every crossing is kept
  walk_result w = walkalignment({host, edges, points}, ent, start_station);
  if (!w.walked) {
    host.print("\nUnable to extract profile!");
    return write_status::no_profile;
  }
  if (!tin) return writeprofile(host, points, nullptr);
  profile_ends e;
  e.start_station = start_station;
  e.end_station = w.final_station;
  if (w.have_ends) {
    e.start_elevation = tinelevation(*tin, w.start_x, w.start_y);
    e.end_elevation = tinelevation(*tin, w.end_x, w.end_y);
  }
  return writeprofile(host, points, &e);
}

}  // namespace profile
