// ztvol and ztvolm: cut and fill between an existing and a proposed TIN.
#pragma once

namespace zt {

enum class volume_unit {
  yards,   // ztvol: surfaces in feet, totals divided by 27
  metres,  // ztvolm: totals as computed
};

// Asks for the existing and the proposed triangle file, overlays them and
// reports cut, fill and net on the command line. Answers RTNORM in every
// case; a dialog not answered with a file, or a file that cannot be opened,
// ends it without a word.
int tinvolume(volume_unit unit);

}  // namespace zt
