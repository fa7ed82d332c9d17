#!/usr/bin/python3
"""Writes input/plan.dxf, the drawing of this case (run with Debian's Python,
which has python3-ezdxf): one entity of each kind the view draws, at survey
coordinates (500000, 4500000 added), on layers of different colours, one of
them off and one frozen."""
import os
import ezdxf

E, N = 500000.0, 4500000.0


def p(x, y, z=0.0):
    return (E + x, N + y, z)


doc = ezdxf.new("R2000")
doc.layers.add("ROAD", color=1)            # red
doc.layers.add("NOTES", color=2)           # yellow
doc.layers.add("HIDDEN", color=4).off()    # off: nothing on it is drawn
doc.layers.add("ICE", color=6).freeze()    # frozen: nothing on it is drawn
blk = doc.blocks.new("ZTNODE")
blk.add_circle((0, 0), 0.5)
for tag, dy in (("PNTNO", 1), ("ELEV", 0), ("DESC", -1)):
    blk.add_attdef(tag, (1, dy), dxfattribs={"height": 0.5})
msp = doc.modelspace()
# The road: a straight, a half circle turning left (bulge 1) and a quarter
# turning right (bulge -tan(22.5 deg)).
msp.add_lwpolyline([(E + 0, N + 0, 0), (E + 40, N + 0, 1), (E + 40, N + 20, -0.41421356237309503),
                    (E + 50, N + 30, 0)], format="xyb", dxfattribs={"layer": "ROAD"})
# A closed 2-D polyline with a width of 2, in the colour of index 30 (orange).
msp.add_polyline2d([p(0, 40), p(20, 40), p(20, 50), p(0, 50)], close=True,
                   dxfattribs={"layer": "ROAD", "color": 30, "default_start_width": 2.0, "default_end_width": 2.0})
msp.add_line(p(0, -10), p(50, -10), dxfattribs={"layer": "HIDDEN"})
msp.add_line(p(0, -12), p(50, -12), dxfattribs={"layer": "ICE"})
msp.add_circle(p(60, 10), 5, dxfattribs={"layer": "NOTES"})
msp.add_arc(p(60, 30), 5, 0, 90, dxfattribs={"layer": "NOTES"})
t = msp.add_text("Cut & <fill>", dxfattribs={"layer": "NOTES", "height": 2.0})
t.set_pos(p(10, 60), align="MIDDLE_CENTER")
msp.add_mtext("First line\\PSecond line", dxfattribs={
    "layer": "NOTES", "char_height": 1.5, "insert": p(30, 60), "attachment_point": 1})
face = msp.add_3dface([p(0, 70, 1), p(10, 70, 2), p(10, 80, 3), p(10, 80, 3)],
                      dxfattribs={"layer": "0"})
face.dxf.invisible = 2   # the second edge (corner 2 to 3) is hidden
ref = msp.add_blockref("ZTNODE", p(30, 40, 101.5), dxfattribs={"layer": "NOTES"})
for tag, text, dy, flags in (("PNTNO", "7", 1, 0), ("ELEV", "101.500", 0, 1), ("DESC", "IRON PIN", -1, 0)):
    a = ref.add_attrib(tag, text, p(31, 40 + dy, 101.5), dxfattribs={"height": 0.5, "color": 0})
    a.dxf.flags = flags       # 1: invisible
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "input", "plan.dxf"))
