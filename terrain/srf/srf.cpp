// srf: the terrain model's plug-in for IntelliCAD-family hosts. One exported
// entry point; the function table; the dispatcher by function code.
#include <exception>
#include <vector>

#include "binding_helpers.h"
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

int openproject(int flag, const resbuf* args) {
  if (flag == 1) return project().openprojectargs(host(), dialogs(), args);
  return project().openproject(host(), dialogs(), 0, "");
}

int setsetting(const resbuf* args) { return project().setsettingargs(host(), args); }

int listsettings() {
  std::vector<std::string> items;
  if (!project().listsettings(host(), items)) {
    sds_retnil();
    return 1;
  }
  resbuf* list = terrain::joinlists(
      items.size(), [&](size_t i) { return sds_buildlist(RTSTR, widen(items[i]).c_str(), RTNONE); },
      sds_relrb);
  sds_retlist(list);
  sds_relrb(list);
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
