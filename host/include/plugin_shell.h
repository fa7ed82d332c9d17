// The shell every plug-in of the suite stands on: its function table of
// {name, handler} entries, defining the table with the host, running the
// function the host reports, the exception firewall at the boundary and the
// entry points of both families. A binding holds its table and its
// one-line entry point; everything else is here.
//
//   const plugin_shell::funcentry<wchar_t> table[] = {{L"ztvol", ztvol}, ...};
//   CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
//     return plugin_shell::irx_entry_point(message, "zt", table);
//   }
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>

#include "host_family.h"

namespace plugin_shell {

// ---- the firewall -------------------------------------------------------

// Reports an exception caught at the boundary on the host's error line, as
// "<plug-in>: <what happened>". Reporting never throws.
template <class Family>
void report_failure(const char* plugin, const char* what) noexcept {
  try {
    Family::fail(std::string(plugin) + ": " + what);
  } catch (...) {
  }
}

// Runs body; no exception crosses into the host. One caught is reported on
// the error line, the host is told that the call failed and the call answers
// `fallback`.
template <class Family, class R, class Body>
R firewall(const char* plugin, R fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    report_failure<Family>(plugin, "out of memory; the command ended.");
  } catch (const std::exception& e) {
    report_failure<Family>(plugin, e.what());
  } catch (...) {
    report_failure<Family>(plugin, "internal error");
  }
  host_call_failed();
  return fallback;
}

// Tells the host that the call failed when a routine's own status says so.
// What the plug-in answers the host stays as its family has it; this is the
// host's separate channel, so that a script stops after a failed call.
inline int note_status(int status) noexcept {
  if (status == RTERROR) host_call_failed();
  return status;
}

// Runs a routine that answers a status (or nothing) and notes a failure.
template <auto Routine>
void run_noting_status() {
  if constexpr (std::is_void_v<decltype(Routine())>)
    Routine();
  else
    note_status(Routine());
}

