#include "contour_drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "status.h"
#include "number_file.h"
#include "work_limits.h"

namespace terrain {

// ---- contour elevations ------------------------------------------------------

double whole_quotient(double a, double b) {
  const double q = a / b;
  const double r = std::nearbyint(q);
  // The texts, their quotient and the division each round by half a unit in
  // the last place; a few units cover them.
  if (std::fabs(q - r) <= 4 * DBL_EPSILON * std::fabs(r)) return r;
  return std::trunc(q);
}

contour_levels make_contour_levels(double start, double end, double dci, double dii) {
  contour_levels lv;
  lv.interval = dci;
  if (!(dci > 0)) return lv;
  const double k = dii / dci;
  double n = std::trunc(k);
  if (std::fabs(n - k) > 0.9999) n = n + 1;
  lv.index_step = n * dci;
  if (lv.index_step == dci) {
    lv.index_step = 2 * dci;
    lv.index_rewritten = true;
  }
  const double first = whole_quotient(start, dci);
  const double last = whole_quotient(end, dci);
  lv.first = first * dci;
  lv.last = last * dci;
  // More elevations than a 64-bit count holds could never be drawn anyway.
  if (first <= last) lv.count = static_cast<std::int64_t>(std::min(last - first, 9.0e18)) + 1;
  // An interval of a few decimals, as typed: each elevation is its index
  // times the interval in whole units of the last decimal, divided once, so
  // that it is the double nearest the decimal value (0.1 x 12 is
  // 1.2000000000000002, 12 / 10 is 1.2).
  constexpr double exact = 9007199254740992.0;  // 2^53: whole numbers held exactly
  double scale = 1;
  for (int places = 0; places <= 9; ++places, scale *= 10) {
    const double units = std::nearbyint(dci * scale);
    if (units < 1 || units / scale != dci) continue;
    if (std::max(std::fabs(first), std::fabs(last)) * units >= exact) break;
    lv.units = units;
    lv.scale = scale;
    lv.first_index = first;
    lv.first = first * units / scale;
    lv.last = last * units / scale;
    break;
  }
  return lv;
}

double contour_level(const contour_levels& levels, std::int64_t i) {
  return (levels.first_index + static_cast<double>(i)) * levels.units / levels.scale;
}

void for_levels(const contour_levels& levels, const std::function<bool(double)>& visit) {
  if (levels.scale > 0) {
    for (std::int64_t i = 0; i < levels.count; ++i) {
      if (!visit(contour_level(levels, i))) return;
    }
    return;
  }
  // Any other interval: the running sum. The count, not a comparison of the
  // sum with the last elevation, ends the run: the sum's rounding can carry
  // it past the last elevation.
  double d = levels.first;
  for (std::int64_t i = 0; i < levels.count; ++i) {
    if (!visit(d)) return;
    d += levels.interval;
  }
}

bool is_index_contour(double z, double index_step) {
  if (!(index_step > 0)) return false;
  const double q = z / index_step;
  double f = std::trunc(q);
  if (std::fabs(f - q) > 0.9999) f = f >= 0 ? f + 1 : f - 1;
  return !(std::fabs(std::fabs(f) - std::fabs(q)) > 0.0001);
}

// ---- the polylines ---------------------------------------------------------------

entity_list contour_vertex_list(const point3& p) {
  return {{0, std::string("VERTEX")}, {10, p}};
}

entity_list contour_seqend_list() { return {{0, std::string("SEQEND")}}; }

namespace {

// Reports a failed entity with the message of its kind; true when made.
bool made(terrain_host& host, make_status status, const char* no_list, const char* not_made) {
  if (status == make_status::made) return true;
  host.errorline(status == make_status::no_list ? no_list : not_made);
  return false;
}

}  // namespace

status drawcontour(terrain_host& host, contour_sink& sink, const std::vector<edge>& chain,
                const contour_style& style) {
  if (chain.empty()) return status::normal;
  const point3& first = chain.front().a;
  const bool index = is_index_contour(first.z, style.index_step);
  const std::string& layer = index ? style.index_layer : style.layer;
  const double width = index ? style.index_width : style.width;
  if (!made(host, sink.make_polyline_header(layer, first, width), kPolylineListFailed,
            kPolylineNotMade)) {
    return status::error;
  }
  if (!made(host, sink.make(contour_vertex_list(first)), kVertexListFailed, kVertexNotMade)) {
    return status::error;
  }
  for (const edge& r : chain) {
    if (!made(host, sink.make(contour_vertex_list(r.b)), kVertexListFailed, kVertexNotMade)) {
      return status::error;
    }
  }
  if (!made(host, sink.make(contour_seqend_list()), kSeqendListFailed, kSeqendNotMade)) {
    return status::error;
  }
  return status::normal;
}

namespace {

// Makes the two layers; false after the message of the list that could not be
// built. Whether the host made a layer is not looked at.
bool make_layers(terrain_host& host, contour_sink& sink, const project_settings& s) {
  if (sink.make(layer_list(s.dcln, 3)) == make_status::no_list) {
    host.errorline(kContourLayerListFailed);
    return false;
  }
  if (sink.make(layer_list(s.diln, 5)) == make_status::no_list) {
    host.errorline(kIndexLayerListFailed);
    return false;
  }
  return true;
}

void erase_layers(contour_sink& sink, const project_settings& s) {
  sink.eraselayer(s.dcln);
  sink.eraselayer(s.diln);
}

}  // namespace

status draw_contours(terrain_host& host, contour_sink& sink, const plan_services& plan,
                 const contour_variant& variant, const contour_tin& tin,
                 const contour_request& request, scan_method method) {
  project_settings& s = *request.settings;
  const contour_levels levels = make_contour_levels(text_to_real(request.start), text_to_real(request.end),
                                             text_to_real(s.dci), text_to_real(s.dii));
  if (static_cast<double>(levels.count) > kMostLevels) {
    host.alert("Contours from " + request.start + " to " + request.end + " at interval " + s.dci +
               " make " + count_name(static_cast<double>(levels.count)) +
               " elevations, more than " + count_name(kMostLevels) +
               ".  Check the elevations of the points and the interval.  Command terminates.");
    return status::error;
  }
  if (levels.index_rewritten) assign_setting(s, *find_setting("dii"), host.format_real(levels.index_step));
  contour_style style{s.dcln, s.diln, text_to_real(s.dcw), text_to_real(s.diw), levels.index_step};

  if (variant.erase_layers_first) erase_layers(sink, s);
  if (!make_layers(host, sink, s)) return status::error;
  if (!variant.erase_layers_first) erase_layers(sink, s);

  const bool smooth = s.dcround != "0";
  status result = status::normal;
  contour_work work;
  std::vector<edge> smoothed;
  progress_meter_type meter(host);
  double done = 0;
  for_levels(levels, [&](double d) {
    meter.at(done++, static_cast<double>(levels.count));
    if (host.userbreak()) {
      result = status::cancel;
      return false;
    }
    const bool drawn =
        contour_elevation(tin, d, variant, method, work, [&](const std::vector<edge>& chain) {
          if (!smooth) return drawcontour(host, sink, chain, style) == status::normal;
          smoothcontour(plan, chain, smoothed);
          return drawcontour(host, sink, smoothed, style) == status::normal;
        });
    if (!drawn) result = status::error;
    return drawn;
  });
  return result;
}

}  // namespace terrain
