// srf: the terrain model's plug-in for IntelliCAD-family hosts. One exported
// entry point; the function table; the dispatcher by function code.
#include <exception>
#include <vector>

#include "commands.h"
#include "sds.h"
#include "srfhost.h"

namespace srf {
namespace {

struct funcentry {
  const wchar_t* name;
  int code;
};

// Defined in this order; names beginning "c:" are also commands.
const funcentry table[] = {{L"c:contours", 1}, {L"c:rmesh", 2},   {L"c:triangulate", 3},
                           {L"c:srfopen", 4},  {L"srfset", 5},    {L"srfvar", 6},
                           {L"c:showtin", 7},  {L"srfopen", 8},   {L"c:volumes", 9},
                           {L"ztexsec", 11}};

int registerfunctions() {
  project().settings.open.assign(1, 'N');  // no project open
  for (const auto& f : table) sds_defun(f.name, f.code);
  return RTNORM;
}

int dispatchfunction() {
  int code = sds_getfuncode();
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4: {
      // Commands take no arguments: theirs are released unread.
      sds_relrb(sds_getargs());
      int rc = code == 1 ? makecontours()
               : code == 2 ? generategrid()
               : code == 3 ? buildtin()
                           : openproject(0, nullptr);
      sds_retnil();
      return rc;
    }
    case 7:
    case 9: {
      resbuf* args = sds_getargs();
      int rc = code == 7 ? drawtin() : computevolumes();
      sds_relrb(args);
      sds_retnil();
      return rc;
    }
    case 5: {
      resbuf* args = sds_getargs();
      int rc = setsetting(args);
      sds_relrb(args);
      sds_retnil();
      return rc;
    }
    case 8: {
      resbuf* args = sds_getargs();
      int rc = openproject(1, args);
      sds_relrb(args);
      sds_retnil();
      return rc;
    }
    case 6:
      return listsettings();
    case 11:
      cutprofile();
      sds_retnil();
      return code;
    default:
      return code;  // not in the table: nothing runs, no result
  }
}

}  // namespace

// ---- the project handlers ---------------------------------------------------

// The string of a LISP argument, or false when it is missing or not a string.
static bool stringarg(const resbuf* args, int index, std::string& out) {
  for (int i = 0; args && i < index; ++i) args = args->rbnext;
  if (!args || args->restype != RTSTR) return false;
  out = args->str();
  return true;
}

int openproject(int flag, const resbuf* args) {
  std::string path;
  if (flag == 1) {
    if (!stringarg(args, 0, path) || path.empty()) {
      host().errorline("srfopen needs the point file's path as a string: (srfopen \"path\").");
      return 0;
    }
    project().openproject(host(), dialogs(), 1, path);
    return 0;
  }
  return project().openproject(host(), dialogs(), 0, "");
}

int setsetting(const resbuf* args) {
  std::string key, value;
  if (!stringarg(args, 0, key) || !stringarg(args, 1, value)) {
    host().errorline("srfset needs two strings: (srfset \"key\" \"value\").");
    return 1;
  }
  return project().setsetting(host(), key, value);
}

int listsettings() {
  std::vector<std::string> items;
  if (!project().listsettings(host(), items)) {
    sds_retnil();
    return 1;
  }
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (auto& s : items) {
    resbuf* rb = sds_buildlist(RTSTR, s.c_str(), RTNONE);
    if (!rb) continue;
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  }
  sds_retlist(head);
  sds_relrb(head);
  return 0;
}

}  // namespace srf

CADHOST_PLUGIN_EXPORT int icrxEntryPoint(int message) {
  // No exception may cross into the host.
  try {
    unsigned int msg = static_cast<unsigned int>(message);
    if (msg > 17) return 3;  // kRetError
    switch (msg) {
      case 1:
        srf::registerfunctions();
        return 0;
      case 2:
        return 3;  // declines unloading: its state lasts until the host ends
      case 5:
        srf::dispatchfunction();
        return 0;
      default:
        return 0;
    }
  } catch (const std::exception& e) {
    sds_fail(widen(std::string("srf: ") + e.what()).c_str());
  } catch (...) {
    sds_fail(L"srf: internal error");
  }
  return 0;
}
