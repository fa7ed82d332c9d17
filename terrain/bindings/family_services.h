// The services both terrain bindings fill in the same way with their own
// family's calls: making entities from the core's entity lists, erasing a
// layer, plan geometry, and the settings list that srfvar returns. Each is a
// template over the family traits of host_family.h.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "binding_helpers.h"
#include "contour_drawing.h"
#include "entity_sink.h"
#include "host_family.h"
#include "terrain_host.h"
#include "project.h"

namespace terrain {

// One group of an entity list as the host's list link.
template <class Family>
resbuf* grouplist(const dxfgroup& g) {
  int code = g.code == 0 ? RTDXF0 : g.code;
  if (auto s = std::get_if<std::string>(&g.value))
    return Family::buildlist(code, Family::text(*s).c_str(), RTNONE);
  if (auto i = std::get_if<int>(&g.value)) return Family::buildlist(code, *i, RTNONE);
  if (auto d = std::get_if<double>(&g.value)) return Family::buildlist(code, *d, RTNONE);
  const point3& p = std::get<point3>(g.value);
  const double pt[3] = {p.x, p.y, p.z};
  return Family::buildlist(code, pt, RTNONE);
}

// Entities made with the family's entmake; zooming is left to the binding.
template <class Family>
class family_entities : public ContourSink {
 public:
  MakeStatus make(const entitylist& list) override {
    resbuf* head = joinlists(
        list.size(), [&](std::size_t i) { return grouplist<Family>(list[i]); }, Family::release);
    if (!head) return MakeStatus::nolist;
    int rc = Family::entmake(head);
    Family::release(head);
    return rc == RTNORM ? MakeStatus::made : MakeStatus::notmade;
  }

  MakeStatus makepolylineheader(const std::string& layer, const point3& first,
                                double width) override {
    const double pt[3] = {first.x, first.y, first.z};
    resbuf* rb = Family::buildlist(RTDXF0, Family::text("POLYLINE").c_str(), 8,
                                   Family::text(layer).c_str(), 10, pt, 40, width, 41, width, 66,
                                   1, RTNONE);
    if (!rb) return MakeStatus::nolist;
    int rc = Family::entmake(rb);
    Family::release(rb);
    return rc == RTNORM ? MakeStatus::made : MakeStatus::notmade;
  }

  // Every entity on the layer, found with an "X" selection, is deleted.
  void eraselayer(const std::string& layer) override {
    resbuf* filter = Family::buildlist(8, Family::text(layer).c_str(), RTNONE);
    int64_t ss[2];
    int rc = Family::ssget(Family::text("X").c_str(), filter, ss);
    Family::release(filter);
    if (rc != RTNORM) return;
    typename Family::count_type n = 0;
    Family::sslength(ss, &n);
    for (typename Family::count_type i = 0; i < n; ++i) {
      int64_t e[2];
      if (Family::ssname(ss, i, e) == RTNORM) Family::entdel(e);
    }
  }
};

template <class Family>
class family_plan : public PlanServices {
 public:
  double angle(const point3& from, const point3& to) const override {
    const double a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    return Family::angle(a, b);
  }
  point3 polar(const point3& from, double angle, double distance) const override {
    const double a[3] = {from.x, from.y, from.z};
    double r[3];
    Family::polar(a, angle, distance, r);
    return {r[0], r[1], r[2]};
  }
};

// srfvar: the open project's settings as the LISP result, or nil (and the
// project's alert) when none is open.
template <class Family>
int returnsettings(Project& project, TerrainHost& host) {
  std::vector<std::string> items;
  if (!project.listsettings(host, items)) {
    Family::retnil();
    return 1;
  }
  resbuf* list = joinlists(
      items.size(),
      [&](std::size_t i) { return Family::buildlist(RTSTR, Family::text(items[i]).c_str(), RTNONE); },
      Family::release);
  Family::retlist(list);
  Family::release(list);
  return 0;
}

}  // namespace terrain
