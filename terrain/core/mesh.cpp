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

entitylist polylinelist(const std::string& layer, const point3& first) {
  // 66 1: vertices follow; 70 8: a 3-D polyline.
  return {{0, std::string("POLYLINE")}, {8, layer}, {10, first}, {66, 1}, {70, 8}};
}

entitylist vertexlist(const point3& p) {
  // 70 32: a vertex of a 3-D polyline.
  return {{0, std::string("VERTEX")}, {10, p}, {70, 32}};
}

entitylist seqendlist() { return {{0, std::string("SEQEND")}}; }

// Draws the grid lines of one run, keeping the base points of the skirts.
class MeshWriter {
 public:
  MeshWriter(TerrainHost& host, EntitySink& sink, const meshsettings& settings, double base)
      : host_(host), sink_(sink), settings_(settings), base_(base) {}

  // One grid line with its kept segments (none: nothing is drawn). Runs of
  // connected segments become polylines of their own; with skirts the first
  // starts and the last ends at the base.
  bool line(const std::vector<edge>& segments, std::vector<point3>& skirt) {
    if (segments.empty()) return true;
    const point3 startbase = under(segments.front().a);
    const point3 endbase = under(segments.back().b);
    if (settings_.skirts) {
      skirt.push_back(startbase);
      skirt.push_back(endbase);
    }
    if (!startline(segments.front().a)) return false;
    if (settings_.skirts && !skirtvertex(startbase)) return false;
    if (!meshvertex(segments.front().a) || !meshvertex(segments.front().b)) return false;
    for (std::size_t k = 1; k < segments.size(); ++k) {
      const edge& s = segments[k];
      if (compare2d(s.a, segments[k - 1].b) != 0) {
        if (!endline() || !startline(s.a) || !meshvertex(s.a)) return false;
      }
      if (!meshvertex(s.b)) return false;
    }
    if (settings_.skirts && !skirtvertex(endbase)) return false;
    return endline();
  }

  // The base polyline through the base points under the starts of the lines
  // of constant x (every second point of their skirt list), in order of x.
  bool baseline(const std::vector<point3>& skirt) {
    if (skirt.empty()) return true;  // no line kept a segment: nothing to join
    if (!make(polylinelist(settings_.layer, skirt.front()),
              "SRF: Error creating result buffer for skirt\n", "SRF: Error starting skirt\n"))
      return false;
    for (std::size_t k = 0; k < skirt.size(); k += 2) {
      if (!make(vertexlist(skirt[k]), "SRF: Error creating result buffer for skirt vertex\n",
                "SRF: Error adding skirt vertex\n"))
        return false;
    }
    return make(seqendlist(), "SRF: Error ending skirt segment\n",
                "SRF: Error ending skirt segment\n");
  }

 private:
  point3 under(const point3& p) const { return {p.x, p.y, base_}; }

  bool make(const entitylist& list, const char* nolist, const char* notmade) {
    const MakeStatus status = sink_.make(list);
    if (status == MakeStatus::made) return true;
    host_.errorline(status == MakeStatus::nolist ? nolist : notmade);
    return false;
  }

  bool startline(const point3& p) {
    return make(polylinelist(settings_.layer, p),
                "SRF: Unable to create result buffer list for mesh line\n",
                "SRF: Unable to start mesh line\n");
  }

  // Whether a mesh point's VERTEX was made is not looked at; only a list
  // that cannot be built ends the run.
  bool meshvertex(const point3& p) {
    if (sink_.make(vertexlist(p)) != MakeStatus::nolist) return true;
    host_.errorline("SRF: Unable to create vertex for mesh line\n");
    return false;
  }

  bool skirtvertex(const point3& p) {
    return make(vertexlist(p), "SRF: Unable to create vertex for skirt\n",
                "SRF: Unable to create vertex for skirt\n");
  }

  bool endline() {
    return make(seqendlist(), "Unable to create result buffer to end mesh line\n",
                "Unable to end mesh line\n");
  }

  TerrainHost& host_;
  EntitySink& sink_;
  const meshsettings& settings_;
  double base_;
};

enum class WalkResult { done, failed, cancelled };

