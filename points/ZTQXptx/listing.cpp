// The node listing: nodelist.txt in the drawing's folder.
#include <vector>

#include "aced.h"
#include "listingforms.h"
#include "nodeselect.h"
#include "pointfile.h"
#include "ztqxptx.h"

namespace ztqxptx {

namespace {

int writelisting(listform form) {
  // DWGPREFIX ends in the folder separator.
  resbuf prefix;
  acedGetVar(L"DWGPREFIX", &prefix);
  std::wstring path = prefix.wstr() + L"nodelist.txt";

  std::vector<points::nodepoint<wchar_t>> nodes;
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  points::sortnodes(nodes);

  points::textfile<wchar_t> file;
  if (!file.create(path)) return RTERROR;
  file.write(nodelisthead(form));
  for (const auto& p : nodes) file.write(nodelistrecord(form, p));
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace

int writenodelist() { return writelisting(listform::northfirst); }
int writenodelist2() { return writelisting(listform::eastfirst); }

}  // namespace ztqxptx
