# The round trip drawing -> point dump -> project -> TIN: the dump holds every
# survey point of the drawing once, and the TIN triangulated from it has
# exactly those points as vertices, every triangle clockwise seen from above.
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

work = sys.argv[1]
doc = ezdxf.readfile(os.path.join(work, "terrain.dxf"))
drawn = sorted(tuple(round(v, 4) for v in e.dxf.insert)
               for e in doc.modelspace().query('INSERT[name=="ZTNODE"]'))
dumped = [tuple(r) for r in c.numbers(os.path.join(work, "dump.dat"))]
if sorted(dumped) != drawn:
    c.fail("the dump does not hold the drawing's points")
tris = c.triangles(os.path.join(work, "dump.tin"))
vertices = {v for t in tris for v in t}
if vertices != set(dumped):
    c.fail("the TIN's vertices are not the dumped points")
for (x1, y1, _), (x2, y2, _), (x3, y3, _) in tris:
    if (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1) >= 0:
        c.fail("triangle not clockwise: %s" % ((x1, y1), (x2, y2), (x3, y3)),)
