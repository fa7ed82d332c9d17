# The view keeps the frame of the last zoom: a leader drawn after it far
# outside is written but left out of the frame until the next zoom.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from svgcheck import View, expect  # noqa: E402

zoomed, unchanged, extents = (View(os.path.join(sys.argv[1], n))
                              for n in ("zoomed.svg", "unchanged.svg", "extents.svg"))
for v in (zoomed, unchanged):
    expect(v.lo == (0, 0) and v.hi == (10, 5), "frame %s %s" % (v.lo, v.hi))
expect(extents.lo == (0, 0) and extents.hi == (40, 40), "extents %s %s" % (extents.lo, extents.hi))
expect(zoomed.plan.get("viewBox") == unchanged.plan.get("viewBox"), "viewBox moved")
for v, inside in ((unchanged, False), (extents, True)):
    texts = [t for t, _ in v.elements("0", "text") if t.text == "far away"]
    expect(len(texts) == 1, "leader text missing")
    x, y = float(texts[0].get("x")), float(texts[0].get("y"))
    within = 0 <= x <= v.width and 0 <= y <= v.height
    expect(within == inside, "leader text at %s,%s in %sx%s" % (x, y, v.width, v.height))
print("ok")
