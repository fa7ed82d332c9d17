/*
 * Turns ZTNODE inserts into survey points by walking host data lists. select_nodes filters the
 * drawing and collectnodes walks the resulting set, handing each insert to readnode. readnode
 * takes the position from group 10, then steps entity by entity through the attributes that follow
 * the insert, using next_attribute. Every data list is held in an rb_ptr, so it is released on
 * each return path.
 */
#include "node_select.h"

#include <string_view>

namespace points {

namespace {

// An ASCII text in the plug-in's text form.
template <class Char>
std::basic_string<Char> ascii(std::string_view s) {
  // Each byte widens to one Char, which gives the right text only for ASCII, such as the fixed
  // messages here.
  return std::basic_string<Char>(s.begin(), s.end());
}

template <class Char>
void fail(std::string_view message) {
  acdbFail(ascii<Char>(message).c_str());
}

// The entity's type: group 0 (RTDXF0 in lists made for entmake).
std::wstring entitytype(const resbuf* data) {
  const resbuf* t = findgroup(data, 0);
  // Lists built for entmake carry the type under RTDXF0 instead of 0.
  if (!t) t = findgroup(data, RTDXF0);
  return t ? t->wstr() : std::wstring();
}

// How a message names an insert: its handle (group 5) when the host gives it.
std::string describe_insert(const resbuf* data) {
  const resbuf* h = findgroup(data, 5);
  return h ? "ZTNODE insert " + h->str() : std::string("A ZTNODE insert");
}

}  // namespace

const resbuf* findgroup(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == code) return rb;
  }
  return nullptr;
}

rb_ptr next_attribute(ads_name ent) {
  ads_name next = {0, 0};
  if (acdbEntNext(ent, next) != RTNORM) return nullptr;
  // ent is advanced before the type check, so even a null answer leaves the caller on the entity
  // that stopped the walk.
  ent[0] = next[0];
  ent[1] = next[1];
  rb_ptr data(acdbEntGet(ent));
  if (!data || entitytype(data.get()) != L"ATTRIB") return nullptr;
  return data;
}

template <>
std::wstring attribute_text<wchar_t>(const resbuf* data) {
  const resbuf* t = findgroup(data, 1);
  return t ? t->wstr() : std::wstring();
}

template <>
std::string attribute_text<char>(const resbuf* data) {
  const resbuf* t = findgroup(data, 1);
  return t ? t->str() : std::string();
}

template <class Char>
node_status readnode(const ads_name insert, const node_reading& how, nodepoint<Char>& node) {
  rb_ptr data(acdbEntGet(insert));
  const resbuf* at = findgroup(data.get(), 10);
  if (!at) return node_status::no_position;
  const double* p = at->rpoint();
  node.x = p[0];
  node.y = p[1];
  node.z = p[2];

  // The attributes follow the insert in their order; the second one carries
  // nothing the point files use, but it is stepped over all the same.
  ads_name ent = {insert[0], insert[1]};
  rb_ptr attribute = next_attribute(ent);
  if (!attribute) return node_status::few_attributes;
  // number_chars cuts the text first: with 32, a 40-character text has only its first 32
  // characters read for the number.
  node.number = leading_int<Char>(attribute_text<Char>(attribute.get()), how.number_chars);
  // Cleared before the early return so that a reused node never keeps an earlier insert's
  // description.
  node.description.clear();
  if (!how.description) return node_status::ok;
  // Two more steps: step 2 lands on attribute 2 and step 3 on attribute 3. With only two
  // attributes, step 3 meets the SEQEND and the insert counts as few_attributes.
  for (int step = 2; step <= 3; ++step) {
    attribute = next_attribute(ent);
    if (!attribute) return node_status::few_attributes;
  }
  node.description = attribute_text<Char>(attribute.get());
  return node_status::ok;
}

template <class Char>
int select_nodes(const Char* mode, ads_name ss) {
  // A one-item filter: acedSSGet keeps only entities whose group 2, the block name, is ZTNODE.
  resbuf filter;  // (2 . "ZTNODE"): inserts of the survey point block
  filter.restype = 2;
  filter.set_str(std::wstring(L"ZTNODE"));
  return acedSSGet(mode, nullptr, nullptr, &filter, ss);
}

template <class Char>
int collectnodes(const node_reading& how, std::vector<nodepoint<Char>>& nodes) {
  nodes.clear();
  ads_name ss = {0, 0};
  int status = select_nodes<Char>(nullptr, ss);
  if (status == RTCAN) return RTCAN;
  if (status != RTNORM) {
    fail<Char>("\nThere are no points in the drawing!");
    return RTERROR;
  }
  // Frees the set on every return below, including the RTERROR for a set without length.
  struct free_set {
    ads_name& ss;
    ~free_set() { acedSSFree(ss); }
  } release{ss};

  int32_t n = 0;
  if (acedSSLength(ss, &n) != RTNORM) {
    fail<Char>("\nThere are no points in the selection!");
    return RTERROR;
  }
  // A negative length reserves nothing, and the loop below then never runs.
  nodes.reserve(n > 0 ? static_cast<size_t>(n) : 0);
  // Walks from the last member down, so nodes holds the selection in reverse order.
  for (int32_t i = n - 1; i >= 0; --i) {
    ads_name insert = {0, 0};
    if (acedSSName(ss, i, insert) != RTNORM) continue;
    nodepoint<Char> node;
    node_status read = readnode(insert, how, node);
    if (read == node_status::ok) {
      nodes.push_back(std::move(node));
      continue;
    }
    rb_ptr data(acdbEntGet(insert));
    std::string what = describe_insert(data.get());
    if (read == node_status::no_position) {
      fail<Char>("\n" + what + " has no insertion point; it is skipped.");
    } else {
      fail<Char>("\n" + what + (how.description ? " has fewer than three attributes"
                                                 : " has no attributes") +
                 "; it is skipped.");
    }
  }
  if (nodes.empty()) {
    fail<Char>("\nThere are no points in the drawing!");
    return RTERROR;
  }
  return RTNORM;
}

// Only char and wchar_t are compiled here, so any other Char would fail to link.
template node_status readnode<char>(const ads_name, const node_reading&, nodepoint<char>&);
template node_status readnode<wchar_t>(const ads_name, const node_reading&, nodepoint<wchar_t>&);
template int select_nodes<char>(const char*, ads_name);
template int select_nodes<wchar_t>(const wchar_t*, ads_name);
template int collectnodes<char>(const node_reading&, std::vector<nodepoint<char>>&);
template int collectnodes<wchar_t>(const node_reading&, std::vector<nodepoint<wchar_t>>&);

}  // namespace points
