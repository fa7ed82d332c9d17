# Contours lie at their elevation on the TIN: every polyline is level, regular
# ones on Minor (colour 3, width 0.5) at multiples of 2, index ones on Major
# (colour 5) at multiples of 10; the smoothed drawing replaced the raw one
# with more vertices. Both drawings pass ezdxf's audit.
import os, sys
import ezdxf
work = sys.argv[1]
def contours(name):
    doc = ezdxf.readfile(os.path.join(work, name))
    assert not doc.audit().has_errors
    assert doc.layers.get("Minor").color == 3 and doc.layers.get("Major").color == 5
    out = []
    for p in doc.modelspace().query("POLYLINE"):
        zs = {round(v.dxf.location[2], 9) for v in p.vertices}
        assert len(zs) == 1, zs
        z = zs.pop()
        assert z % 2 == 0, z
        if p.dxf.layer == "Major":
            assert z % 10 == 0, z
        else:
            assert p.dxf.layer == "Minor" and z % 10 != 0 and p.dxf.default_start_width == 0.5
        out.append((p.dxf.layer, z, len(p.vertices)))
    return out
raw, smooth = contours("raw.dxf"), contours("smooth.dxf")
assert len(raw) == len(smooth) and len(raw) >= 10, (len(raw), len(smooth))
assert sum(n for *_, n in smooth) > sum(n for *_, n in raw)
print("ok")