// One pass of the grid walk. Lines run along `along` at the values of
// `across`; the i-th coordinate is the minimum plus i times the spacing, so a
// long walk does not drift, and a cell's far end is bit for bit the next
// cell's start (the gap test compares them exactly).
template <class PointOf>
WalkResult walkpass(TerrainHost& host, MeshWriter& writer, const TriangleSearch& search,
                    const meshtin& tin, const meshsettings& settings, double acrossmin,
                    double acrossmax, double alongmin, double alongmax, PointOf pointof,
                    std::vector<edge>& segments, std::vector<point3>& skirt) {
  const double s = settings.spacing;
  ProgressMeter meter(host);
  for (std::int64_t i = 0;; ++i) {
    const double across = acrossmin + double(i) * s;
    if (!(across <= acrossmax)) break;
    meter.at(across - acrossmin, acrossmax - acrossmin);
    if (host.userbreak()) return WalkResult::cancelled;
    segments.clear();
    point3 start = pointof(across, alongmin);
    bool starthit = gridelevation(search, tin.triangles, settings.factor, start.x, start.y, start.z);
    for (std::int64_t j = 0;; ++j) {
      const double along = alongmin + double(j) * s;
      if (!(along <= alongmax)) break;
      point3 end = pointof(across, alongmin + double(j + 1) * s);
      const bool endhit =
          gridelevation(search, tin.triangles, settings.factor, end.x, end.y, end.z);
      if (starthit && endhit) segments.push_back({start, end});
      start = end;
      starthit = endhit;
    }
    if (!writer.line(segments, skirt)) return WalkResult::failed;
  }
  return WalkResult::done;
}

}  // namespace

bool gridelevation(const TriangleSearch& search, const std::vector<triangle>& tin,
                   double factor, double x, double y, double& z) {
  const std::ptrdiff_t hit = search.first(x, y);
  if (hit == no_hit) return false;
  z = plane_elevation(tin[std::size_t(hit)], x, y) * factor;
  return true;
}

status loadmeshtin(TerrainHost& host, const std::string& pointfile,
                const std::function<void()>& buildtin, meshtin& tin) {
  const std::string path = derivedpath(pointfile, ".tin");
  std::string fault;
  load_status status = load_plane_triangles(path, tin.triangles, &fault);
  if (status == load_status::cannot_open) {
    host.alert(
        "Triangle file does not exist.  You will automatically be taken to triangulation.\n");
    if (buildtin) buildtin();
    status = load_plane_triangles(path, tin.triangles, &fault);
    if (status == load_status::cannot_open) {
      host.alert("Could not open triangle file.  Command terminates.\n");
      return status::error;
    }
  }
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

std::string meshbasepreset(TerrainHost& host, const meshtin& tin) {
  return host.formatreal(tin.extents.zmin);
}

status drawgridmesh(TerrainHost& host, EntitySink& sink, const meshtin& tin,
                 const meshsettings& settings) {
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
  const double nodes = gridnodes(e.xmax - e.xmin, e.ymax - e.ymin, settings.spacing);
  if (!(nodes <= kMostGridNodes)) {
    host.alert("A mesh at spacing " + host.formatreal(settings.spacing) + " over the TIN makes " +
               countname(nodes) + " grid nodes, more than " + countname(kMostGridNodes) +
               ".  Check the spacing and the extent of the TIN.  Command terminates.\n");
    return status::error;
  }

  std::optional<TriangleSearch> search;
  try {
    search.emplace(tin.triangles, settings.plainscan);
  } catch (const std::bad_alloc&) {
    host.alert(kNoTinMemory);
    return status::error;
  }

  if (sink.make(layerlist(settings.layer, kMeshColour)) == MakeStatus::nolist) {
    host.errorline("SRF: Unable to make result buffer list for mesh layer\n");
    return status::error;
  }
  sink.eraselayer(settings.layer);
  host.print("\nGenerating Grid...");

  MeshWriter writer(host, sink, settings, base);
  try {
    std::vector<edge> segments;
    std::vector<point3> xskirt;  // base points of the lines of constant x
    std::vector<point3> yskirt;  // of the lines of constant y: drops only
    WalkResult r = walkpass(
        host, writer, *search, tin, settings, e.xmin, e.xmax, e.ymin, e.ymax,
        [](double x, double y) { return point3{x, y, 0}; }, segments, xskirt);
    if (r == WalkResult::done) {
      r = walkpass(
          host, writer, *search, tin, settings, e.ymin, e.ymax, e.xmin, e.xmax,
          [](double y, double x) { return point3{x, y, 0}; }, segments, yskirt);
    }
    if (r == WalkResult::cancelled) return status::cancel;
    if (r == WalkResult::failed) return status::error;
    if (settings.skirts && !writer.baseline(xskirt)) return status::error;
  } catch (const std::bad_alloc&) {
    host.alert(kNoEdgeMemory);
    return status::error;
  }
  host.print("Done\n");
  return status::ok;
}

}  // namespace terrain
