#include "tin_display.h"

#include "status.h"
#include "triangle_file.h"
#include "project_paths.h"

namespace terrain {

namespace {
constexpr int kTinColour = 5;
}  // namespace

std::string tin_display_layer(const std::string& name) { return name.empty() ? "ZT_Tin" : name; }

entity_list tin_face_list(const std::string& layer, const triangle& t) {
  return {{0, std::string("3DFACE")}, {8, layer},    {10, t.v[0]},
          {11, t.v[1]},               {12, t.v[2]}, {13, t.v[0]}};
}

status draw_tin_faces(terrain_host& host, entity_sink& sink, const std::string& point_file,
                 const std::string& layer) {
  // The file is checked whole before the drawing is touched (a bad line
  // ends the command with the earlier faces as they were), then read again
  // as the faces are made, so the triangles are never all held at once.
  const std::string path = derived_path(point_file, ".tin");
  const auto cannot_open = [&] {
    host.alert("Could not open tin file.  Command terminates.\n");
    return status::error;
  };
  triangle t;
  {
    triangle_reader check;
    if (!check.open(path)) return cannot_open();
    while (check.next(t)) {
    }
    if (check.failed()) {
      host.alert(check.fault() + "\n");
      return status::error;
    }
  }
  triangle_reader in;
  if (!in.open(path)) return cannot_open();
  if (sink.make(layer_list(layer, kTinColour)) == make_status::no_list) {
    host.alert("SRF: Unable to make result buffer list for tin layer.\n");
    return status::error;
  }
  sink.eraselayer(layer);
  while (in.next(t)) {
    switch (sink.make(tin_face_list(layer, t))) {
      case make_status::made:
        break;
      case make_status::no_list:
        host.alert("Could not build list for triangle.  Command terminates.\n");
        return status::error;
      case make_status::not_made:
        host.alert("Could not add triangle to drawing.  Command terminates.\n");
        return status::error;
    }
  }
  if (in.failed()) {
    host.alert(in.fault() + "\n");
    return status::error;
  }
  sink.zoomextents();
  return status::normal;
}

}  // namespace terrain
