// Where the terrain core's drawing commands put their entities. The core
// builds each entity as the list of DXF groups the host's entmake takes; the
// binding turns a list into the host's resbuf list (group 0 as RTDXF0, every
// other group under its own code), makes the entity and releases the list.
// Tests pass a recording fake.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "records.h"

namespace terrain {

// One DXF group: code 0 (entity type), 2, 6, 8 (names) hold text; 62, 66, 70
// hold integers; 10 to 13 hold 3-D points; 40 to 48 (widths, sizes) hold
// reals.
struct dxfgroup {
  int code = 0;
  std::variant<std::string, int, point3, double> value;
};

using entity_list = std::vector<dxfgroup>;

enum class make_status {
  made,     // the host made the entity (entmake answered RTNORM)
  no_list,   // the resbuf list could not be built
  not_made,  // entmake answered something else
};

class entity_sink {
 public:
  virtual ~entity_sink() = default;

  // Builds the host's list, makes the entity (a POLYLINE's VERTEX and SEQEND
  // records follow as entities of their own) and releases the list.
  virtual make_status make(const entity_list& list) = 0;
  // Deletes every entity of the drawing on the layer (ssget "X" on group 8,
  // entdel of each member).
  virtual void eraselayer(const std::string& layer) = 0;
  // Zooms the drawing to its extents (the host's zoom command with "e").
  virtual void zoomextents() = 0;
};

// The LAYER record the drawing commands make for their target layer:
// (0 "LAYER") (6 "CONTINUOUS") (2 name) (62 colour).
inline entity_list layer_list(const std::string& name, int colour) {
  return {{0, std::string("LAYER")}, {6, std::string("CONTINUOUS")}, {2, name}, {62, colour}};
}

}  // namespace terrain
