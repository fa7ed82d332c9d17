// The drawing database of the stand-in host: layers, block definitions and
// the model-space entities in drawing order.
//
// An entity is kept the way entget shows it: a list of DXF groups. Points
// are one group (10, 11, ...) holding x, y and z; the DXF files split them
// into codes 10/20/30. Groups 0 (type), 5 (handle), -1 (name) and 330
// (owner) are not in the list: they are fields of the record. The groups
// are packed (grouplist.h): a drawing of millions of 3DFACEs or polyline
// vertices holds little more than their coordinates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "grouplist.h"
#include "hosttypes.h"

namespace cadhost {

struct entity {
  int64_t handle = 0;     // group 5, also the entity name's id
  int64_t owner = 0;      // head (POLYLINE, INSERT) of a VERTEX, ATTRIB or SEQEND; else 0
  grouplist groups;
  entitytype type;        // group 0: LINE, LWPOLYLINE, POLYLINE, VERTEX, SEQEND, ...
  bool deleted = false;

  // First group of a code, or nothing.
  std::optional<group> find(int code) const { return groups.find(code); }
  bool has(int code) const { return groups.has(code); }
  std::string layer() const;  // group 8, "0" when absent
};

// Where each entity of the drawing lies in its list, by handle: one slot
// each for the run of handles from 0 that a drawing hands out, a map for
// handles far beyond it (as a file may hold).
class handleindex {
 public:
  std::optional<size_t> find(int64_t handle) const;
  size_t at(int64_t handle) const;  // throws std::out_of_range when absent
  bool count(int64_t handle) const { return find(handle).has_value(); }
  void set(int64_t handle, size_t position);

 private:
  std::vector<uint32_t> dense_;  // position + 1; 0: none
  std::unordered_map<int64_t, size_t> far_;
  uint64_t n_ = 0;
};

struct layer {
  std::string name;
  int color = 7;                    // group 62; negative when the layer is off
  std::string linetype = "CONTINUOUS";
  int flags = 0;                    // group 70
};

struct block {
  std::string name;                 // group 2
  hostpoint base{0, 0, 0};          // group 10
  int flags = 0;                    // group 70 (2: has attribute definitions)
  std::vector<entity> entities;     // ATTDEF, LINE, CIRCLE, ... in order
};

// A header variable as the file holds it: its name (group 9) and its
// groups in file order. A string value is held as its characters, any other
// value (number, point part, handle) as the text the file writes it with, so
// that saving writes every variable back as it was read.
struct header_variable {
  std::string name;
  std::vector<std::pair<int, std::wstring>> groups;
  bool operator==(const header_variable&) const = default;
};

// The extents that the last zoom set, for views of the drawing.
struct view {
  bool set = false;
  hostpoint min{0, 0, 0}, max{0, 0, 0};
};

struct drawing {
  std::string path;                 // file it was opened from or saved to; "" for a new one
  std::vector<layer> layers;        // layer "0" always first
  std::vector<block> blocks;
  std::vector<entity> entities;     // deleted ones stay flagged, so indexes are stable
  handleindex index;                 // handle -> position in entities
  int64_t nexthandle = 0x100;
  std::vector<header_variable> header;  // every DXF header variable read, in file order
  view zoom;

  drawing();
  layer* findlayer(const std::string& name);
  layer& ensurelayer(const std::string& name);  // creates with colour 7
  block* findblock(const std::string& name);
  const header_variable* find_header(const std::string& name) const;
  // The whole number a header variable holds ($INSUNITS 6), or nothing when
  // the drawing has no such variable or it holds no whole number.
  std::optional<int> header_int(const std::string& name) const;
  // Replaces the variable of the same name, or appends it.
  void set_header(header_variable v);
  entity* get(int64_t handle);                  // live entities only
  // Appends an entity (its handle given, or a new one when 0); answers its handle.
  int64_t append(entity e);
  // Extents of the live model-space entities; false when there are none.
  bool extents(hostpoint& min, hostpoint& max) const;
};

// Symbol names (layers, blocks, styles) compare without regard to ASCII case.
bool symbol_name_equal(const std::string& a, const std::string& b);

// ASCII DXF. Reading replaces `out` entirely; on failure `out` is untouched
// and `error` says why. Entities the drawing could not save as they are (a
// layer name empty or with characters no name may hold, an INSERT of a block
// the file lacks) are mended or left out; `notes` gets a line on each.
bool dxf_read(const std::string& path, drawing& out, std::string& error,
              std::vector<std::string>* notes = nullptr);
bool dxf_write(const std::string& path, const drawing& d, std::string& error);

}  // namespace cadhost
