// The point exports: PNEZD, PENZD and XYZ files and the LandXML document.
#include <cstdlib>
#include <vector>

#include "aced.h"
#include "exportforms.h"
#include "nodeselect.h"
#include "pointfile.h"
#include "ztqxptx.h"

namespace ztqxptx {

namespace {

// The point files: numbered points in ascending number, the XYZ form in the
// order of the selection (last member first).
int writepoints(pointorder order) {
  std::vector<node> nodes;
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  if (order != pointorder::xyz) points::sortnodes(nodes);

  std::wstring path;
  status = points::askfile<wchar_t>(L"Name of file to create", L"asc", 1, path);
  if (status != RTNORM) return status;
  acedInitGet(1, L"1 2");
  wchar_t keyword[512] = {};
  status = acedGetKword(L"\nEnter 1 for comma delineator, or 2 for space: ", keyword);
  if (status != RTNORM) return status;
  delimiter delim = keyword[0] == L'1' ? delimiter::comma : delimiter::space;

  points::textfile<wchar_t> file;
  if (!file.create(path)) return RTERROR;
  for (const node& p : nodes) file.write(pointline(order, delim, p));
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace

int writepnezd() { return writepoints(pointorder::pnezd); }
int writepenzd() { return writepoints(pointorder::penzd); }
int writexyz() { return writepoints(pointorder::xyz); }

std::wstring manufacturerurl() {
  const char* configured = std::getenv("ZTQX_MANUFACTURER_URL");
  return configured ? widen(configured) : std::wstring(L"http://www.vornsoftware.com");
}

int writelandxml() {
  std::vector<node> nodes;
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  points::sortnodes(nodes);

  resbuf cdate;
  acedGetVar(L"CDATE", &cdate);
  wchar_t cdatetext[64] = {};
  acdbRToS(cdate.rreal(), 2, 8, cdatetext);
  xmlstamp stamp = xmldatetime(cdatetext);

  std::wstring path;
  status = points::askfile<wchar_t>(L"Name of vornXML file to create", L"xml", 5, path);
  if (status != RTNORM) return status;

  points::textfile<wchar_t> file;
  if (!file.create(path)) return RTERROR;
  file.write(landxmlhead(stamp, manufacturerurl()));
  for (const node& p : nodes) file.write(cgpointline(p));
  file.write(landxmltail());
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace ztqxptx
