// The host API's function definitions, call arguments, LISP results and
// resbuf lists, for both families.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>

#include "aced.h"
#include "api_internal.h"
#include "session.h"

namespace cadhost {
namespace {

// ---- definitions ----------------------------------------------------------
int defun(const std::string& name, int code) {
  // Registers into the functions of the document being defined, or into the global table when no
  // document is being defined, keyed by lowercased name. A later defun of the same name in any
  // case replaces the earlier entry. An empty name, or no current messaging app, gives RTERROR.
  session& s = S();
  app* owner = current_messaging_app();
  if (name.empty() || !owner) return RTERROR;
  funcdef f;
  f.name = name;
  f.code = code;
  f.owner = owner;
  auto& table = s.defining ? s.defining->functions : s.globalfunctions;
  table[lower(name)] = f;
  return RTNORM;
}

int undef(const std::string& name, int code) {
  session& s = S();
  // Looks first in the document being defined, else the current document, and then in the global
  // table, so a document entry is removed before a global one with the same name.
  document* d = s.defining ? s.defining : s.current;
  auto drop = [&](std::map<std::string, funcdef>& m) {
    auto it = m.find(lower(name));
    // An entry is removed only when its code also matches, so a matching name with another code is
    // kept and RTERROR results.
    if (it != m.end() && it->second.code == code) {
      m.erase(it);
      return true;
    }
    return false;
  };
  if (d && drop(d->functions)) return RTNORM;
  return drop(s.globalfunctions) ? RTNORM : RTERROR;
}

int regfunc(int (*fn)(), int code) {
  session& s = S();
  app* owner = current_messaging_app();
  // Chooses the table the same way defun does, so regfunc only finds entries made while the same
  // document, or none, is being defined.
  auto& table = s.defining ? s.defining->functions : s.globalfunctions;
  for (auto& [k, f] : table)
    if (f.code == code && f.owner == owner) {
      f.direct = fn;
      return RTNORM;
    }
  return RTERROR;
}

callframe* frame() {
  session& s = S();
  // The innermost call is the back of the frame stack. Outside any call this is null, so every ret
  // function gives RTERROR and sds_getargs gives null.
  return s.frames.empty() ? nullptr : &s.frames.back();
}

int setresult(lisp::value v) {
  callframe* f = frame();
  if (!f) return RTERROR;
  // Clearing voided lets a later ret call override an earlier sds_retvoid; the last call in a
  // frame decides the result.
  f->result = std::move(v);
  f->voided = false;
  return RTNORM;
}

// Builds a new chain in the same order, so the caller owns it and can free it with sds_relrb
// without touching the frame's own args.
resbuf* copylist(const resbuf* rb) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (; rb; rb = rb->rbnext) {
    auto c = new resbuf;
    c->restype = rb->restype;
    c->resval = rb->resval;
    if (tail) tail->rbnext = c;
    else head = c;
    tail = c;
  }
  return head;
}

}  // namespace

}  // namespace cadhost

using namespace cadhost;

// ---- definition, arguments and results ---------------------------------
int sds_defun(const wchar_t* name, int code) { return defun(W(name), code); }
int sds_defun(const char* name, int code) { return defun(N(name), code); }
int sds_undef(const wchar_t* name, int code) { return undef(W(name), code); }
int sds_getfuncode() {
  callframe* f = frame();
  // Outside a call this returns RTERROR rather than a function code.
  return f ? f->funcode : RTERROR;
}
resbuf* sds_getargs() {
  callframe* f = frame();
  // Each call makes a fresh copy, which the caller must release.
  return f ? copylist(f->args) : nullptr;
}
int sds_retnil() { return setresult(nullptr); }
int sds_rett() { return setresult(lisp::make_t()); }
// Unlike sds_retnil, which stores a null value with voided false, this empties the result and
// marks the frame voided.
int sds_retvoid() {
  callframe* f = frame();
  if (!f) return RTERROR;
  f->result.reset();
  f->voided = true;
  return RTNORM;
}
int sds_retreal(double v) { return setresult(lisp::make_real(v)); }
int sds_retint(int v) { return setresult(lisp::make_int(v)); }
int sds_retstr(const wchar_t* s) { return setresult(lisp::make_string(W(s))); }
int sds_retstr(const char* s) { return setresult(lisp::make_string(N(s))); }
int sds_retpoint(const double p[3]) {
  // p must hold three doubles; the result is a three-element list of reals.
  return setresult(lisp::make_list(
      {lisp::make_real(p[0]), lisp::make_real(p[1]), lisp::make_real(p[2])}));
}
int sds_retlist(const resbuf* list) { return setresult(from_resbuf_list(list)); }

// The aced names forward to the same helpers, so both families share one function table and one
// frame stack.
int acedDefun(const wchar_t* name, int code) { return defun(W(name), code); }
int acedDefun(const char* name, int code) { return defun(N(name), code); }
int acedUndef(const wchar_t* name, int code) { return undef(W(name), code); }
int acedUndef(const char* name, int code) { return undef(N(name), code); }
int acedRegFunc(int (*fn)(), int code) { return regfunc(fn, code); }
int acedGetFunCode() { return sds_getfuncode(); }
resbuf* acedGetArgs() { return sds_getargs(); }
int acedRetNil() { return sds_retnil(); }
int acedRetT() { return sds_rett(); }
int acedRetVoid() { return sds_retvoid(); }
int acedRetReal(double v) { return sds_retreal(v); }
int acedRetInt(int v) { return sds_retint(v); }
int acedRetStr(const wchar_t* s) { return sds_retstr(s); }
int acedRetStr(const char* s) { return sds_retstr(s); }
int acedRetList(const resbuf* list) { return sds_retlist(list); }

// ---- lists --------------------------------------------------------------
resbuf* sds_newrb(int type) {
  auto rb = new resbuf;
  rb->restype = type;
  // resval starts as the zero or empty value of the kind that kind_of_type gives for the type; a
  // kind of none leaves resval as constructed.
  switch (kind_of_type(type)) {
    case valuekind::real: rb->resval = 0.0; break;
    case valuekind::integer: rb->resval = int32_t(0); break;
    case valuekind::point: rb->resval = hostpoint{0, 0, 0}; break;
    case valuekind::string: rb->resval = std::wstring(); break;
    case valuekind::name: rb->resval = hostname{0, 0}; break;
    case valuekind::none: break;
  }
  return rb;
}
int sds_relrb(resbuf* list) {
  // Frees the whole chain by following rbnext; a null list still gives RTNORM.
  while (list) {
    resbuf* next = list->rbnext;
    delete list;
    list = next;
  }
  return RTNORM;
}
resbuf* acutNewRb(int type) { return sds_newrb(type); }
int acutRelRb(resbuf* list) { return sds_relrb(list); }

// Only for memory from malloc; resbufs made with new here must go through sds_relrb instead.
void sds_free(void* p) { std::free(p); }
