# The faces repeat the triangle file in order with the fourth corner on the
# first; the mesh lines are 3-D polylines on their layer; ezdxf reads the
# drawing without audit errors.
import os, sys
import ezdxf
work = sys.argv[1]
doc = ezdxf.readfile(os.path.join(work, "out.dxf"))
assert not doc.audit().has_errors
msp = doc.modelspace()
tris = [list(map(float, l.split())) for l in open(os.path.join(work, "site.tin"))]
faces = msp.query("3DFACE")
assert len(faces) == len(tris), (len(faces), len(tris))
for f, t in zip(faces, tris):
    assert f.dxf.layer == "Faces"
    assert [tuple(f.dxf.vtx0), tuple(f.dxf.vtx1), tuple(f.dxf.vtx2)] == [tuple(t[0:3]), tuple(t[3:6]), tuple(t[6:9])]
    assert tuple(f.dxf.vtx3) == tuple(f.dxf.vtx0)
assert doc.layers.get("Faces").color == 5 and doc.layers.get("ZT_Mesh").color == 3
mesh = msp.query("POLYLINE")
assert len(mesh) > 5 and all(p.dxf.layer == "ZT_Mesh" and p.is_3d_polyline for p in mesh)
# Skirts drop the grid lines' ends to the base (90): the drawing without them
# has no vertex at the base; the second showtin replaced the faces.
def based(d):
    return sum(1 for p in d.modelspace().query("POLYLINE") for v in p.vertices if v.dxf.location[2] == 90)
noskirts = ezdxf.readfile(os.path.join(work, "noskirts.dxf"))
assert based(doc) > 0 and based(noskirts) == 0
assert len(noskirts.modelspace().query("POLYLINE")) != len(mesh)
print("ok")
