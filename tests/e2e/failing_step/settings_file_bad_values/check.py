# The drawing saved after a settings file that held inf and nan widths and
# intervals: contours drawn at the defaults (interval 1, width 0), and no
# group value in the whole file that is inf or nan.
import math, os, sys
work = sys.argv[1]
lines = open(os.path.join(work, "out.dxf"), encoding="utf-8").read().splitlines()
pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
for code, value in pairs:
    try:
        number = float(value)
    except ValueError:
        continue
    assert math.isfinite(number), f"group {code} holds {value}"
contours, entity, layer, widths = [], None, None, []
for code, value in pairs + [("0", "EOF")]:
    if code == "0":
        if entity == "POLYLINE" and layer in ("ZT_Regcontours", "ZT_Indxcontours"):
            contours.append(widths)
        entity, layer, widths = value, None, []
    elif code == "8":
        layer = value
    elif code in ("40", "41", "43"):
        widths.append(float(value))
assert len(contours) == 2, f"{len(contours)} contours, 2 expected (elevations 6 and 7)"
assert all(w == [0.0, 0.0] for w in contours), contours
print("ok")
