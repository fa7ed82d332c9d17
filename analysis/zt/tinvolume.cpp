// The volume command of zt over the host.
#include "tinvolume.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "overlay.h"
#include "profile.h"
#include "sds.h"

namespace zt {

namespace {

struct fileclose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, fileclose>;

// The triangle file chosen in the dialog, open for reading; none when the
// dialog is not answered with a file or the file does not open.
file choosetin(const wchar_t* title) {
  resbuf rb;
  if (sds_getfiled(title, L"", L"tin", 4, &rb) != RTNORM) return nullptr;
  return file(std::fopen(narrow(rb.wstr()).c_str(), "r"));
}

// Loads a triangle file; a text that is not numbers ends the command with a
// message instead of a count that never reaches the end of the file.
bool load(std::FILE* f, const char* what, std::vector<profile::triangle>& out) {
  profile::tinstore tin;
  profile::readresult r = profile::readtriangles(f, tin);
  if (!r.ok) {
    sds_printf(L"%ls", widen(profile::badtextmessage(what, r.badrecord)).c_str());
    return false;
  }
  out = std::move(tin.triangles);
  return true;
}

}  // namespace

int tinvolume(volumeunit unit) {
  file existing = choosetin(L"Select the Existing TIN file");
  if (!existing) return RTNORM;
  file proposed = choosetin(L"Select the Proposed TIN file");
  if (!proposed) return RTNORM;
  sds_printf(L"\nCalculating Volume...");

  std::vector<profile::triangle> proposedtin, existingtin;
  if (!load(proposed.get(), "proposed TIN file", proposedtin)) return RTNORM;
  if (!load(existing.get(), "existing TIN file", existingtin)) return RTNORM;

  // Pairs of overlapping triangles beyond any survey's (copies of one
  // triangle, say) would run for hours: refused before the work starts.
  const double mostpairs = 1e8;
  const double pairs = overlay::overlaypairs(proposedtin, existingtin, mostpairs);
  if (pairs > mostpairs) {
    sds_printf(L"\nThe two TINs overlap in more than %.0f pairs of triangles.  Check them for "
               L"repeated triangles.  Command terminates.\n",
               mostpairs);
    return RTNORM;
  }
  // The prisms of each proposed triangle are summed as they come, in the
  // order of the overlay; a break ends the command between two of them.
  std::vector<overlay::prism> prisms;
  overlay::prismsum sum;
  bool cancelled = false;
  overlay::overlaytins(proposedtin, existingtin, prisms, [&] {
    for (const overlay::prism& p : prisms) sum.add(p);
    prisms.clear();
    cancelled = sds_usrbrk() != 0;
    return !cancelled;
  });
  if (cancelled) {
    sds_printf(L"*Cancel*\n");
    return RTCAN;
  }
  overlay::totals t = sum.sums;
  if (unit == volumeunit::yards) {
    t.cut = t.cut / 27.0;
    t.fill = t.fill / 27.0;
  }
  double net = t.fill + t.cut;

  sds_printf(L"Done\n");
  sds_printf(L"Cut=%lf\tFill=%lf\tNet=%ls %lf ", std::fabs(t.cut), std::fabs(t.fill),
             net < 0 ? L"Cut" : L"Fill", std::fabs(net));
  sds_printf(unit == volumeunit::yards ? L"Cubic Yards\n" : L"Cubic Meters\n");
  return RTNORM;
}

}  // namespace zt
