# A hull edge a millionth off the vertical at survey coordinates: each of
# the 99 contours from 0.1 to 9.9 runs from it to the opposite hull edge and
# is drawn, by both builds.
import os, sys
import ezdxf
work = sys.argv[1]
for name in ("srf.dxf", "srf2000.dxf"):
    doc = ezdxf.readfile(os.path.join(work, name))
    zs = sorted(p.vertices[0].dxf.location[2] for p in doc.modelspace().query("POLYLINE"))
    assert zs == [i / 10 for i in range(1, 100)], (name, len(zs), zs)
print("ok")
