# The view of what the test plug-in drew (a line, a face and a 3-D polyline
# on layer ZT_Test, colour 3) and of its leader (layer 0, colour 7), framed
# by the zoom to extents that the plug-in ran.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from svgcheck import View, expect, near  # noqa: E402

v = View(os.path.join(sys.argv[1], "plan.svg"))
expect(v.lo == (0, 0) and v.hi == (10, 5), "frame %s %s" % (v.lo, v.hi))
expect(set(v.layers) == {"ZT_Test", "0"}, "layers %s" % sorted(v.layers))
# Green darkened to show on the light background; white drawn black.
expect(v.layers["ZT_Test"][0].get("stroke") == "#008a00", "ZT_Test is not green")
expect(v.layers["0"][0].get("stroke") == "#000000", "layer 0 is not black")
expect(v.legend() == [("ZT_Test", "#008a00"), ("0", "#000000")], "legend %s" % v.legend())

(line, g), = v.elements("ZT_Test", "line")
expect(near(v.world(line.get("x1"), line.get("y1")), (0, 0)), "line start")
expect(near(v.world(line.get("x2"), line.get("y2")), (10, 5)), "line end")
(face, g), = v.elements("ZT_Test", "polygon")
corners = [v.world(*p.split(",")) for p in face.get("points").split()]
expect([tuple(round(c, 6) for c in p) for p in corners] == [(0, 0), (10, 5), (10, 0)],
       "face corners %s" % corners)
(poly, g), = v.elements("ZT_Test", "path")
pts = v.path_points(poly.get("d"))
expect([c for c, _ in pts] == ["M", "L", "L"], "polyline commands %s" % pts)
expect(all(near(p, q) for (_, p), q in zip(pts, [(0, 0), (10, 5), (10, 0)])), "polyline %s" % pts)

(leader, g), = v.elements("0", "path")
pts = v.path_points(leader.get("d"))
expect(near(pts[0][1], (2, 3)) and near(pts[1][1], (6, 5)), "leader %s" % pts)
(arrow, g), = v.elements("0", "polygon")
expect(arrow.get("style") == "fill:#000000", "arrow is not filled: %s" % arrow.get("style"))
tip = v.world(*arrow.get("points").split()[0].split(","))
expect(near(tip, (2, 3)), "arrow tip %s" % (tip,))
(text, g), = v.elements("0", "text")
expect(text.text == "2.0000" and text.get("fill") == "#000000", "leader text %s" % text.text)
# Attached at its top left to the leader's end: the baseline one height lower.
expect(near(v.world(text.get("x"), text.get("y")), (6, 4.8)), "text at %s" % text.get("y"))
print("ok")
