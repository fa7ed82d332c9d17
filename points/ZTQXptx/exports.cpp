// The point exports: PNEZD, PENZD and XYZ files and the LandXML document.
#include <cstdlib>
#include <vector>

#include "aced.h"
#include "export_forms.h"
#include "node_select.h"
#include "point_file.h"
#include "ztqxptx.h"

namespace ztqxptx {

namespace {

// The point files: numbered points in ascending number, the XYZ form in the
// order of the selection (last member first).
int write_points(point_order order) {
  std::vector<node> nodes;
  // An empty filter is passed to collectnodes; a cancelled or failed selection returns its status
  // before any prompt and before any file is opened.
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  if (order != point_order::xyz) points::sortnodes(nodes);

  std::wstring path;
  status = points::ask_file<wchar_t>(L"Name of file to create", L"asc", 1, path);
  if (status != RTNORM) return status;
  // Bit 1 refuses an empty answer and only the keywords 1 and 2 are accepted, so the check below
  // needs only the first character.
  acedInitGet(1, L"1 2");
  wchar_t keyword[512] = {};
  status = acedGetKword(L"\nEnter 1 for comma delineator, or 2 for space: ", keyword);
  if (status != RTNORM) return status;
  delimiter delim = keyword[0] == L'1' ? delimiter::comma : delimiter::space;

  points::text_file<wchar_t> file;
  // The file is created only after every prompt has succeeded. The writes' results are not checked
  // one by one; close() alone decides between RTNORM and RTERROR.
  if (!file.create(path)) return RTERROR;
  for (const node& p : nodes) file.write(point_line(order, delim, p));
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace

int writepnezd() { return write_points(point_order::pnezd); }
int writepenzd() { return write_points(point_order::penzd); }
int writexyz() { return write_points(point_order::xyz); }

std::wstring manufacturer_url() {
  // The environment variable ZTQX_MANUFACTURER_URL, when set, replaces the built-in URL.
  const char* configured = std::getenv("ZTQX_MANUFACTURER_URL");
  return configured ? widen(configured) : std::wstring(L"http://www.vornsoftware.com");
}

int writelandxml() {
  std::vector<node> nodes;
  int status = points::collectnodes<wchar_t>({}, nodes);
  if (status != RTNORM) return status;
  points::sortnodes(nodes);

  resbuf cdate;
  // CDATE is read as a real and written with 8 decimals, the form that xmldatetime slices by
  // position.
  acedGetVar(L"CDATE", &cdate);
  wchar_t cdate_text[64] = {};
  acdbRToS(cdate.rreal(), 2, 8, cdate_text);
  xml_stamp stamp = xmldatetime(cdate_text);

  std::wstring path;
  // The stamp is taken before the file prompt, so it records when the selection ended rather than
  // when the file was named.
  status = points::ask_file<wchar_t>(L"Name of vornXML file to create", L"xml", 5, path);
  if (status != RTNORM) return status;

  points::text_file<wchar_t> file;
  if (!file.create(path)) return RTERROR;
  file.write(landxml_head(stamp, manufacturer_url()));
  for (const node& p : nodes) file.write(cg_point_line(p));
  file.write(landxml_tail());
  return file.close() ? RTNORM : RTERROR;
}

}  // namespace ztqxptx