// A plug-in's name as a template argument, for handlers the host calls
// directly (they have no room for a name of their own).
template <std::size_t N>
struct plugin_name {
  char text[N];
  constexpr plugin_name(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// ---- the function table -------------------------------------------------

// Whether the shell fetches the call's argument list for the handler (and
// releases it after the handler returns) or leaves it unread.
enum class arguments { fetched, unread };
// What LISP receives: the host's default value, nil set after the handler,
// or what the handler set itself.
enum class lisp_result { host_default, nil, own };
// A function code outside the table: reported on the error line, or passed
// over in silence. Either way nothing runs and no result is set.
enum class unknown_code { reported, silent };

constexpr int by_position = -1;

// One entry: the LISP name and its handler; the function code is the entry's
// position unless the entry names one. Names beginning "c:" are commands too.
template <class Char>
struct funcentry {
  const Char* name;
  int (*handler)(const resbuf* args);
  int code = by_position;
  arguments args = arguments::fetched;
  lisp_result result = lisp_result::host_default;
};

template <class Char>
int code_of(std::span<const funcentry<Char>> table, std::size_t i) {
  return table[i].code == by_position ? static_cast<int>(i) : table[i].code;
}

// Every entry is defined in table order under its code. A definition the
// host refuses is passed over; the rest are still defined.
template <class Family>
int define_functions(std::span<const funcentry<typename Family::char_type>> table) {
  for (std::size_t i = 0; i < table.size(); ++i) Family::defun(table[i].name, code_of(table, i));
  return RTNORM;
}

// Runs the handler of the function the host reports and answers its status
// (RTERROR for a code outside the table). The status goes no further than
// the entry point; a failure (RTERROR) is noted with the host.
template <class Family>
int run_function(std::span<const funcentry<typename Family::char_type>> table,
                 unknown_code unknown) {
  int code = Family::funcode();
  std::size_t i = 0;
  while (i < table.size() && code_of(table, i) != code) ++i;
  if (i == table.size()) {
    if (unknown == unknown_code::reported) Family::fail("Received nonexistent function code.");
    return note_status(RTERROR);
  }
  const auto& entry = table[i];
  std::unique_ptr<resbuf, int (*)(resbuf*)> args(
      entry.args == arguments::fetched ? Family::getargs() : nullptr, Family::release);
  int rc = note_status(entry.handler(args.get()));
  args.reset();
  if (entry.result == lisp_result::nil) Family::retnil();
  return rc;
}

// ---- IntelliCAD family ----------------------------------------------------

struct no_hook {
  void operator()() const {}
};

// icrxEntryPoint: the message number is taken as unsigned. Above the host's
// last message (17) it answers kRetError; an unload request is declined with
// kRetError, so the plug-in stays until the host ends; message 1 runs
// `on_init` and defines the table, message 5 runs the called function; every
// message from 0 to 17 but 2 is answered 0.
template <class Init = no_hook>
int irx_entry_point(int message, const char* plugin,
                    std::span<const funcentry<wchar_t>> table,
                    unknown_code unknown = unknown_code::reported, Init on_init = {}) {
  return firewall<irx_family>(plugin, static_cast<int>(kRetOK), [&]() -> int {
    unsigned int msg = static_cast<unsigned int>(message);
    if (msg > 17) return kRetError;
    switch (msg) {
      case kInitAppMsg:
        on_init();
        define_functions<irx_family>(table);
        return kRetOK;
      case kUnloadAppMsg:
        return kRetError;
      case kInvkSubrMsg:
        run_function<irx_family>(table, unknown);
        return kRetOK;
      default:
        return kRetOK;
    }
  });
}

// ---- AutoCAD family -------------------------------------------------------

// At kInitAppMsg: asks the host's dynamic linker, with the message's packet,
// to unlock the application (the host may unload it) and then to register it
// as MDI-aware.
inline void declare_unlockable_mdi_aware(void* pkt) {
  auto linker = dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker"));
  if (linker) {
    linker->unlockApplication(pkt);
    linker->registerAppMDIAware(pkt);
  }
}

struct no_message_hook {
  void operator()(AcRx::AppMsgCode) const {}
};

// Release-15 acrxEntryPoint without an application class: kInitAppMsg
// unlocks and declares MDI awareness; kLoadDwgMsg defines the table for the
// drawing being opened; kInvkSubrMsg runs the called function. `on_message`
// sees every message first. Every message is answered kRetOK.
template <class Hook = no_message_hook>
AcRx::AppRetCode arx15_entry_point(AcRx::AppMsgCode msg, void* pkt, const char* plugin,
                                   std::span<const funcentry<char>> table,
                                   unknown_code unknown, Hook on_message = {}) {
  firewall<arx15_family>(plugin, 0, [&] {
    on_message(msg);
    switch (msg) {
      case AcRx::kInitAppMsg:
        declare_unlockable_mdi_aware(pkt);
        break;
      case AcRx::kLoadDwgMsg:
        define_functions<arx15_family>(table);
        break;
      case AcRx::kInvkSubrMsg:
        run_function<arx15_family>(table, unknown);
        break;
      default:
        break;
    }
    return 0;
  });
  return AcRx::kRetOK;
}

// Release-18 acrxEntryPoint: the host's application class reads the command
// and LISP tables. Every message is answered kRetOK.
inline AcRx::AppRetCode arx18_entry_point(AcRx::AppMsgCode msg, void* pkt, const char* plugin,
                                          std::span<const AcRxCommandEntry> commands,
                                          std::span<const AcRxLispEntry> lisp) {
  return firewall<arx18_family>(plugin, AcRx::kRetOK,
                                [&] { return AcRxArxApp(commands, lisp).entry(msg, pkt); });
}

// A release-18 LISP handler the host calls directly, behind the firewall:
// an exception is reported and the call answers RTERROR.
template <plugin_name Plugin, int (*Handler)()>
int guarded() noexcept {
  return firewall<arx18_family>(Plugin.text, static_cast<int>(RTERROR), Handler);
}

// A typed command routine (no arguments, no result) behind the firewall;
// a routine that answers a status has its failure noted.
template <plugin_name Plugin, auto Routine>
void guarded_command() noexcept {
  firewall<arx18_family>(Plugin.text, 0, [] {
    run_noting_status<Routine>();
    return 0;
  });
}

// A release-18 LISP function without arguments around a routine: the
// argument list is fetched and not used when `Args` says so; whatever the
// routine answered, the call sets a void result and answers RSRSLT (a
// routine's RTERROR is noted with the host all the same).
template <plugin_name Plugin, auto Routine, arguments Args>
int void_lisp_form() noexcept {
  return firewall<arx18_family>(Plugin.text, static_cast<int>(RTERROR), [] {
    if constexpr (Args == arguments::fetched) arx18_family::release(arx18_family::getargs());
    run_noting_status<Routine>();
    acedRetVoid();
    return static_cast<int>(RSRSLT);
  });
}

}  // namespace plugin_shell
