# The drawing cadhost saved opens in ezdxf without audit errors and holds
# every entity with its data.
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1] + "/out.dxf")
auditor = doc.audit()
assert not auditor.has_errors, [str(e) for e in auditor.errors]
msp = doc.modelspace()
types = [e.dxftype() for e in msp]
assert types.count("LINE") == 1 and types.count("3DFACE") == 1, types
assert types.count("POLYLINE") == 1 and types.count("LEADER") == 2, types
assert types.count("MTEXT") == 2, types
assert doc.layers.get("ZT_Test").color == 3
line = msp.query("LINE")[0]
assert tuple(line.dxf.end) == (10, 5, 1) and line.dxf.layer == "ZT_Test"
poly = msp.query("POLYLINE")[0]
assert poly.is_3d_polyline
assert [tuple(v.dxf.location) for v in poly.vertices] == [(0, 0, 0), (10, 5, 1), (10, 0, 2)]
texts = sorted(m.text for m in msp.query("MTEXT"))
assert texts == ["1.23", "2.0000"], texts
leader = msp.query("LEADER")[0]
assert [tuple(v) for v in leader.vertices][:2] == [(2, 3, 0), (6, 5, 0)], list(leader.vertices)
print("ok")
