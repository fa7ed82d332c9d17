// Values shared by both families of the host API: status codes, value types,
// application messages, points, entity names and the resbuf list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

// Symbols a plug-in exports to the host (icrxEntryPoint, acrxEntryPoint, ...).
#define CADHOST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
// Symbols the host library exports to plug-ins.
#define CADHOST_API __attribute__((visibility("default")))

// ---- status codes -------------------------------------------------------
enum : int {
  RTNONE = 5000,   // no value
  RTREAL = 5001,
  RTPOINT = 5002,  // 2D point
  RTSHORT = 5003,
  RTANG = 5004,
  RTSTR = 5005,
  RTENAME = 5006,
  RTPICKS = 5007,  // selection set
  RTORINT = 5008,
  RT3DPOINT = 5009,
  RTLONG = 5010,
  RTVOID = 5014,
  RTLB = 5016,     // list begin
  RTLE = 5017,     // list end
  RTDOTE = 5018,   // dotted pair
  RTNIL = 5019,
  RTDXF0 = 5020,   // group 0 (entity type) in entmake/entget lists
  RTT = 5021,
  RTNORM = 5100,   // success
  RTKWORD = -5005, // keyword answered
  RTINPUTTRUNCATED = -5008,
  RTREJ = -5003,
  RTFAIL = -5004,
  RTERROR = -5001, // failure
  RTCAN = -5002,   // cancelled or interrupted
};

// Handler answer of a direct-call LISP function that set its own result.
enum : int { RSRSLT = 1, RSERR = 3 };

// ---- application messages ---------------------------------------------
namespace AcRx {
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
  kInitTabGroupMsg = 17,
};
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx
using AcRx::kInitAppMsg;
using AcRx::kUnloadAppMsg;
using AcRx::kLoadDwgMsg;
using AcRx::kUnloadDwgMsg;
using AcRx::kInvkSubrMsg;
using AcRx::kEndMsg;
using AcRx::kQuitMsg;
using AcRx::kSaveMsg;
using AcRx::kRetOK;
using AcRx::kRetError;

// ---- points and names --------------------------------------------------
typedef double sds_real;
typedef double ads_real;
typedef double sds_point[3];
typedef double ads_point[3];
typedef double sds_matrix[4][4];
// An entity or selection-set name: [0] is the object's id, [1] the drawing's.
typedef int64_t sds_name[2];
typedef int64_t ads_name[2];

enum { X = 0, Y = 1, Z = 2 };

// ---- resbuf ------------------------------------------------------------
using hostpoint = std::array<double, 3>;
using hostname = std::array<int64_t, 2>;
// A value of a resbuf link. Strings are kept wide; the 8-bit accessors
// convert through UTF-8.
using resval_t =
    std::variant<std::monostate, double, int32_t, hostpoint, std::wstring, hostname>;

struct CADHOST_API resbuf {
  resbuf* rbnext = nullptr;
  int restype = RTNONE;
  resval_t resval;

  // Readers; each answers a neutral value (0, empty) for a link of another kind.
  double rreal() const;
  int32_t rint() const;
  const double* rpoint() const;  // never null: zero point for other kinds
  std::wstring wstr() const;
  std::string str() const;  // UTF-8
  bool rname(int64_t out[2]) const;

  // Writers.
  void set_real(double v) { resval = v; }
  void set_int(int32_t v) { resval = v; }
  void set_point(const double p[3]) { resval = hostpoint{p[0], p[1], p[2]}; }
  void set_str(const std::wstring& s) { resval = s; }
  void set_str(const std::string& s);  // from UTF-8
  void set_name(const int64_t n[2]) { resval = hostname{n[0], n[1]}; }
};
typedef resbuf* resbufp;

// Which kind of value a DXF group code or result type carries.
enum class valuekind { none, real, integer, point, string, name };
CADHOST_API valuekind kind_of_type(int restype);

// Text conversions used by every 8-bit/wide twin.
CADHOST_API std::wstring widen(const std::string& utf8);
CADHOST_API std::string narrow(const std::wstring& w);

// One argument of buildlist, converted from whatever the caller passed.
struct CADHOST_API buildarg {
  resval_t v;
  bool is_int = false;
  buildarg(int i) : v(int32_t(i)), is_int(true) {}
  buildarg(long i) : v(int32_t(i)), is_int(true) {}
  buildarg(short i) : v(int32_t(i)), is_int(true) {}
  buildarg(double d) : v(d) {}
  buildarg(const double* p) : v(hostpoint{p[0], p[1], p[2]}) {}
  buildarg(double* p) : v(hostpoint{p[0], p[1], p[2]}) {}
  buildarg(const int64_t* n) : v(hostname{n[0], n[1]}) {}
  buildarg(int64_t* n) : v(hostname{n[0], n[1]}) {}
  buildarg(const char* s) : v(widen(s ? s : "")) {}
  buildarg(char* s) : v(widen(s ? s : "")) {}
  buildarg(const wchar_t* s) : v(std::wstring(s ? s : L"")) {}
  buildarg(wchar_t* s) : v(std::wstring(s ? s : L"")) {}
  buildarg(const std::string& s) : v(widen(s)) {}
  buildarg(const std::wstring& s) : v(s) {}
};

// Builds a list from (type, value) pairs ended by RTNONE. Types RTLB, RTLE,
// RTDOTE, RTNIL and RTT take no value. Answers null when the pairs do not fit
// their types.
CADHOST_API resbuf* host_buildlist(const buildarg* args, size_t n);

// The host's own call, which neither CAD family has: the plug-in function
// running now failed (a handler that ended with RTERROR, or a release-18
// function that wrote its failure on the error line and answered as usual).
// A script run stops after the command or expression that made the call.
CADHOST_API void host_call_failed();
