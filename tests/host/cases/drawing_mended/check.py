# What cadhost read from a hand-made drawing with unusable names it saves so
# that ezdxf's audit finds nothing to report or mend: layer names mended,
# inserts of undefined blocks left out, everything else kept.
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1] + "/out.dxf")
auditor = doc.audit()
assert not auditor.errors, [e.message for e in auditor.errors]
assert not auditor.fixes, [f.message for f in auditor.fixes]
msp = doc.modelspace()
lines = [(e.dxf.layer, e.dxf.start.x) for e in msp.query("LINE")]
assert lines == [("0", 0), ("Survey_Points", 2), ("Fence_old_", 4), ("0", 8)], lines
assert [e.dxf.name for e in msp.query("INSERT")] == ["NODE"]
assert doc.layers.get("Survey_Points").color == 3
assert [e.dxftype() for e in doc.blocks.get("NODE")] == ["CIRCLE"]
print("ok")
