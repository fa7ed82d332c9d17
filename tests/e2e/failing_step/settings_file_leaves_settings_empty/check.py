# The drawing saved after a settings file that left the contour settings
# empty: contours drawn at the defaults (index every 5 on ZT_Indxcontours,
# the rest every 2 on ZT_Regcontours), no layer without a name.
import os, sys
work = sys.argv[1]
lines = open(os.path.join(work, "out.dxf"), encoding="utf-8").read().splitlines()
pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
layers, entity = [], None
for code, value in pairs:
    if code == "0":
        entity = value
    elif code == "8" and entity == "POLYLINE":
        layers.append(value)
assert "" not in layers, "a polyline on a layer without a name"
assert sorted(set(layers)) == ["ZT_Regcontours"], layers
assert len(layers) == 1, f"{len(layers)} contours, 1 expected (elevation 6)"
print("ok")
