#include "mesh.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <optional>

#include "status.h"
#include "project_paths.h"
#include "work_limits.h"

namespace terrain {

namespace {

constexpr int kMeshColour = 3;

const char* const kNoTinMemory = "Memory allocation failed for tin in rmesh:generategrid().";
const char* const kNoEdgeMemory = "Memory allocation failed for edges in rmesh:generategrid().";

entity_list polyline_list(const std::string& layer, const point3& first) {
  // 66 1: vertices follow; 70 8: a 3-D polyline.
  return {{0, std::string("POLYLINE")}, {8, layer}, {10, first}, {66, 1}, {70, 8}};
}

entity_list vertexlist(const point3& p) {
  // 70 32: a vertex of a 3-D polyline.
  return {{0, std::string("VERTEX")}, {10, p}, {70, 32}};
}

entity_list seqend_list() { return {{0, std::string("SEQEND")}}; }

// Draws the grid lines of one run, keeping the base points of the skirts.
class mesh_writer {
 public:
  mesh_writer(terrain_host& host, entity_sink& sink, const mesh_settings& settings, double base)
      : host_(host), sink_(sink), settings_(settings), base_(base) {}

  // One grid line with its kept segments (none: nothing is drawn). Runs of
  // connected segments become polylines of their own; with skirts the first
  // starts and the last ends at the base.
  bool line(const std::vector<edge>& segments, std::vector<point3>& skirt) {
    if (segments.empty()) return true;
    const point3 start_base = under(segments.front().a);
    const point3 end_base = under(segments.back().b);
    if (settings_.skirts) {
      skirt.push_back(start_base);
      skirt.push_back(end_base);
    }
    if (!start_line(segments.front().a)) return false;
    if (settings_.skirts && !skirt_vertex(start_base)) return false;
    if (!mesh_vertex(segments.front().a) || !mesh_vertex(segments.front().b)) return false;
    for (std::size_t k = 1; k < segments.size(); ++k) {
      const edge& s = segments[k];
      if (compare2d(s.a, segments[k - 1].b) != 0) {
        if (!end_line() || !start_line(s.a) || !mesh_vertex(s.a)) return false;
      }
      if (!mesh_vertex(s.b)) return false;
    }
    if (settings_.skirts && !skirt_vertex(end_base)) return false;
    return end_line();
  }

  // The base polyline through the base points under the starts of the lines
  // of constant x (every second point of their skirt list), in order of x.
  bool baseline(const std::vector<point3>& skirt) {
    if (skirt.empty()) return true;  // no line kept a segment: nothing to join
    if (!make(polyline_list(settings_.layer, skirt.front()),
              "SRF: Error creating result buffer for skirt\n", "SRF: Error starting skirt\n"))
      return false;
    for (std::size_t k = 0; k < skirt.size(); k += 2) {
      if (!make(vertexlist(skirt[k]), "SRF: Error creating result buffer for skirt vertex\n",
                "SRF: Error adding skirt vertex\n"))
        return false;
    }
    return make(seqend_list(), "SRF: Error ending skirt segment\n",
                "SRF: Error ending skirt segment\n");
  }

 private:
  point3 under(const point3& p) const { return {p.x, p.y, base_}; }

  bool make(const entity_list& list, const char* no_list, const char* not_made) {
    const make_status status = sink_.make(list);
    if (status == make_status::made) return true;
    host_.errorline(status == make_status::no_list ? no_list : not_made);
    return false;
  }

  bool start_line(const point3& p) {
    return make(polyline_list(settings_.layer, p),
                "SRF: Unable to create result buffer list for mesh line\n",
                "SRF: Unable to start mesh line\n");
  }

  // Whether a mesh point's VERTEX was made is not looked at; only a list
  // that cannot be built ends the run.
  bool mesh_vertex(const point3& p) {
    if (sink_.make(vertexlist(p)) != make_status::no_list) return true;
    host_.errorline("SRF: Unable to create vertex for mesh line\n");
    return false;
  }

  bool skirt_vertex(const point3& p) {
    return make(vertexlist(p), "SRF: Unable to create vertex for skirt\n",
                "SRF: Unable to create vertex for skirt\n");
  }

  bool end_line() {
    return make(seqend_list(), "Unable to create result buffer to end mesh line\n",
                "Unable to end mesh line\n");
  }

