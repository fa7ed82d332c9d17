# With the triangle file missing the triangulate dialog came first: cancelled,
# the command ended; accepted, the TIN was built and contoured. Then a start
# above the end drew nothing, but both layers exist and were cleared; with
# dci 1 and dii 1 the settings file holds dii as the host's text for 2.
import os, sys
import ezdxf
work = sys.argv[1]
doc = ezdxf.readfile(os.path.join(work, "out.dxf"))
assert not doc.audit().has_errors
assert "ZT_Regcontours" in doc.layers and "ZT_Indxcontours" in doc.layers
assert len(doc.modelspace().query("POLYLINE")) == 0
text = open(os.path.join(work, "site.set"), "rb").read().decode("utf-16")
assert "dci=1\r\n" in text and "dii=2.0000\r\n" in text, text
print("ok")
