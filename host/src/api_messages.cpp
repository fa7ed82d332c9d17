// The host API's messages to the user: printf to the command line, alert
// boxes and the error line, for both families.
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

// ---- messages -----------------------------------------------------------
std::string vformat(const char* fmt, va_list ap) {
  // The length is measured on a copy of the argument list, because vsnprintf consumes the list it
  // reads and the second call still needs the original. For "%d" with 42, n is 2, the buffer holds
  // 3 characters for the ending 0, and the result is cut back to 2.
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap2);
  va_end(ap2);
  // When the format cannot be applied, the format text itself comes back unformatted.
  if (n < 0) return fmt;
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

// vswprintf gives no needed length and fails when the buffer is too small, so the buffer starts at
// 256 characters and doubles until the text fits.
std::string vformat(const wchar_t* fmt, va_list ap) {
  std::wstring buf(256, L'\0');
  for (;;) {
    va_list ap2;
    va_copy(ap2, ap);
    // Each try works on a fresh copy of the list, since a failed try has already consumed the one
    // it read.
    int n = std::vswprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    if (n >= 0) {
      buf.resize(static_cast<size_t>(n));
      return narrow(buf);
    }
    // Past 16M characters (1 << 24) it stops growing and returns the bare format text.
    if (buf.size() > (1u << 24)) return narrow(fmt);
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

// An alert goes to the transcript with the alert mark and is always answered with RTNORM.
int do_alert(const std::string& text) {
  transcript(mark::alert, text);
  return RTNORM;
}
// The failure text goes to the transcript with the error mark.
void do_fail(const std::string& text) { transcript(mark::error, text); }

}  // namespace cadhost

using namespace cadhost;

// ---- messages ---------------------------------------------------------
// Every printf of both families writes the formatted text to the command line.
template <class C>
static int printline(const C* fmt, va_list ap) {
  // Both widths end up as UTF-8 through the matching vformat overload.
  transcript(mark::plain, vformat(fmt, ap));
  return RTNORM;
}
// Each of the four printf entry points only opens the argument list and hands it to printline, so
// all four format and print alike.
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
// A null text is shown as an empty message, through W and N.
int sds_alert(const wchar_t* t) { return do_alert(W(t)); }
int sds_alert(const char* t) { return do_alert(N(t)); }
int acedAlert(const wchar_t* t) { return do_alert(W(t)); }
int acedAlert(const char* t) { return do_alert(N(t)); }
void sds_fail(const wchar_t* t) { do_fail(W(t)); }
void sds_fail(const char* t) { do_fail(N(t)); }
void acdbFail(const wchar_t* t) { do_fail(W(t)); }
void acdbFail(const char* t) { do_fail(N(t)); }
