#include "tin_display.h"

#include <vector>

#include "status.h"
#include "triangle_file.h"
#include "project_paths.h"

namespace terrain {

namespace {
constexpr int kTinColour = 5;
}  // namespace

std::string tindisplaylayer(const std::string& name) { return name.empty() ? "ZT_Tin" : name; }

entitylist tinfacelist(const std::string& layer, const triangle& t) {
  return {{0, std::string("3DFACE")}, {8, layer},    {10, t.v[0]},
          {11, t.v[1]},               {12, t.v[2]}, {13, t.v[0]}};
}

status drawtinfaces(TerrainHost& host, EntitySink& sink, const std::string& pointfile,
                 const std::string& layer) {
  // The file is read whole before the drawing is touched: a bad line ends
  // the command with the earlier faces as they were.
  std::vector<triangle> triangles;
  std::string fault;
  switch (readtrianglefile(derivedpath(pointfile, ".tin"), triangles, &fault)) {
    case TinRead::read:
      break;
    case TinRead::cannotopen:
      host.alert("Could not open tin file.  Command terminates.\n");
      return status::error;
    case TinRead::badrecord:
      host.alert(fault + "\n");
      return status::error;
  }
  if (sink.make(layerlist(layer, kTinColour)) == MakeStatus::nolist) {
    host.alert("SRF: Unable to make result buffer list for tin layer.\n");
    return status::error;
  }
  sink.eraselayer(layer);
  for (const triangle& t : triangles) {
    switch (sink.make(tinfacelist(layer, t))) {
      case MakeStatus::made:
        break;
      case MakeStatus::nolist:
        host.alert("Could not build list for triangle.  Command terminates.\n");
        return status::error;
      case MakeStatus::notmade:
        host.alert("Could not add triangle to drawing.  Command terminates.\n");
        return status::error;
    }
  }
  sink.zoomextents();
  return status::normal;
}

}  // namespace terrain
