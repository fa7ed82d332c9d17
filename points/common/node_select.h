// Reading survey points (ZTNODE inserts) from the drawing through the
// AutoCAD-family host calls. The release-18 plug-ins use the wide forms
// (Char = wchar_t), the release-15 build the 8-bit forms (Char = char).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "aced.h"
#include "nodepoint.h"

namespace points {

// A host list released with acutRelRb.
struct release_rb {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using rb_ptr = std::unique_ptr<resbuf, release_rb>;

// The first item of a data list whose type is the group code, or null.
const resbuf* findgroup(const resbuf* list, int code);

// Steps `ent` to the entity after it and answers that entity's data list when
// it is an attribute (ATTRIB); null at the end of the drawing or when the
// entity is anything else (the SEQEND after the last attribute, the next
// entity of the drawing after an insert without attributes).
rb_ptr next_attribute(ads_name ent);

// The text (group 1) of an attribute's data list in the plug-in's text form.
template <class Char>
std::basic_string<Char> attribute_text(const resbuf* data);

// What a plug-in reads of an insert.
struct node_reading {
  size_t number_chars = 0;   // attribute-1 characters the number is read from; 0: all
  bool description = true;  // read attribute 3; the insert then needs three attributes
};

enum class node_status {
  ok,
  no_position,     // the insert has no insertion point (group 10)
  few_attributes,  // fewer attributes follow it than the reading needs
};

// Fills `node` from one insert: the insertion point, the number from the
// text of the attribute that follows it and, when asked, the description
// from the text of the third. Attribute tags are not looked at.
template <class Char>
node_status readnode(const ads_name insert, const node_reading& how, nodepoint<Char>& node);

// Selects the ZTNODE inserts: mode null lets the user select, "X" takes the
// whole drawing. Answers the host's status (RTNORM, RTERROR when none passes
// the filter, RTCAN when the user cancelled).
template <class Char>
int select_nodes(const Char* mode, ads_name ss);

// The survey points of a user selection, from the last member of the set to
// the first. Inserts that cannot be read are reported on the error line and
// left out. Answers RTNORM with at least one point; RTERROR after "There are
// no points in the drawing!" (or "... in the selection!" when the set has no
// length); RTCAN, silently, when the user cancelled the selection.
template <class Char>
int collectnodes(const node_reading& how, std::vector<nodepoint<Char>>& nodes);

}  // namespace points
