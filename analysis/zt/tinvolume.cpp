// The volume command of zt over the host.
#include "tinvolume.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "output_file.h"
#include "overlay.h"
#include "sds.h"
#include "triangle_file.h"

namespace zt {

namespace {

// The triangle file chosen in the dialog: RTNORM with its path; RTCAN when
// the dialog is not answered with a file; RTERROR when the file does not
// open, after a message on the error line that names it and says why.
int choose_tin(const wchar_t* title, std::string& path) {
  resbuf rb;
  if (sds_getfiled(title, L"", L"tin", 4, &rb) != RTNORM) return RTCAN;
  path = narrow(rb.wstr());
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) {
    const int why = errno;
    sds_fail(widen(fileio::failure_line("open", "triangle file", path, why) +
                   "  Command terminates.")
                 .c_str());
    return RTERROR;
  }
  std::fclose(f);
  return RTNORM;
}

// The user's break, polled while the TINs are read and their pairs counted
// as well as during the overlay: each of these takes seconds on large ones.
bool userbreak() { return sds_usrbrk() != 0; }

// Loads a triangle file: RTNORM; RTCAN after a break; RTERROR when a line
// is no triangle, after a message that names the file and the line.
int load(const std::string& path, std::vector<terrain::triangle>& out) {
  std::string fault;
  switch (terrain::read_triangle_file(path, out, &fault, userbreak)) {
    case terrain::tin_read::read:
      return RTNORM;
    case terrain::tin_read::userbreak:
      return RTCAN;
    case terrain::tin_read::cannot_open:  // opened a moment ago; gone since
    case terrain::tin_read::bad_record:
      break;
  }
  sds_printf(L"\n%ls", widen(fault).c_str());
  return RTERROR;
}

}  // namespace

// The command answers RTNORM with the volumes, RTCAN when a file is not
// chosen or on a break, and RTERROR when a file cannot be opened or read or
// the overlay is refused: the status reaches no further than the plug-in
// shell, which tells the host of a failure.
int tinvolume(volume_unit unit) {
  std::string existing, proposed;
  if (int rc = choose_tin(L"Select the Existing TIN file", existing); rc != RTNORM) return rc;
  if (int rc = choose_tin(L"Select the Proposed TIN file", proposed); rc != RTNORM) return rc;
  sds_printf(L"\nCalculating Volume...");

  std::vector<terrain::triangle> proposed_tin, existing_tin;
  if (int rc = load(proposed, proposed_tin); rc != RTNORM) return rc;
  if (int rc = load(existing, existing_tin); rc != RTNORM) return rc;

  // Pairs of overlapping triangles beyond any survey's (copies of one
  // triangle, say) would run for hours: refused before the work starts.
  const double most_pairs = 1e8;
  bool cancelled = false;
  const double pairs = overlay::overlay_pairs(proposed_tin, existing_tin, most_pairs, [&] {
    cancelled = userbreak();
    return !cancelled;
  });
  if (cancelled) return RTCAN;
  if (pairs > most_pairs) {
    sds_printf(L"\nThe two TINs overlap in more than %.0f pairs of triangles.  Check them for "
               L"repeated triangles.  Command terminates.\n",
               most_pairs);
    return RTERROR;
  }
  // The prisms of each proposed triangle are summed as they come, in the
  // order of the overlay; a break ends the command between two of them.
  std::vector<overlay::prism> prisms;
  overlay::prism_sum sum;
  overlay::overlay_tins(proposed_tin, existing_tin, prisms, [&] {
    for (const overlay::prism& p : prisms) sum.add(p);
    prisms.clear();
    cancelled = userbreak();
    return !cancelled;
  });
  if (cancelled) return RTCAN;
  overlay::totals t = sum.sums;
  if (unit == volume_unit::yards) {
    t.cut = t.cut / 27.0;
    t.fill = t.fill / 27.0;
  }
  double net = t.fill + t.cut;

  sds_printf(L"Done\n");
  sds_printf(L"Cut=%lf\tFill=%lf\tNet=%ls %lf ", std::fabs(t.cut), std::fabs(t.fill),
             net < 0 ? L"Cut" : L"Fill", std::fabs(net));
  sds_printf(unit == volume_unit::yards ? L"Cubic Yards\n" : L"Cubic Meters\n");
  return RTNORM;
}

}  // namespace zt
