// A small IntelliCAD-family plug-in that exercises the host services a
// terrain command uses: prompts, entities, selection, a dialog, the leader.
#include <cstdio>
#include <cwchar>

#include "sds.h"

namespace {

// Set by onok or oncancel while the dialog runs, and read by dialog() once dlg_start_dialog
// returns.
int accepted = 0;

void report(const wchar_t* what, int rc) { sds_printf(L"\n%ls -> %d", what, rc); }

// Each prompt's return code is printed. A cancel at the first prompt ends the command; any other
// result moves on to the next prompt.
int hello() {
  sds_point p;
  int rc = sds_getpoint(nullptr, L"\nPick a point: ", p);
  report(L"getpoint", rc);
  if (rc == RTCAN) return rc;
  if (rc == RTNORM) sds_printf(L" %f,%f,%f", p[0], p[1], p[2]);
  double r = 0;
  rc = sds_getreal(L"\nEnter a real: ", &r);
  report(L"getreal", rc);
  if (rc == RTNORM) sds_printf(L" %f", r);
  wchar_t kw[32];
  sds_initget(1, L"Yes No");
  rc = sds_getkword(L"\nContinue [Yes/No]: ", kw, 32);
  report(L"getkword", rc);
  if (rc == RTNORM) sds_printf(L" %ls", kw);
  resbuf file;
  rc = sds_getfiled(L"Select a file", L"", L"txt", 4, &file);
  report(L"getfiled", rc);
  if (rc == RTNORM) sds_printf(L" %ls", file.wstr().c_str());
  return RTNORM;
}

int draw() {
  // Each list is built, handed to entmake and then released. The layer is made first so that the
  // entities after it can be placed on ZT_Test.
  resbuf* l = sds_buildlist(RTDXF0, L"LAYER", 6, L"CONTINUOUS", 2, L"ZT_Test", 62, 3, RTNONE);
  report(L"layer", sds_entmake(l));
  sds_relrb(l);
  sds_point a = {0, 0, 0}, b = {10, 5, 1}, c = {10, 0, 2};
  l = sds_buildlist(RTDXF0, L"LINE", 8, L"ZT_Test", 10, a, 11, b, RTNONE);
  report(L"line", sds_entmake(l));
  sds_relrb(l);
  l = sds_buildlist(RTDXF0, L"3DFACE", 8, L"ZT_Test", 10, a, 11, b, 12, c, 13, a, RTNONE);
  report(L"3dface", sds_entmake(l));
  sds_relrb(l);
  // Group 66 1 means vertices follow and group 70 8 marks a 3D polyline; the VERTEX entities with
  // 70 32 and the closing SEQEND complete it.
  l = sds_buildlist(RTDXF0, L"POLYLINE", 8, L"ZT_Test", 66, 1, 10, a, 70, 8, RTNONE);
  report(L"polyline", sds_entmake(l));
  sds_relrb(l);
  // The arrays decay to pointers here, so each vertex gets its point through a pointer in the
  // list.
  for (auto* p : {a, b, c}) {
    l = sds_buildlist(RTDXF0, L"VERTEX", 8, L"ZT_Test", 10, p, 70, 32, RTNONE);
    report(L"vertex", sds_entmake(l));
    sds_relrb(l);
  }
  l = sds_buildlist(RTDXF0, L"SEQEND", 8, L"ZT_Test", RTNONE);
  report(L"seqend", sds_entmake(l));
  sds_relrb(l);
  // A list of the wrong shape is refused and makes nothing.
  l = sds_buildlist(RTDXF0, L"LINE", 10, a, RTNONE);
  report(L"line without end", sds_entmake(l));
  sds_relrb(l);
  report(L"zoom", icedCommandS(RTSTR, L"_zoom", RTSTR, L"_e", RTNONE));
  return RTNORM;
}

// Walks the drawing with entnext and prints each entity's type and layer.
int walk() {
  sds_name e;
  // A null first argument asks for the first entity; the loop ends when no next entity is
  // returned.
  int rc = sds_entnext(nullptr, e);
  while (rc == RTNORM) {
    resbuf* data = sds_entget(e);
    std::wstring type, layer, handle;
    for (resbuf* r = data; r; r = r->rbnext) {
      // Group 0 holds the entity type, 5 its handle and 8 its layer.
      if (r->restype == 0) type = r->wstr();
      if (r->restype == 5) handle = r->wstr();
      if (r->restype == 8) layer = r->wstr();
    }
    sds_printf(L"\n%ls %ls on %ls", type.c_str(), handle.c_str(), layer.c_str());
    sds_relrb(data);
    sds_name next;
    rc = sds_entnext(e, next);
    // sds_name is an array and cannot be assigned as a whole, so the next name is copied into e
    // element by element.
    e[0] = next[0];
    e[1] = next[1];
  }
  return RTNORM;
}

int selectlayer() {
  resbuf* filter = sds_buildlist(8, L"ZT_*", RTNONE);
  sds_name ss;
  // "X" selects from the whole drawing, with a filter on group 8 that matches every layer whose
  // name starts with ZT_.
  int rc = sds_ssget(L"X", nullptr, nullptr, filter, ss);
  sds_relrb(filter);
  report(L"ssget X", rc);
  // When nothing is selected, the function returns before sds_ssfree, since no set was filled.
  if (rc != RTNORM) return rc;
  long n = 0;
  sds_sslength(ss, &n);
  sds_printf(L"\n%ld selected", n);
  for (long i = 0; i < n; ++i) {
    sds_name e;
    sds_ssname(ss, i, e);
    // Every selected entity is deleted, working from index 0 up to the length reported by
    // sds_sslength.
    sds_entdel(e);
  }
  sds_ssfree(ss);
  return RTNORM;
}

void onok(sds_callback_packet* p) {
  wchar_t v[16];
  dlg_get_tile(p->dialog, L"value", v, 16);
  sds_printf(L"\nvalue is %ls", v);
  accepted = 1;
  // Closing with 1 makes 1 the status that dlg_start_dialog reports; oncancel closes with 0
  // instead.
  dlg_done_dialog(p->dialog, 1);
}
void oncancel(sds_callback_packet* p) {
  accepted = 0;
  dlg_done_dialog(p->dialog, 0);
}
void onvalue(sds_callback_packet* p) {
  double d;
  // Only a call with reason 2 checks the value: a value that is not numeric is reset to 1.5 and an
  // error is shown. Every other call clears the error.
  if (p->reason == 2 && sds_distof(p->value, -1, &d) != RTNORM) {
    dlg_set_tile(p->dialog, L"value", L"1.5");
    dlg_set_tile(p->dialog, L"error", L"Value must be numeric.");
  } else {
    dlg_set_tile(p->dialog, L"error", L"");
  }
}
void ontoggle(sds_callback_packet* p) {
  // A toggle value of "1" enables the edit box (mode 0); any other value disables it (mode 1).
  dlg_mode_tile(p->dialog, L"value", std::wcscmp(p->value, L"1") == 0 ? 0 : 1);
}

// The order matters: load the file, create the dialog, set the first tile values, attach the
// callbacks, then start. Start blocks until a callback calls dlg_done_dialog, and only after that
// is the file unloaded.
int dialog() {
  int id = 0;
  dlg_load_dialog(L"hosttest.dcl", &id);
  sds_hdlg h = nullptr;
  dlg_new_dialog(L"hosttest", id, nullptr, &h);
  accepted = 0;
  dlg_set_tile(h, L"value", L"1.5");
  dlg_set_tile(h, L"use", L"1");
  dlg_action_tile(h, L"value", onvalue);
  dlg_action_tile(h, L"use", ontoggle);
  dlg_action_tile(h, L"accept", onok);
  dlg_action_tile(h, L"cancel", oncancel);
  int status = -1;
  dlg_start_dialog(h, &status);
  dlg_unload_dialog(id);
  sds_printf(L"\naccepted %d status %d", accepted, status);
  return RTNORM;
}

int label() {
  sds_point p, t;
  if (sds_getpoint(nullptr, L"\nPick a point: ", p) != RTNORM) return RTNORM;
  if (sds_getpoint(p, L"\nPick point for text: ", t) != RTNORM) return RTNORM;
  wchar_t text[64];
  // Mode 2 formats the first point's x coordinate as a decimal number, which becomes the leader's
  // text.
  sds_rtos(p[0], 2, -1, text, 64);
  report(L"leader", icedCommandS(RTSTR, L"_leader", RTPOINT, p, RTPOINT, t, RTSTR, L"", RTSTR,
                                 text, RTSTR, L"", RTNONE));
  return RTNORM;
}

// (echoargs ...) answers its arguments as a list; (symvalue "name") the
// value of a LISP symbol; (dwgprefix) the drawing's folder.
int echoargs() {
  resbuf* a = sds_getargs();
  // The arguments go back unchanged as the function's list result, and the list is then released.
  sds_retlist(a);
  sds_relrb(a);
  return RTNORM;
}
int symvalue() {
  resbuf* a = sds_getargs();
  resbuf* v = nullptr;
  // A value is returned only when the first argument is a string naming a symbol that can be read;
  // otherwise no result is set.
  if (a && a->restype == RTSTR && sds_getsym(a->wstr().c_str(), &v) == RTNORM) sds_retlist(v);
  sds_relrb(v);
  sds_relrb(a);
  return RTNORM;
}
int pick() {
  sds_name e;
  sds_point p;
  int rc = sds_entsel(L"\nSelect a polyline: ", e, p);
  report(L"entsel", rc);
  if (rc != RTNORM) return rc;
  resbuf* data = sds_entget(e);
  for (resbuf* r = data; r; r = r->rbnext)
    if (r->restype == 0) sds_printf(L" %ls", r->wstr().c_str());
  sds_relrb(data);
  return RTNORM;
}

struct entry {
  const wchar_t* name;
  int (*fn)();
};
// An entry's position in this table is the function code passed to sds_defun at init and handed
// back at invocation.
const entry table[] = {{L"c:hello", hello},         {L"c:draw", draw},   {L"c:walk", walk},
                       {L"c:clearzt", selectlayer}, {L"c:dlg", dialog},  {L"c:label", label},
                       {L"echoargs", echoargs},     {L"symvalue", symvalue}, {L"c:pick", pick}};
const int count = sizeof table / sizeof table[0];

}  // namespace

CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int msg) {
  switch (msg) {
    case kInitAppMsg:
      for (int i = 0; i < count; ++i) sds_defun(table[i].name, i);
      return 0;
    case kUnloadAppMsg:
      return 3;  // stays loaded
    case kInvkSubrMsg: {
      int code = sds_getfuncode();
      // A code outside the table runs nothing, and the handler's return value is discarded; either
      // way the plug-in answers 0.
      if (code >= 0 && code < count) {
        int rc = table[code].fn();
        (void)rc;
      }
      return 0;
    }
    default:
      return 0;
  }
}
