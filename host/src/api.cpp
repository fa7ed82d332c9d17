// The host API of both families. Each service is written once (in the
// anonymous namespace or in database.cpp/geometry.cpp) and the sds_*, aced*,
// acdb* and acut* names, wide and 8-bit, forward to it.
#include <signal.h>
#include <unistd.h>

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

namespace fs = std::filesystem;

namespace cadhost {
// The app whose entry point the host is messaging at this moment; defun, regfunc and addCommand
// record it as the owner of what they define.
app* current_messaging_app();

namespace {

// Null text becomes the empty string, and wide text is turned into UTF-8 by narrow, so each
// service below works on one 8-bit form whichever twin was called.
std::string W(const wchar_t* s) { return s ? narrow(s) : std::string(); }
std::string N(const char* s) { return s ? std::string(s) : std::string(); }

// ---- definitions ----------------------------------------------------------
int defun(const std::string& name, int code) {
  // A call made outside an entry-point message has no owner and fails with RTERROR, as does an
  // empty name. The key is lowercased, so names match without regard to case. A second defun of
  // the same name replaces the earlier entry as a whole. Definitions go to the drawing being
  // defined when there is one, and to the global table otherwise.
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

// The current (or defining) drawing is searched before the global table. An entry is dropped only
// when its code matches too: undef("ZTVOL", 3) leaves an entry defined under code 2 in place and
// answers RTERROR unless the global table holds a match.
int undef(const std::string& name, int code) {
  session& s = S();
  document* d = s.defining ? s.defining : s.current;
  auto drop = [&](std::map<std::string, funcdef>& m) {
    auto it = m.find(lower(name));
    if (it != m.end() && it->second.code == code) {
      m.erase(it);
      return true;
    }
    return false;
  };
  if (d && drop(d->functions)) return RTNORM;
  return drop(s.globalfunctions) ? RTNORM : RTERROR;
}

// This searches the same table defun chose, for an entry with this code owned by the same app. It
// must therefore follow defun within the same message, as AcRxArxApp::entry does on kLoadDwgMsg.
// If two entries share a code, the first in lowercase name order takes the handler.
int regfunc(int (*fn)(), int code) {
  session& s = S();
  app* owner = current_messaging_app();
  auto& table = s.defining ? s.defining->functions : s.globalfunctions;
  for (auto& [k, f] : table)
    if (f.code == code && f.owner == owner) {
      f.direct = fn;
      return RTNORM;
    }
  return RTERROR;
}

// The innermost running call is the back of s.frames. Outside any plug-in call this is null, which
// makes getfuncode, getargs and every ret* answer RTERROR or null.
callframe* frame() {
  session& s = S();
  return s.frames.empty() ? nullptr : &s.frames.back();
}

// Clearing voided lets a later ret* override an earlier sds_retvoid; the last result set in a call
// is the one LISP receives.
int setresult(lisp::value v) {
  callframe* f = frame();
  if (!f) return RTERROR;
  f->result = std::move(v);
  f->voided = false;
  return RTNORM;
}

// A link-by-link deep copy that keeps the order; null gives null. The caller owns the copy and
// releases it with sds_relrb.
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

// ---- messages -----------------------------------------------------------
std::string vformat(const char* fmt, va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap2);
  va_end(ap2);
  if (n < 0) return fmt;
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

// vswprintf does not report the size it needs; it answers a negative number when the buffer is too
// small. The buffer therefore doubles (256, 512, ...) until the text fits, or it passes 16M units
// and the raw format is answered instead.
std::string vformat(const wchar_t* fmt, va_list ap) {
  std::wstring buf(256, L'\0');
  for (;;) {
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vswprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    if (n >= 0) {
      buf.resize(static_cast<size_t>(n));
      return narrow(buf);
    }
    if (buf.size() > (1u << 24)) return narrow(fmt);
    buf.resize(buf.size() * 2);
  }
}

// ---- break and progress -------------------------------------------------
volatile sig_atomic_t breakflag = 0;
// The signal handler only sets the flag; sds_usrbrk reads it and clears it.
void onbreak(int) { breakflag = 1; }
// progress_last is the percentage last drawn (-1 when nothing has been drawn yet); progress_on is
// true between sds_progressstart and sds_progressstop.
int progress_last = -1;
bool progress_on = false;

// ---- input ----------------------------------------------------------------
int initflags = 0;
// Together with initflags, this holds what initget set, waiting for the next input call to take
// it.
std::vector<std::string> keywords;

// Handing the settings over and resetting them means an initget applies to one prompt only. A
// second input call without a new initget sees flags 0 and no keywords.
void takeinit(int& flags, std::vector<std::string>& kw) {
  flags = initflags;
  kw = keywords;
  initflags = 0;
  keywords.clear();
}

// Accepts "x,y" or "x,y,z", with z taken as 0 when missing. A leading @ makes the point relative
// to base: "@3,4" with base (1,1,0) gives (4,5,0). A single number, a part parse_number refuses,
// or @ with no base makes the text invalid. out is written only on success.
bool parsepoint(const std::string& text, const double* base, double out[3]) {
  std::string t = text;
  bool rel = !t.empty() && t[0] == '@';
  if (rel) t = t.substr(1);
  double v[3] = {0, 0, 0};
  int n = 0;
  size_t pos = 0;
  while (n < 3) {
    size_t comma = t.find(',', pos);
    std::string part = t.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    double d;
    if (!parse_number(part, d)) return false;
    v[n++] = d;
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (n < 2 || pos > t.size()) return false;
  if (n == 3 && t.find(',', pos) != std::string::npos) return false;
  if (rel) {
    if (!base) return false;
    for (int k = 0; k < 3; ++k) v[k] += base[k];
  }
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return true;
}

// Re-prompts until it gets a valid point. Bit 1 of the initget flags refuses an empty answer;
// without it, an empty answer gives RTNONE. End of input, a cancel, or reject_line answering true
// ends the call with RTCAN. Keywords are taken but never matched here.
int getpoint(const double* base, const std::string& prompt, double result[3]) {
  int flags;
  std::vector<std::string> kw;
  takeinit(flags, kw);
  for (;;) {
    std::string line;
    switch (prompt_line(prompt, line)) {
      case answer::eof:
      case answer::cancel: return RTCAN;
      case answer::none:
        if (flags & 1) {
          if (reject_line("A point is required.")) return RTCAN;
          continue;
        }
        return RTNONE;
      case answer::value: break;
    }
    if (parsepoint(line, base, result)) return RTNORM;
    if (reject_line("Invalid point: \"" + line + "\". Enter x,y or x,y,z.")) return RTCAN;
  }
}

// Follows the same loop as getpoint, but an empty answer without bit 1 gives RTERROR rather than
// RTNONE, and sds_getint inherits that.
int getreal(const std::string& prompt, double* value) {
  int flags;
  std::vector<std::string> kw;
  takeinit(flags, kw);
  for (;;) {
    std::string line;
    switch (prompt_line(prompt, line)) {
      case answer::eof:
      case answer::cancel: return RTCAN;
      case answer::none:
        if (flags & 1) {
          if (reject_line("A number is required.")) return RTCAN;
          continue;
        }
        return RTERROR;  // no value given
      case answer::value: break;
    }
    double d;
    if (parse_number(line, d)) {
      *value = d;
      return RTNORM;
    }
    if (reject_line("Requires a number: \"" + line + "\".")) return RTCAN;
  }
}

// Matching ignores case. An exact match wins at once; otherwise exactly one keyword must begin
// with the answer. With keywords "Yes Yesterday", "yes" gives Yes, while "ye" matches both and is
// rejected with the option list. The result is the keyword as initget spelled it, not as it was
// typed.
int getkword(const std::string& prompt, std::string& result) {
  int flags;
  std::vector<std::string> kw;
  takeinit(flags, kw);
  for (;;) {
    std::string line;
    switch (prompt_line(prompt, line)) {
      case answer::eof:
      case answer::cancel: return RTCAN;
      case answer::none:
        if (flags & 1) {
          if (reject_line("An option keyword is required.")) return RTCAN;
          continue;
        }
        return RTNONE;
      case answer::value: break;
    }
    const std::string* hit = nullptr;
    int prefixhits = 0;
    for (auto& k : kw) {
      if (lower(k) == lower(line)) {
        hit = &k;
        prefixhits = 1;
        break;
      }
      if (lower(k).rfind(lower(line), 0) == 0) {
        hit = &k;
        ++prefixhits;
      }
    }
    if (hit && prefixhits == 1) {
      result = *hit;
      return RTNORM;
    }
    std::string list;
    for (auto& k : kw) list += (list.empty() ? "" : "/") + k;
    if (reject_line("Invalid option keyword \"" + line + "\". Options: " + list + ".")) return RTCAN;
  }
}

// The prompt is built from its parts: title "Save", default "a.txt" and extension "csv" give
// "\nSave <a.txt> (*.csv): ". The flags are ignored. An empty answer cancels (RTCAN) rather than
// taking the default. A null result still answers RTNORM.
int getfiled(const std::string& title, const std::string& def, const std::string& ext, int flags,
             resbuf* result) {
  std::string prompt = "\n" + title;
  if (!def.empty()) prompt += " <" + def + ">";
  if (!ext.empty()) prompt += " (*." + ext + ")";
  prompt += ": ";
  (void)flags;
  std::string line;
  switch (prompt_line(prompt, line)) {
    case answer::eof:
    case answer::cancel:
    case answer::none: return RTCAN;
    case answer::value: break;
  }
  if (result) {
    result->restype = RTSTR;
    result->resval = widen(line);
  }
  return RTNORM;
}

// ---- variables --------------------------------------------------------
double clock_cdate() {
  // A real CDATE stored by setvar comes first, then the CADHOST_CDATE environment variable, then
  // the clock. The form is YYYYMMDD.HHMMSS followed by milliseconds: 14:05:09.250 gives a fraction
  // of .14050925, since 250 ms divided by 1e9 lands in the seventh to ninth decimals.
  if (auto v = S().sysvars.find("CDATE"); v != S().sysvars.end())
    if (auto d = std::get_if<double>(&v->second)) return *d;
  if (const char* e = std::getenv("CADHOST_CDATE")) return std::atof(e);
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm;
  localtime_r(&ts.tv_sec, &tm);
  double date = (tm.tm_year + 1900) * 10000.0 + (tm.tm_mon + 1) * 100.0 + tm.tm_mday;
  double time = tm.tm_hour / 100.0 + tm.tm_min / 10000.0 + tm.tm_sec / 1000000.0 +
                (ts.tv_nsec / 1000000) / 1000000000.0;
  return date + time;
}

// The name is uppercased. Four computed variables are answered first. Any other name is read from
// sysvars, with restype taken from the alternative held: a real gives RTREAL, an integer RTSHORT,
// a point RT3DPOINT, and anything else RTSTR. A name never set answers RTERROR.
int getvar(const std::string& name, resbuf* out) {
  std::string n = upper(name);
  session& s = S();
  drawing& d = current_drawing();
  if (n == "DWGPREFIX") {
    // An unsaved drawing takes the working folder. The prefix always ends in '/', so a file name
    // can be appended to it directly.
    fs::path folder = d.path.empty() ? fs::current_path() : fs::path(d.path).parent_path();
    std::string f = folder.string();
    if (f.empty() || f.back() != '/') f += '/';
    out->restype = RTSTR;
    out->resval = widen(f);
    return RTNORM;
  }
  if (n == "DWGNAME") {
    out->restype = RTSTR;
    out->resval = widen(d.path.empty() ? "Drawing1.dwg" : fs::path(d.path).filename().string());
    return RTNORM;
  }
  if (n == "CDATE") {
    out->restype = RTREAL;
    out->resval = clock_cdate();
    return RTNORM;
  }
  if (n == "LUPREC") {
    out->restype = RTSHORT;
    out->resval = int32_t(luprec());
    return RTNORM;
  }
  auto it = s.sysvars.find(n);
  if (it == s.sysvars.end()) return RTERROR;
  out->resval = it->second;
  if (std::holds_alternative<double>(it->second)) out->restype = RTREAL;
  else if (std::holds_alternative<int32_t>(it->second)) out->restype = RTSHORT;
  else if (std::holds_alternative<hostpoint>(it->second)) out->restype = RT3DPOINT;
  else out->restype = RTSTR;
  return RTNORM;
}

// A symbol that is unset or nil still answers RTNORM, as a single RTNIL link. Either way the
// caller releases the list with sds_relrb.
int getsym(const std::string& name, resbuf** value) {
  lisp::value v = S().lispenv.get(name);
  if (!v) {
    auto rb = new resbuf;
    rb->restype = RTNIL;
    *value = rb;
    return RTNORM;
  }
  *value = to_resbuf({v});
  return RTNORM;
}

// Copies at most cap-1 units and always writes a terminator. "abcdef" with cap 4 gives "abc" and
// RTINPUTTRUNCATED. A null buffer or a zero cap answers RTERROR and writes nothing. The wide form
// converts first, so cap counts wchar_t units; the 8-bit form counts UTF-8 bytes.
template <class C>
int copyout(const std::string& text, C* buf, size_t cap) {
  if (!buf || cap == 0) return RTERROR;
  if constexpr (sizeof(C) == 1) {
    size_t n = std::min(text.size(), cap - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return n == text.size() ? RTNORM : RTINPUTTRUNCATED;
  } else {
    std::wstring w = widen(text);
    size_t n = std::min(w.size(), cap - 1);
    for (size_t i = 0; i < n; ++i) buf[i] = w[i];
    buf[n] = 0;
    return n == w.size() ? RTNORM : RTINPUTTRUNCATED;
  }
}

}  // namespace

// Answers 4 when LUPREC is unset or not held as an integer.
int luprec() {
  auto& vars = S().sysvars;
  auto it = vars.find("LUPREC");
  if (it != vars.end())
    if (auto i = std::get_if<int32_t>(&it->second)) return *i;
  return 4;
}

// DWGPREFIX and DWGNAME are computed by getvar and refuse writes. LUPREC takes only an
// integer-kind value from 0 to 8. CDATE stores rreal(), which is 0 for a non-real link. Every
// other value is stored without its restype, which getvar derives again from the stored
// alternative. So an RTPOINT comes back as RT3DPOINT.
int setvar(const std::string& name, const resbuf* v) {
  std::string n = upper(name);
  if (!v) return RTERROR;
  if (n == "DWGPREFIX" || n == "DWGNAME") return RTERROR;  // read-only
  if (n == "LUPREC") {
    int p = v->rint();
    if (kind_of_type(v->restype) != valuekind::integer || p < 0 || p > 8) return RTERROR;
    S().sysvars[n] = int32_t(p);
    return RTNORM;
  }
  if (n == "CDATE") {
    S().sysvars[n] = v->rreal();
    return RTNORM;
  }
  // A real system variable takes an integer as the real of that value, as
  // (setvar "TEXTSIZE" 10) is typed.
  auto held = S().sysvars.find(n);
  // TEXTSIZE counts as real even before it is first set. Any other name counts as real only once
  // it already holds a real: setting 10 after 2.5 stores 10.0.
  bool real = n == "TEXTSIZE" ||
              (held != S().sysvars.end() && std::holds_alternative<double>(held->second));
  if (real && std::holds_alternative<int32_t>(v->resval)) {
    S().sysvars[n] = static_cast<double>(std::get<int32_t>(v->resval));
    return RTNORM;
  }
  S().sysvars[n] = v->resval;
  return RTNORM;
}

// The alert is written to the transcript and returns at once; it does not wait for an answer.
int do_alert(const std::string& text) {
  transcript(mark::alert, text);
  return RTNORM;
}
void do_fail(const std::string& text) { transcript(mark::error, text); }
// Until this runs, Ctrl-C never sets breakflag, and sds_usrbrk sees only script breaks.
void install_break_handler() { signal(SIGINT, onbreak); }

}  // namespace cadhost

using namespace cadhost;

// ---- definition, arguments and results ---------------------------------
int sds_defun(const wchar_t* name, int code) { return defun(W(name), code); }
int sds_defun(const char* name, int code) { return defun(N(name), code); }
int sds_undef(const wchar_t* name, int code) { return undef(W(name), code); }
int sds_getfuncode() {
  callframe* f = frame();
  return f ? f->funcode : RTERROR;
}
// Each call returns a fresh copy of the frame's arguments, which the caller must release; the
// frame keeps its own list.
resbuf* sds_getargs() {
  callframe* f = frame();
  return f ? copylist(f->args) : nullptr;
}
int sds_retnil() { return setresult(nullptr); }
int sds_rett() { return setresult(lisp::make_t()); }
// A void result is kept apart from nil: the value is emptied and the voided mark is what tells
// them apart.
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
// A point is returned to LISP as a list of three reals; z is always included.
int sds_retpoint(const double p[3]) {
  return setresult(lisp::make_list(
      {lisp::make_real(p[0]), lisp::make_real(p[1]), lisp::make_real(p[2])}));
}
int sds_retlist(const resbuf* list) { return setresult(from_resbuf_list(list)); }

int acedDefun(const wchar_t* name, int code) { return defun(W(name), code); }
int acedDefun(const char* name, int code) { return defun(N(name), code); }
int acedUndef(const wchar_t* name, int code) { return undef(W(name), code); }
int acedUndef(const char* name, int code) { return undef(N(name), code); }
// Only the table owned by the app being messaged is searched, so this must come after acedDefun
// within the same message.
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
  // The value starts as the zero of the kind the type carries, so the readers and the variant
  // agree from the start: sds_newrb(RTSTR) holds an empty wide string. Types of kind none keep
  // monostate.
  auto rb = new resbuf;
  rb->restype = type;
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
// Releases the whole chain by following rbnext; null is accepted. Every link must come from new,
// as sds_newrb, copylist and getsym make them.
int sds_relrb(resbuf* list) {
  while (list) {
    resbuf* next = list->rbnext;
    delete list;
    list = next;
  }
  return RTNORM;
}
resbuf* acutNewRb(int type) { return sds_newrb(type); }
int acutRelRb(resbuf* list) { return sds_relrb(list); }

// ---- user input ---------------------------------------------------------
static int initget(int flags, const std::string& kw) {
  // Replaces any earlier settings no input call has used yet.
  initflags = flags;
  keywords.clear();
  size_t p = 0;
  while (p < kw.size()) {
    size_t q = kw.find(' ', p);
    std::string k = kw.substr(p, q == std::string::npos ? std::string::npos : q - p);
    // Keywords are split on single spaces, and the empty pieces that runs of spaces leave are
    // dropped: "Yes  No" gives {Yes, No}.
    if (!k.empty()) keywords.push_back(k);
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return RTNORM;
}
int sds_initget(int flags, const wchar_t* kw) { return initget(flags, W(kw)); }
int sds_initget(int flags, const char* kw) { return initget(flags, N(kw)); }
int acedInitGet(int flags, const wchar_t* kw) { return initget(flags, W(kw)); }
int acedInitGet(int flags, const char* kw) { return initget(flags, N(kw)); }

int sds_getkword(const wchar_t* prompt, wchar_t* result, size_t cap) {
  std::string r;
  int rc = getkword(W(prompt), r);
  // The keyword is copied only on RTNORM. A truncated copy still answers RTNORM, because copyout's
  // status is not passed on.
  if (rc == RTNORM) copyout(r, result, cap);
  return rc;
}
int sds_getkword(const char* prompt, char* result, size_t cap) {
  std::string r;
  int rc = getkword(N(prompt), r);
  if (rc == RTNORM) copyout(r, result, cap);
  return rc;
}
int acedGetKword(const wchar_t* prompt, wchar_t* result, size_t cap) {
  return sds_getkword(prompt, result, cap);
}
int acedGetKword(const char* prompt, char* result, size_t cap) {
  return sds_getkword(prompt, result, cap);
}
int sds_getreal(const wchar_t* prompt, double* v) { return getreal(W(prompt), v); }
int sds_getreal(const char* prompt, double* v) { return getreal(N(prompt), v); }
int acedGetReal(const wchar_t* prompt, double* v) { return getreal(W(prompt), v); }
int acedGetReal(const char* prompt, double* v) { return getreal(N(prompt), v); }
// Reads a real and truncates it toward zero: 3.9 gives 3 and -2.7 gives -2. An empty answer gives
// RTERROR, as it does in getreal.
int sds_getint(const wchar_t* prompt, int* v) {
  double d;
  int rc = getreal(W(prompt), &d);
  if (rc == RTNORM) *v = static_cast<int>(d);
  return rc;
}
// allowspaces is ignored, and an empty answer is accepted as an empty string.
int sds_getstring(int, const wchar_t* prompt, wchar_t* result, size_t cap) {
  std::string line;
  switch (prompt_line(W(prompt), line)) {
    case answer::eof:
    case answer::cancel: return RTCAN;
    default: break;
  }
  // Every copyout failure, including a null buffer, is reported as RTINPUTTRUNCATED.
  return copyout(line, result, cap) == RTNORM ? RTNORM : RTINPUTTRUNCATED;
}
int sds_getpoint(const double* base, const wchar_t* prompt, sds_point r) {
  return getpoint(base, W(prompt), r);
}
int sds_getpoint(const double* base, const char* prompt, sds_point r) {
  return getpoint(base, N(prompt), r);
}
int acedGetPoint(const double* base, const wchar_t* prompt, ads_point r) {
  return getpoint(base, W(prompt), r);
}
int acedGetPoint(const double* base, const char* prompt, ads_point r) {
  return getpoint(base, N(prompt), r);
}
int sds_getfiled(const wchar_t* t, const wchar_t* d, const wchar_t* e, int f, resbuf* r) {
  return getfiled(W(t), W(d), W(e), f, r);
}
int sds_getfiled(const char* t, const char* d, const char* e, int f, resbuf* r) {
  return getfiled(N(t), N(d), N(e), f, r);
}
int acedGetFileD(const wchar_t* t, const wchar_t* d, const wchar_t* e, int f, resbuf* r) {
  return getfiled(W(t), W(d), W(e), f, r);
}
int acedGetFileD(const char* t, const char* d, const char* e, int f, resbuf* r) {
  return getfiled(N(t), N(d), N(e), f, r);
}

// ---- variables --------------------------------------------------------
int sds_getvar(const wchar_t* name, resbuf* r) { return r ? getvar(W(name), r) : RTERROR; }
int sds_getvar(const char* name, resbuf* r) { return r ? getvar(N(name), r) : RTERROR; }
int sds_setvar(const wchar_t* name, const resbuf* v) { return setvar(W(name), v); }
int sds_getsym(const wchar_t* name, resbuf** v) { return getsym(W(name), v); }
int sds_getsym(const char* name, resbuf** v) { return getsym(N(name), v); }
// The list becomes a single LISP value; the symbol is set even when the conversion yields nil.
int sds_putsym(const wchar_t* name, const resbuf* v) {
  S().lispenv.set(W(name), from_resbuf_single(v));
  return RTNORM;
}
int acedGetVar(const wchar_t* name, resbuf* r) { return sds_getvar(name, r); }
int acedGetVar(const char* name, resbuf* r) { return sds_getvar(name, r); }
int acedSetVar(const wchar_t* name, const resbuf* v) { return setvar(W(name), v); }
int acedGetSym(const wchar_t* name, resbuf** v) { return getsym(W(name), v); }
int acedGetSym(const char* name, resbuf** v) { return getsym(N(name), v); }

// ---- conversions ------------------------------------------------------
int sds_rtos(double v, int mode, int prec, wchar_t* text, size_t cap) {
  // Here any copy shortfall, truncation included, is RTERROR, unlike the input calls.
  std::string s;
  if (format_rtos(v, mode, prec, s) != RTNORM) return RTERROR;
  return copyout(s, text, cap) == RTNORM ? RTNORM : RTERROR;
}
int sds_rtos(double v, int mode, int prec, char* text, size_t cap) {
  std::string s;
  if (format_rtos(v, mode, prec, s) != RTNORM) return RTERROR;
  return copyout(s, text, cap) == RTNORM ? RTNORM : RTERROR;
}
int acdbRToS(double v, int mode, int prec, wchar_t* text, size_t cap) {
  return sds_rtos(v, mode, prec, text, cap);
}
int acdbRToS(double v, int mode, int prec, char* text, size_t cap) {
  return sds_rtos(v, mode, prec, text, cap);
}
int sds_distof(const wchar_t* text, int unit, double* v) {
  return parse_distance(W(text), unit, v);
}
int sds_distof(const char* text, int unit, double* v) { return parse_distance(N(text), unit, v); }
int acdbDisToF(const wchar_t* text, int unit, double* v) { return sds_distof(text, unit, v); }
int acdbDisToF(const char* text, int unit, double* v) { return sds_distof(text, unit, v); }

// ---- geometry ---------------------------------------------------------
int acutPolar(const double* from, double angle, double dist, ads_point r) {
  // The ARX form always answers RTNORM, since sds_polar answers nothing.
  sds_polar(from, angle, dist, r);
  return RTNORM;
}
double acutAngle(const double* a, const double* b) { return sds_angle(a, b); }
double acutDistance(const double* a, const double* b) { return sds_distance(a, b); }
int acdbInters(const double* a1, const double* a2, const double* b1, const double* b2, int on,
               ads_point r) {
  return sds_inters(a1, a2, b1, b2, on, r);
}

// ---- messages ---------------------------------------------------------
// Every printf of both families writes the formatted text to the command line.
template <class C>
static int printline(const C* fmt, va_list ap) {
  // The formatted text goes to the transcript whole; newlines in it are not touched here.
  transcript(mark::plain, vformat(fmt, ap));
  return RTNORM;
}
int sds_printf(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int rc = printline(fmt, ap);
  va_end(ap);
  return rc;
}
int sds_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int rc = printline(fmt, ap);
  va_end(ap);
  return rc;
}
int acutPrintf(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int rc = printline(fmt, ap);
  va_end(ap);
  return rc;
}
int acutPrintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int rc = printline(fmt, ap);
  va_end(ap);
  return rc;
}
int sds_alert(const wchar_t* t) { return do_alert(W(t)); }
int sds_alert(const char* t) { return do_alert(N(t)); }
int acedAlert(const wchar_t* t) { return do_alert(W(t)); }
int acedAlert(const char* t) { return do_alert(N(t)); }
void sds_fail(const wchar_t* t) { do_fail(W(t)); }
void sds_fail(const char* t) { do_fail(N(t)); }
void acdbFail(const wchar_t* t) { do_fail(W(t)); }
void acdbFail(const char* t) { do_fail(N(t)); }

// ---- break and progress -------------------------------------------------
int sds_usrbrk() {
  // A SIGINT or a break queued by a script run is reported once, because the flag is cleared. The
  // answer is 1 or 0, not a status code.
  if (breakflag || take_script_break()) {
    breakflag = 0;
    report_break();
    return 1;
  }
  return 0;
}
int acedUsrBrk() { return sds_usrbrk(); }

static void drawbar(int pct) {
  // A bar of 50 cells, one '#' for each 2 percent: 37 gives 18 '#' and 32 spaces, then " 37%".
  int filled = pct / 2;
  show_progress("[" + std::string(static_cast<size_t>(filled), '#') +
                std::string(static_cast<size_t>(50 - filled), ' ') + "] " +
                std::to_string(pct) + "%");
}
int sds_progressstart() {
  // Resetting progress_last to -1 ensures the first percentage is always drawn.
  progress_on = true;
  progress_last = -1;
  return RTNORM;
}
int sds_progresspercent(int pct) {
  // Values are clamped to 0 through 100, and the bar is redrawn only when the clamped value
  // changes, so repeated calls with the same value draw nothing.
  if (!progress_on) return RTERROR;
  if (pct < 0) pct = 0;
  if (pct > 100) pct = 100;
  if (pct != progress_last) drawbar(pct);
  progress_last = pct;
  return RTNORM;
}
int sds_progressstop() {
  // The bar line is cleared only when something was drawn.
  if (progress_on && progress_last >= 0) show_progress("");
  progress_on = false;
  return RTNORM;
}

// std::free pairs only with malloc-family memory; resbuf links made with new are released through
// sds_relrb.
void sds_free(void* p) { std::free(p); }

// ---- ObjectARX runtime stand-ins ----------------------------------------
AcRxObject::~AcRxObject() = default;

namespace {
// Single instances that the system registry and the acrx/aced getters hand out.
AcRxDynamicLinker linker;
AcEdCommandStack cmdstack;
AcRxDictionary sysregistry;

// The message packet pointer serves as the app's identity. A pointer matching no loaded app gives
// null, and the linker calls then answer false.
app* asapp(void* id) {
  for (auto& a : S().apps)
    if (a.get() == id) return a.get();
  return nullptr;
}
}  // namespace

AcRxObject* AcRxDictionary::at(const wchar_t* key) const { return at(W(key).c_str()); }
// Only these two keys are known, and every other key gives null. The wide form converts its key
// and comes here.
AcRxObject* AcRxDictionary::at(const char* key) const {
  std::string k = N(key);
  if (k == "DynamicLinker") return &linker;
  if (k == "ACAD_REGISTERED_COMMANDS") return &cmdstack;
  return nullptr;
}
AcRxDictionary* acrxSysRegistry() { return &sysregistry; }
AcRxDynamicLinker* acrxDynamicLinker() { return &linker; }
AcEdCommandStack* acedRegCmds() { return &cmdstack; }

// Unlocking only marks the app; no unload happens here.
bool AcRxDynamicLinker::unlockApplication(void* id) const {
  app* a = asapp(id);
  if (a) a->unlocked = true;
  return a != nullptr;
}
bool AcRxDynamicLinker::lockApplication(void* id) const {
  app* a = asapp(id);
  if (a) a->unlocked = false;
  return a != nullptr;
}
bool AcRxDynamicLinker::registerAppMDIAware(void* id) const {
  app* a = asapp(id);
  if (a) a->mdiaware = true;
  return a != nullptr;
}
bool AcRxDynamicLinker::registerAppNotMDIAware(void* id) const {
  app* a = asapp(id);
  if (a) a->mdiaware = false;
  return a != nullptr;
}

// A global name already registered under any group is refused, compared without regard to case.
// The command's owner is the app being messaged.
int AcEdCommandStack::addCommand(const wchar_t* group, const wchar_t* global,
                                 const wchar_t* local, int32_t flags, AcRxFunctionPtr fn) {
  auto& cmds = S().commands;
  std::string g = W(global);
  for (auto& c : cmds)
    if (lower(c.global) == lower(g)) return RTERROR;  // duplicate global name
  stackcommand c;
  c.group = W(group);
  c.global = g;
  c.local = W(local);
  c.flags = flags;
  c.fn = fn;
  c.owner = current_messaging_app();
  cmds.push_back(c);
  return RTNORM;
}
// Both the group and the global name must match, ignoring case, and only the first match is
// removed.
int AcEdCommandStack::removeCmd(const wchar_t* group, const wchar_t* global) {
  auto& cmds = S().commands;
  for (auto it = cmds.begin(); it != cmds.end(); ++it)
    if (lower(it->group) == lower(W(group)) && lower(it->global) == lower(W(global))) {
      cmds.erase(it);
      return RTNORM;
    }
  return RTERROR;
}
// Answers RTERROR when no command of the group was registered.
int AcEdCommandStack::removeGroup(const wchar_t* group) {
  auto& cmds = S().commands;
  size_t before = cmds.size();
  std::erase_if(cmds, [&](const stackcommand& c) { return lower(c.group) == lower(W(group)); });
  return cmds.size() < before ? RTNORM : RTERROR;
}

AcRxArxApp::AcRxArxApp(std::span<const AcRxCommandEntry> commands,
                       std::span<const AcRxLispEntry> lispfns)
    : commands_(commands), lisp_(lispfns) {}

// Commands are registered on init and removed on unload. LISP functions are defined for each
// drawing under their table position, and a regFunc entry gets its handler attached for direct
// calls. Every message answers kRetOK.
AcRx::AppRetCode AcRxArxApp::entry(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      auto dl = dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
      if (dl) {
        dl->unlockApplication(pkt);
        dl->registerAppMDIAware(pkt);
      }
      auto stack =
          dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
      if (stack)
        for (auto& c : commands_)
          stack->addCommand(c.group, c.globalName, c.localName, c.flags, c.handler);
      break;
    }
    case AcRx::kUnloadAppMsg: {
      auto stack =
          dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
      if (stack)
        for (auto& c : commands_) stack->removeCmd(c.group, c.globalName);
      break;
    }
    case AcRx::kLoadDwgMsg:
      for (size_t i = 0; i < lisp_.size(); ++i) {
        acedDefun(lisp_[i].name, static_cast<int>(i));
        if (lisp_[i].regFunc) acedRegFunc(lisp_[i].handler, static_cast<int>(i));
      }
      break;
    case AcRx::kUnloadDwgMsg:
      for (size_t i = 0; i < lisp_.size(); ++i) acedUndef(lisp_[i].name, static_cast<int>(i));
      break;
    case AcRx::kInvkSubrMsg: {
      int code = acedGetFunCode();
      // The range check makes a negative code, a code past the table, or an entry without a
      // handler do nothing.
      if (code >= 0 && static_cast<size_t>(code) < lisp_.size() && lisp_[code].handler)
        lisp_[code].handler();
      break;
    }
    default:
      break;
  }
  return AcRx::kRetOK;
}
