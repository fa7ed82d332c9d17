// The shell shared by the surface analysis plug-ins zt and ztxcut: a static
// table of LISP functions whose positions are their function codes, the
// messages the host sends to icrxEntryPoint, and the dispatch of a call.
//
// Each plug-in defines its table and exports
//   CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
//     return analysis::entrypoint(table, message, L"zt");
//   }
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "sds.h"

namespace analysis {

// A handler gets the call's argument list (none of them reads it) and
// answers a host status code, which goes no further than the dispatcher.
using handler = int (*)(const resbuf* args);

// One entry of a plug-in's function table: the LISP name and its handler;
// the entry's position is its function code.
struct funcentry {
  const wchar_t* name;
  handler run;
};

// Message 1: every entry is defined in table order under its position. A
// definition the host refuses is passed over; the rest are still defined.
template <size_t N>
void definefunctions(const funcentry (&table)[N]) {
  for (size_t i = 0; i < N; ++i) sds_defun(table[i].name, static_cast<int>(i));
}

// Message 5: the handler of the called code runs with the call's arguments,
// which are released afterwards. No LISP result is set, so the caller gets
// the host's default; a code outside the table runs nothing.
template <size_t N>
void runfunction(const funcentry (&table)[N]) {
  int code = sds_getfuncode();
  if (code < 0 || static_cast<size_t>(code) >= N) {
    sds_fail(L"Received nonexistent function code.");
    return;
  }
  std::unique_ptr<resbuf, int (*)(resbuf*)> args(sds_getargs(), sds_relrb);
  table[code].run(args.get());
}

// The answers of icrxEntryPoint: 0 to everything but an unload request
// (declined with kRetError, so the plug-in stays until the host ends) and
// message numbers above the host's last one. No exception crosses into the
// host: it is reported on the error line with the plug-in's name.
template <size_t N>
int entrypoint(const funcentry (&table)[N], int message, const wchar_t* plugin) {
  try {
    unsigned int msg = static_cast<unsigned int>(message);
    if (msg > 17) return kRetError;
    switch (msg) {
      case kInitAppMsg:
        definefunctions(table);
        return kRetOK;
      case kUnloadAppMsg:
        return kRetError;
      case kInvkSubrMsg:
        runfunction(table);
        return kRetOK;
      default:
        return kRetOK;
    }
  } catch (const std::bad_alloc&) {
    sds_fail((std::wstring(plugin) + L": out of memory; the command ended.").c_str());
  } catch (const std::exception& e) {
    sds_fail((std::wstring(plugin) + L": " + widen(e.what())).c_str());
  } catch (...) {
    sds_fail((std::wstring(plugin) + L": internal error").c_str());
  }
  return kRetOK;
}

}  // namespace analysis
