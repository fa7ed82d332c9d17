// The host API's user input (points, reals, keywords, strings, file
// names), answered from the host's input lines, for both families.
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

// ---- input ----------------------------------------------------------------
int initflags = 0;
// initget sets these and the next ask consumes them, so they apply to one prompt. getfiled and
// sds_getstring never read them, so settings made before those calls carry over to the next point,
// real, integer or keyword prompt.
std::vector<std::string> keywords;

void takeinit(int& flags, std::vector<std::string>& kw) {
  flags = initflags;
  kw = keywords;
  // Resetting here means a prompt with no initget before it starts with no flags and no keywords.
  initflags = 0;
  keywords.clear();
}

bool parsepoint(const std::string& text, const double* base, double out[3]) {
  std::string t = text;
  // A leading @ makes the point relative to base. Relative input without a base fails.
  bool rel = !t.empty() && t[0] == '@';
  if (rel) t = t.substr(1);
  // A missing z stays 0 before the base is added. For example, "@1,2" with base {10,20,5} gives
  // n=2, v={1,2,0} and the result {11,22,5}, while "5" alone fails because n is 1.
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
  // result is written only on success, so a rejected line leaves the caller's point unchanged.
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return true;
}

// Asks until an answer is taken. An empty answer is refused with `required`
// while initget's bit 1 is set, else it gives `none`. take(line) answers the
// status of a taken line, or nullopt with the rejection's text in `why`.
template <class Take>
int ask(const std::string& prompt, const char* required, int none, Take take) {
  int flags;
  std::vector<std::string> kw;
  // Taken once before the loop, so every retry after a rejected line reuses the same flags and
  // keywords.
  takeinit(flags, kw);
  for (;;) {
    std::string line;
    switch (prompt_line(prompt, line)) {
      case answer::eof:
      // End of input is treated the same as a cancel.
      case answer::cancel: return RTCAN;
      case answer::none:
        if (flags & 1) {
          // When reject_line reports true, the prompt ends with RTCAN instead of asking again.
          if (reject_line(required)) return RTCAN;
          continue;
        }
        return none;
      case answer::value: break;
    }
    std::string why;
    // take only ever sees a non-empty answer, because an empty one is handled as none above.
    if (take(line, kw, why)) return RTNORM;
    if (reject_line(why)) return RTCAN;
  }
}

int getpoint(const double* base, const std::string& prompt, double result[3]) {
  return ask(prompt, "A point is required.", RTNONE,
             [&](const std::string& line, const std::vector<std::string>&, std::string& why) {
               if (parsepoint(line, base, result)) return true;
               why = "Invalid point: \"" + line + "\". Enter x,y or x,y,z.";
               return false;
             });
}

int getreal(const std::string& prompt, double* value) {
  // RTERROR: no value given.
  return ask(prompt, "A number is required.", RTERROR,
             [&](const std::string& line, const std::vector<std::string>&, std::string& why) {
               double d;
               // *value is changed only when the line parses as a number.
               if (parse_number(line, d)) {
                 *value = d;
                 return true;
               }
               why = "Requires a number: \"" + line + "\".";
               return false;
             });
}

int getkword(const std::string& prompt, std::string& result) {
  return ask(prompt, "An option keyword is required.", RTNONE,
             [&](const std::string& line, const std::vector<std::string>& kw, std::string& why) {
               const std::string* hit = nullptr;
               int prefixhits = 0;
               // An exact match (ignoring case) wins at once and resets the count. Otherwise a
               // keyword counts when it starts with the answer. With keywords Yes, No and Never:
               // "n" matches two prefixes and is refused, "ne" picks Never, and "no" picks No
               // exactly.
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
                 // Returns the keyword as spelled in initget, not the user's casing.
                 result = *hit;
                 return true;
               }
               std::string list;
               // With no keywords every answer is refused, and the options list is empty.
               for (auto& k : kw) list += (list.empty() ? "" : "/") + k;
               why = "Invalid option keyword \"" + line + "\". Options: " + list + ".";
               return false;
             });
}

int getfiled(const std::string& title, const std::string& def, const std::string& ext, int flags,
             resbuf* result) {
  std::string prompt = "\n" + title;
  // For example, title "Open", default "a.dwg" and ext "dwg" give the prompt "\nOpen <a.dwg>
  // (*.dwg): ".
  if (!def.empty()) prompt += " <" + def + ">";
  if (!ext.empty()) prompt += " (*." + ext + ")";
  prompt += ": ";
  (void)flags;
  std::string line;
  switch (prompt_line(prompt, line)) {
    case answer::eof:
    case answer::cancel:
    // An empty answer cancels rather than returning the default.
    case answer::none: return RTCAN;
    case answer::value: break;
  }
  // A null result still gives RTNORM, with the answer discarded.
  if (result) {
    result->restype = RTSTR;
    result->resval = widen(line);
  }
  return RTNORM;
}

}  // namespace

}  // namespace cadhost

using namespace cadhost;

// ---- user input ---------------------------------------------------------
static int initget(int flags, const std::string& kw) {
  initflags = flags;
  keywords.clear();
  size_t p = 0;
  // Splits on single spaces and skips empty pieces, so "Yes  No" gives {"Yes","No"}. Each call
  // replaces the earlier flags and keywords.
  while (p < kw.size()) {
    size_t q = kw.find(' ', p);
    std::string k = kw.substr(p, q == std::string::npos ? std::string::npos : q - p);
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
  // The buffer is written only on RTNORM, so a cancel or an empty answer leaves it unchanged.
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
int sds_getint(const wchar_t* prompt, int* v) {
  double d;
  int rc = getreal(W(prompt), &d);
  // The answer is read as a real and truncated toward zero, so "2.9" gives 2 and "-2.9" gives -2.
  if (rc == RTNORM) *v = static_cast<int>(d);
  return rc;
}
int sds_getstring(int, const wchar_t* prompt, wchar_t* result, size_t cap) {
  std::string line;
  // The first argument is ignored. An empty answer falls through and copies an empty string, which
  // gives RTNORM unless copyout fails.
  switch (prompt_line(W(prompt), line)) {
    case answer::eof:
    case answer::cancel: return RTCAN;
    default: break;
  }
  // A copyout failure is reported as RTINPUTTRUNCATED rather than RTERROR.
  return copyout(line, result, cap) == RTNORM ? RTNORM : RTINPUTTRUNCATED;
}
int sds_getpoint(const double* base, const wchar_t* prompt, sds_point r) {
  // base may be null, in which case any relative @ input is refused.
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
