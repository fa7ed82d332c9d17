# The view of a drawing at survey coordinates holding one entity of each kind:
# road (LWPOLYLINE with arcs, a wide 2-D polyline in colour 30), notes
# (circle, arc, text, MTEXT, an insert with attributes), a face with a hidden
# edge on layer 0, and lines on a layer that is off and one that is frozen.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from svgcheck import View, expect, near  # noqa: E402

E, N = 500000.0, 4500000.0


def at(x, y):
    return (E + x, N + y)


v = View(os.path.join(sys.argv[1], "plan.svg"))
# No zoom yet: the extents frame it, the lines on hidden layers included.
expect(near(v.lo, at(0, -12)) and near(v.hi, at(65, 80)), "frame %s %s" % (v.lo, v.hi))
expect("HIDDEN" not in v.layers and "ICE" not in v.layers, "hidden layers drawn")
# Red and yellow darkened to show on the light background.
expect(v.layers["ROAD"][0].get("stroke") == "#eb0000", "ROAD is not red")
expect(v.layers["NOTES"][0].get("stroke") == "#7a7a00", "NOTES is not yellow")
# The plan 1000 pixels high, the panel 260 wide beside it.
expect(int(v.root.get("width")) == 978 and int(v.root.get("height")) == 1000,
       "picture size %s x %s" % (v.root.get("width"), v.root.get("height")))
expect(int(v.plan.get("width")) == 718 and int(v.plan.get("height")) == 1000,
       "plan size %s x %s" % (v.plan.get("width"), v.plan.get("height")))
expect([l for l, _ in v.legend()] == ["ROAD", "NOTES", "0"], "legend %s" % v.legend())

road, wide = v.elements("ROAD", "path")
pts = v.path_points(road[0].get("d"))
expect([c for c, _ in pts] == ["M", "L", "A", "A"], "road commands %s" % pts)
expect(all(near(p, at(*q)) for (_, p), q in zip(pts, [(0, 0), (40, 0), (40, 20), (50, 30)])),
       "road vertices %s" % pts)
d = road[0].get("d")
expect(" A10,10 0 0,0 " in d and " A10,10 0 0,1 " in d, "road arcs %s" % d)
expect(v.stroke(*wide) == "#b85b00", "colour 30 is %s" % v.stroke(*wide))
expect(wide[0].get("style") == "stroke-width:2;vector-effect:none", "width %s" % wide[0].get("style"))
expect(wide[0].get("d").endswith(" Z"), "closed polyline not closed")

(circle, g), = v.elements("NOTES", "circle")
expect(near(v.world(circle.get("cx"), circle.get("cy")), at(60, 10)) and circle.get("r") == "5",
       "circle")
paths = v.elements("NOTES", "path")
arc = [p for p, _ in paths if " A" in p.get("d")]
expect(len(arc) == 1, "arc paths %d" % len(arc))
pts = v.path_points(arc[0].get("d"))
expect(near(pts[0][1], at(65, 30)) and near(pts[1][1], at(60, 35)), "arc ends %s" % pts)
expect(" A5,5 0 0,0 " in arc[0].get("d"), "arc %s" % arc[0].get("d"))

texts = {t.text: t for t, _ in v.elements("NOTES", "text")}
expect(set(texts) == {"Cut & <fill>", "First line", "Second line", "7", "IRON PIN"},
       "texts %s" % sorted(texts))
cut = texts["Cut & <fill>"]
expect(cut.get("text-anchor") == "middle", "middle-centre text not centred")
# Middle-centre at (10, 60): the baseline lies half the height (2) lower.
expect(near(v.world(cut.get("x"), cut.get("y")), at(10, 59)), "text at %s" % cut.get("y"))
expect(texts["7"].get("fill") == "#7a7a00", "BYBLOCK attribute not in the insert's colour")
cross = [p for p, _ in paths if " A" not in p.get("d")]
expect(len(cross) == 1 and cross[0].get("d").count("M") == 2, "insert marker")

(face, g), = v.elements("0", "path")
pts = v.path_points(face.get("d"))
expect([c for c, _ in pts] == ["M", "L", "M", "L"], "face edges %s" % pts)
print("ok")
