# Elevations to 0.1 contoured at 0.1 by both builds: every contour lies at
# the decimal elevation itself (1.2, not 1.2000000000000002), none is a
# sliver of no length, and index contours are those at whole elevations.
import math, os, sys
import ezdxf
work = sys.argv[1]
for name in ("srf.dxf", "srf2000.dxf"):
    doc = ezdxf.readfile(os.path.join(work, name))
    lines = list(doc.modelspace().query("POLYLINE"))
    assert len(lines) >= 10, (name, len(lines))
    for p in lines:
        v = [tuple(q.dxf.location) for q in p.vertices]
        z = v[0][2]
        assert all(q[2] == z for q in v), (name, v)
        assert z == float("%.1f" % z), (name, repr(z))
        length = sum(math.dist(v[i][:2], v[i + 1][:2]) for i in range(len(v) - 1))
        assert length > 1e-6, (name, z, length)
        assert p.dxf.layer == ("ZT_Indxcontours" if z == round(z) else "ZT_Regcontours"), (name, z, p.dxf.layer)
print("ok")
