# A hill with a bench of three shots at 5 on its flank, contoured at 5 by
# both builds: one closed polyline round the hill at 5, along the bench's
# two downhill edges, 20 + sqrt(29) + sqrt(5) + sqrt(10) + sqrt(80) long.
import math, os, sys
import ezdxf
work = sys.argv[1]
want = 20 + math.sqrt(29) + math.sqrt(5) + math.sqrt(10) + math.sqrt(80)
for name in ("srf.dxf", "srf2000.dxf"):
    doc = ezdxf.readfile(os.path.join(work, name))
    lines = list(doc.modelspace().query("POLYLINE"))
    assert len(lines) == 1, (name, len(lines))
    v = [tuple(p.dxf.location) for p in lines[0].vertices]
    assert all(p[2] == 5 for p in v), (name, v)
    assert v[0] == v[-1], (name, v)
    length = sum(math.dist(v[i][:2], v[i + 1][:2]) for i in range(len(v) - 1))
    assert abs(length - want) < 1e-9, (name, length)
print("ok")