  terrain_host& host_;
  entity_sink& sink_;
  const mesh_settings& settings_;
  double base_;
};

enum class walk_outcome { done, failed, cancelled };

// One pass of the grid walk. Lines run along `along` at the values of
// `across`; the i-th coordinate is the minimum plus i times the spacing, so a
// long walk does not drift, and a cell's far end is bit for bit the next
// cell's start (the gap test compares them exactly).
template <class PointOf>
walk_outcome walk_pass(terrain_host& host, mesh_writer& writer, const triangle_search& search,
                    const mesh_tin& tin, const mesh_settings& settings, double across_min,
                    double across_max, double along_min, double along_max, PointOf point_of,
                    std::vector<edge>& segments, std::vector<point3>& skirt) {
  const double s = settings.spacing;
  progress_meter_type meter(host);
  for (std::int64_t i = 0;; ++i) {
    const double across = across_min + double(i) * s;
    if (!(across <= across_max)) break;
    meter.at(across - across_min, across_max - across_min);
    if (host.userbreak()) return walk_outcome::cancelled;
    segments.clear();
    point3 start = point_of(across, along_min);
    bool start_hit = grid_elevation(search, tin.triangles, settings.factor, start.x, start.y, start.z);
    for (std::int64_t j = 0;; ++j) {
      const double along = along_min + double(j) * s;
      if (!(along <= along_max)) break;
      point3 end = point_of(across, along_min + double(j + 1) * s);
      const bool end_hit =
          grid_elevation(search, tin.triangles, settings.factor, end.x, end.y, end.z);
      if (start_hit && end_hit) segments.push_back({start, end});
      start = end;
      start_hit = end_hit;
    }
    if (!writer.line(segments, skirt)) return walk_outcome::failed;
  }
  return walk_outcome::done;
}

}  // namespace

bool grid_elevation(const triangle_search& search, const std::vector<triangle>& tin,
                   double factor, double x, double y, double& z) {
  const std::ptrdiff_t hit = search.first(x, y);
  if (hit == no_hit) return false;
  z = plane_elevation(tin[std::size_t(hit)], x, y) * factor;
  return true;
}

status load_mesh_tin(terrain_host& host, const std::string& point_file,
                const std::function<void()>& buildtin, mesh_tin& tin) {
  const std::string path = derived_path(point_file, ".tin");
  std::string fault;
  const auto userbreak = [&] { return host.userbreak(); };
  load_status status = load_plane_triangles(path, tin.triangles, &fault, userbreak);
  if (status == load_status::cannot_open) {
    host.alert(
        "Triangle file does not exist.  You will automatically be taken to triangulation.\n");
    if (buildtin) buildtin();
    status = load_plane_triangles(path, tin.triangles, &fault, userbreak);
    if (status == load_status::cannot_open) {
      host.alert("Could not open triangle file.  Command terminates.\n");
      return status::error;
    }
  }
  if (status == load_status::userbreak) return status::cancel;
  if (status == load_status::no_memory) {
    host.alert(kNoTinMemory);
    return status::error;
  }
  if (status == load_status::bad_record) {
    host.alert(fault + "\n");
    return status::error;
  }
  if (tin.triangles.empty()) {
    host.alert("Triangle file holds no triangles.  Command terminates.\n");
    return status::error;
  }
  tin.extents = extents_of(tin.triangles);
  return status::ok;
}

std::string mesh_base_preset(terrain_host& host, const mesh_tin& tin) {
  return host.format_real(tin.extents.zmin);
}

status draw_grid_mesh(terrain_host& host, entity_sink& sink, const mesh_tin& tin,
                 const mesh_settings& settings) {
  // Values from the settings file or srfset reach here unchecked by the
  // dialog; a spacing of 0 or less would never end the walk.
  if (!(settings.spacing > 0) || !std::isfinite(settings.spacing)) {
    host.alert("Grid spacing must be a number greater than 0.  Command terminates.\n");
    return status::error;
  }
  if (std::isnan(settings.factor)) {
    host.alert("Vertical factor must be a number.  Command terminates.\n");
    return status::error;
  }
  if (settings.skirts && std::isnan(settings.base)) {
    host.alert("Base elevation must be a number.  Command terminates.\n");
    return status::error;
  }
  const double base = settings.base * settings.factor;
  const tin_extents& e = tin.extents;
  // Both passes walk the same grid.
  const double nodes = grid_nodes(e.xmax - e.xmin, e.ymax - e.ymin, settings.spacing);
  if (!(nodes <= kMostGridNodes)) {
    host.alert("A mesh at spacing " + host.format_real(settings.spacing) + " over the TIN makes " +
               count_name(nodes) + " grid nodes, more than " + count_name(kMostGridNodes) +
               ".  Check the spacing and the extent of the TIN.  Command terminates.\n");
    return status::error;
  }

  std::optional<triangle_search> search;
  try {
    search.emplace(tin.triangles, settings.plain_scan, [&] { return host.userbreak(); });
  } catch (const break_taken&) {
    return status::cancel;
  } catch (const std::bad_alloc&) {
    host.alert(kNoTinMemory);
    return status::error;
  }

  if (sink.make(layer_list(settings.layer, kMeshColour)) == make_status::no_list) {
    host.errorline("SRF: Unable to make result buffer list for mesh layer\n");
    return status::error;
  }
  sink.eraselayer(settings.layer);
  host.print("\nGenerating Grid...");

  mesh_writer writer(host, sink, settings, base);
  try {
    std::vector<edge> segments;
    std::vector<point3> x_skirt;  // base points of the lines of constant x
    std::vector<point3> y_skirt;  // of the lines of constant y: drops only
    walk_outcome r = walk_pass(
        host, writer, *search, tin, settings, e.xmin, e.xmax, e.ymin, e.ymax,
        [](double x, double y) { return point3{x, y, 0}; }, segments, x_skirt);
    if (r == walk_outcome::done) {
      r = walk_pass(
          host, writer, *search, tin, settings, e.ymin, e.ymax, e.xmin, e.xmax,
          [](double y, double x) { return point3{x, y, 0}; }, segments, y_skirt);
    }
    if (r == walk_outcome::cancelled) return status::cancel;
    if (r == walk_outcome::failed) return status::error;
    if (settings.skirts && !writer.baseline(x_skirt)) return status::error;
  } catch (const std::bad_alloc&) {
    host.alert(kNoEdgeMemory);
    return status::error;
  }
  host.print("Done\n");
  return status::ok;
}

}  // namespace terrain
