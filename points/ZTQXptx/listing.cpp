// The node listing: nodelist.txt in the drawing's folder.
#include <vector>

#include "aced.h"
#include "listing_forms.h"
#include "node_select.h"
#include "point_file.h"
#include "ztqxptx.h"

namespace ztqxptx {

namespace {

int write_listing(list_form form) {
  // DWGPREFIX ends in the folder separator.
  resbuf prefix;
  // The path is fixed: each run writes nodelist.txt next to the drawing, with no prompt.
  acedGetVar(L"DWGPREFIX", &prefix);
  std::wstring path = prefix.wstr() + L"nodelist.txt";

  std::vector<points::nodepoint<wchar_t>> nodes;
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  points::sortnodes(nodes);

  // The file is created only after the selection has succeeded; close() alone decides between
  // RTNORM and RTERROR.
  points::text_file<wchar_t> file;
  if (!file.create(path)) return RTERROR;
  file.write(node_list_head(form));
  for (const auto& p : nodes) file.write(node_list_record(form, p));
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace

// The two commands differ only in which plan coordinate comes first.
int writenodelist() { return write_listing(list_form::north_first); }
int writenodelist2() { return write_listing(list_form::east_first); }

}  // namespace ztqxptx
