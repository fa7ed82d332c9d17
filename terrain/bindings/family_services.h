// The services both terrain bindings fill in the same way with their own
// family's calls: messages, break and progress, the dialogs, making entities
// from the core's entity lists, erasing a layer, plan geometry, and the
// settings list that srfvar returns. Each is a template over the family
// traits of host_family.h.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "binding_helpers.h"
#include "contour_drawing.h"
#include "dialog_checks.h"
#include "entity_sink.h"
#include "host_family.h"
#include "terrain_host.h"
#include "project.h"

namespace terrain {

// Messages, the user's break and the progress meter (where the family has
// one), with reals formatted by the family's rtos in decimal mode.
template <class Family>
class family_host : public terrain_host {
 public:
  void alert(const std::string& text) override { Family::alert(text); }
  void print(const std::string& text) override { Family::print(text); }
  void errorline(const std::string& text) override { Family::fail(text); }
  bool userbreak() override { return Family::userbreak(); }
  void progressstart() override {
    if constexpr (Family::has_progress) Family::progressstart();
  }
  void progresspercent([[maybe_unused]] int percent) override {
    if constexpr (Family::has_progress) Family::progresspercent(percent);
  }
  void progressstop() override {
    if constexpr (Family::has_progress) Family::progressstop();
  }
  std::string format_real(double value) override {
    typename Family::char_type text[16];
    if (Family::rtos(value, 2, -1, text, 16) != RTNORM) return "";
    return Family::utf8(text);
  }
};

// The dialogs of the family's programmable dialog service. The host calls one
// callback for every tile; it finds the action bound by dialog and tile key.
template <class Family>
class family_dialogs : public dialog_host {
 public:
  int load(const std::string& file) override {
    int id = 0;
    Family::load_dialog(Family::text(file).c_str(), &id);
    return id;
  }
  void* open(const std::string& name, int id) override {
    typename Family::dialog_handle h = nullptr;
    if (Family::new_dialog(Family::text(name).c_str(), id, nullptr, &h) != RTNORM) return nullptr;
    return h;
  }
  void set_tile(void* d, const std::string& key, const std::string& value) override {
    Family::set_tile(d, Family::text(key).c_str(), Family::text(value).c_str());
  }
  std::string get_tile(void* d, const std::string& key, int capacity) override {
    std::vector<typename Family::char_type> buf(static_cast<std::size_t>(capacity > 0 ? capacity : 1));
    if (Family::get_tile(d, Family::text(key).c_str(), buf.data(), capacity) != RTNORM) return "";
    return Family::utf8(buf.data());
  }
  void mode_tile(void* d, const std::string& key, int mode) override {
    Family::mode_tile(d, Family::text(key).c_str(), mode);
  }
  void action(void* d, const std::string& key, dialog_action act) override {
    actions().bind(d, key, std::move(act));
    Family::action_tile(d, Family::text(key).c_str(), trampoline);
  }
  void start(void* d) override {
    int status = 0;
    Family::start_dialog(d, &status);
    actions().forget(d);
  }
  void done(void* d, int status) override { Family::done_dialog(d, status); }
  void unload(int id) override { Family::unload_dialog(id); }
  bool getfiled(const std::string& title, const std::string& def, const std::string& ext,
                int flags, std::string& path) override {
    resbuf rb;
    const auto defname = Family::text(def);
    if (Family::getfiled(Family::text(title).c_str(), def.empty() ? nullptr : defname.c_str(),
                         Family::text(ext).c_str(), flags, &rb) != RTNORM)
      return false;
    path = rb.str();
    return true;
  }
  bool distof(const std::string& text, double& value) override {
    return Family::distof(Family::text(text).c_str(), -1, &value) == RTNORM;
  }

 private:
  static dialog_actions& actions() {
    static dialog_actions a;
    return a;
  }
  static void trampoline(typename Family::callback_packet* p) {
    typename Family::char_type key[256];
    if (Family::get_attr_string(p->tile, Family::text("key").c_str(), key, 256) != RTNORM) return;
    actions().run({p->dialog, Family::utf8(key), p->value ? Family::utf8(p->value) : "", p->reason});
  }
};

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
class family_entities : public contour_sink {
 public:
  make_status make(const entity_list& list) override {
    resbuf* head = join_lists(
        list.size(), [&](std::size_t i) { return grouplist<Family>(list[i]); }, Family::release);
    if (!head) return make_status::no_list;
    int rc = Family::entmake(head);
    Family::release(head);
    return rc == RTNORM ? make_status::made : make_status::not_made;
  }

  make_status make_polyline_header(const std::string& layer, const point3& first,
                                double width) override {
    const double pt[3] = {first.x, first.y, first.z};
    resbuf* rb = Family::buildlist(RTDXF0, Family::text("POLYLINE").c_str(), 8,
                                   Family::text(layer).c_str(), 10, pt, 40, width, 41, width, 66,
                                   1, RTNONE);
    if (!rb) return make_status::no_list;
    int rc = Family::entmake(rb);
    Family::release(rb);
    return rc == RTNORM ? make_status::made : make_status::not_made;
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
class family_plan : public plan_services {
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
// project's alert) when none is open, which fails the call.
template <class Family>
int return_settings(terrain_project& project, terrain_host& host) {
  std::vector<std::string> items;
  if (!project.listsettings(host, items)) {
    Family::retnil();
    return RTERROR;
  }
  resbuf* list = join_lists(
      items.size(),
      [&](std::size_t i) { return Family::buildlist(RTSTR, Family::text(items[i]).c_str(), RTNONE); },
      Family::release);
  Family::retlist(list);
  Family::release(list);
  return 0;
}

}  // namespace terrain
