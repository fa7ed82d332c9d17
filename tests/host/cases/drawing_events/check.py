# `end` saved the drawing where --save asked; `save` wrote first.dxf.
import os
import sys
import ezdxf

work = sys.argv[1]
for name in ("first.dxf", "final.dxf"):
    doc = ezdxf.readfile(os.path.join(work, name))
    assert not doc.audit().has_errors, name
    assert len(doc.modelspace().query("LINE")) == 1, name
print("ok")
