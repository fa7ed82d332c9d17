// The ObjectARX runtime stand-ins: the system registry, the dynamic linker,
// the command stack and the release-18 application class that reads a
// plug-in's command and LISP tables.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>

#include "aced.h"
#include "plugin_shell.h"
#include "api_internal.h"
#include "session.h"

namespace cadhost {

}  // namespace cadhost

using namespace cadhost;

// ---- ObjectARX runtime stand-ins ----------------------------------------
AcRxObject::~AcRxObject() = default;

namespace {
// The process has one linker, one command stack and one registry; the registry hands out the first
// two by name.
AcRxDynamicLinker linker;
AcEdCommandStack cmdstack;
AcRxDictionary sysregistry;

// The id is taken as the address of one of the session's app records; an id that matches none
// gives null, and the linker methods below then return false.
app* asapp(void* id) {
  for (auto& a : S().apps)
    if (a.get() == id) return a.get();
  return nullptr;
}
}  // namespace

AcRxObject* AcRxDictionary::at(const wchar_t* key) const { return at(W(key).c_str()); }
// Only these two keys are known; any other key gives null.
AcRxObject* AcRxDictionary::at(const char* key) const {
  std::string k = N(key);
  if (k == "DynamicLinker") return &linker;
  if (k == "ACAD_REGISTERED_COMMANDS") return &cmdstack;
  return nullptr;
}
AcRxDictionary* acrxSysRegistry() { return &sysregistry; }
AcRxDynamicLinker* acrxDynamicLinker() { return &linker; }
AcEdCommandStack* acedRegCmds() { return &cmdstack; }

// Locking and MDI awareness only set flags on the app record; the result says whether the id was
// known.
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

// Global names are compared without case, and a duplicate is refused with RTERROR.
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
  // The owner is the plug-in receiving a message, so commands added during kInitAppMsg belong to
  // that plug-in.
  c.owner = current_messaging_app();
  cmds.push_back(c);
  return RTNORM;
}
// Only the first entry whose group and global name both match, without case, is removed.
int AcEdCommandStack::removeCmd(const wchar_t* group, const wchar_t* global) {
  auto& cmds = S().commands;
  for (auto it = cmds.begin(); it != cmds.end(); ++it)
    if (lower(it->group) == lower(W(group)) && lower(it->global) == lower(W(global))) {
      cmds.erase(it);
      return RTNORM;
    }
  return RTERROR;
}
// Removes every command of the group; RTERROR when none was there.
int AcEdCommandStack::removeGroup(const wchar_t* group) {
  auto& cmds = S().commands;
  size_t before = cmds.size();
  std::erase_if(cmds, [&](const stackcommand& c) { return lower(c.group) == lower(W(group)); });
  return cmds.size() < before ? RTNORM : RTERROR;
}

// The spans only refer to the tables, so the tables must outlive this object.
AcRxArxApp::AcRxArxApp(std::span<const AcRxCommandEntry> commands,
                       std::span<const AcRxLispEntry> lispfns)
    : commands_(commands), lisp_(lispfns) {}

// Every message is answered with kRetOK, whether or not the registrations succeed.
AcRx::AppRetCode AcRxArxApp::entry(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      plugin_shell::declare_unlockable_mdi_aware(pkt);
      // The stack is found through the registry by name, and the cast checks its type before use.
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
        // An entry's index in the LISP table is its function code; entries marked regFunc are also
        // registered with their handler under that code.
        acedDefun(lisp_[i].name, static_cast<int>(i));
        if (lisp_[i].regFunc) acedRegFunc(lisp_[i].handler, static_cast<int>(i));
      }
      break;
    case AcRx::kUnloadDwgMsg:
      for (size_t i = 0; i < lisp_.size(); ++i) acedUndef(lisp_[i].name, static_cast<int>(i));
      break;
    case AcRx::kInvkSubrMsg: {
      // The code the host reports picks the table entry; a code out of range or an entry with no
      // handler is ignored.
      int code = acedGetFunCode();
      if (code >= 0 && static_cast<size_t>(code) < lisp_.size() && lisp_[code].handler)
        lisp_[code].handler();
      break;
    }
    default:
      break;
  }
  return AcRx::kRetOK;
}
